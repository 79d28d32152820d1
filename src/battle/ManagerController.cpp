// The attempt's flow: wake, level start, the start of play through the doors, score and high
// score, and the two outcomes. The map lives in ManagerControllerMap.cpp.
//
// Timing: the banner's 1.5 s at level start waits on real time (it runs on while the game is
// paused); the 1.5 s start delay, the doors and the 3 s outcome delays run on game time.
// Callbacks that outlive a frame (tween completions) hold a weak handle to the controller, so
// a scene change between the start and the end of the doors' move is harmless.
#include "battle/ManagerController.h"

#include <optional>
#include <string>

#include "ads/AdController.h"
#include "battle/Block.h"
#include "battle/CustomStage.h"
#include "battle/GamePopup.h"
#include "battle/MapDocument.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/services/IOsBridge.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "settings/StageRecords.h"

namespace {
// Level start: the banner stays 1.5 s of real time; play begins 1.5 s of game time after the
// boost panel's start.
constexpr float kBannerSeconds = 1.5f;
constexpr float kStartDelay = 1.5f;
// The outcome's popup shows 3 s of game time after the battle is won or lost.
constexpr float kOutcomeDelay = 3;

// An empty reference is skipped, so callers here need no check before writing to a label.
void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->text = text;
}
void SetActive(const platform::Ref<platform::GameObject>& object, bool on) {
    if (auto* o = object.Get()) o->SetActive(on);
}
}  // namespace

int ManagerController::Score() { return _score; }

// The score is static, so it is stored even when no controller exists; Awake of the next
// controller then puts it on its own label.
void ManagerController::SetScore(int value) {
    _score = value;
    if (auto* battle = Instance.Get()) SetText(battle->TxtScore, std::to_string(value));
}

void ManagerController::Awake() {
    GameState = BattleState::SettingUp;
    world().SetTimeScale(1);
    Instance = this;

    BlockSize = battlefield::kCellSize;
    Margin.x = (NumCol * battlefield::kCellSize) / 2 - BlockSize / 2;
    Margin.y = (-NumRow * battlefield::kCellSize) / 2 + BlockSize / 2;
    Blocks.assign(static_cast<size_t>(NumRow) * NumCol, nullptr);

    if (auto* popup = GamePopup.Get()) popup->HidePoupup();
    RefreshSoundButton();
    ScoreAtStart = Score();
    SetText(TxtScore, std::to_string(Score()));
    SetText(TxtHighScore, std::to_string(GetHighScore()));
}

void ManagerController::Start() {
    if (auto* tank = Player1.Get()) {
        tank->Life = 2;
        tank->Level = 1;
        tank->HasGun = false;
    }
    AdController::Instance(world()).ShowBanner();
    if (DataManager::GetInt("Save", 0) == 1) {
        DataManager::SetInt("Save", 0);
        if (auto* tank = Player1.Get()) tank->ChangeAnimation();
    }
    int n = Context::currentLevel == 0 ? 1 : Context::currentLevel;
    if (CustomStage::Current) {
        SetText(TxtLevel, CustomStage::Current->name.empty() ? std::string("MY STAGE") : CustomStage::Current->name);
        SetText(StateView, "-");
    } else {
        SetText(TxtLevel, "STAGE " + std::to_string(n));
        SetText(StateView, std::to_string(n));
    }
    if (auto* tank = Player1.Get()) SetText(LifeView, std::to_string(tank->Life));

    if (CustomStage::Current)
        BuildMap(CustomStage::Document());
    else
        CreateMap(n);

    SetActive(EnemySpawner, false);
    SetActive(panelBoost, true);
    StartCoroutine(HideBannerLater());
}

void ManagerController::OnDestroy() {
    // Cleared only while it still points here, so that a controller that has already registered
    // itself in Awake is not wiped out by the late destruction of an old one.
    if (Instance.Get() == this) Instance = nullptr;
}

platform::Co ManagerController::HideBannerLater() {
    co_await platform::WaitForSecondsRealtime(kBannerSeconds);
    AdController::Instance(world()).HideBanner();
}

// A stage of the player's own shows and keeps its own best score, never the campaign's.
int ManagerController::GetHighScore() {
    if (CustomStage::Current) return CustomStage::Best();
    return DataManager::GetInt("HighScore", 0);
}

void ManagerController::SetHighScore() {
    if (CustomStage::Current) return CustomStage::KeepBest(Score());
    DataManager::SetInt("HighScore", Score());
}

void ManagerController::CheckHighScore() {
    int stored = GetHighScore();
    platform::LogInfo("Score: " + std::to_string(Score()) + ", HighScore: " + std::to_string(stored) + " ");
    // A strict comparison: with 300 stored, a score of 300 writes nothing and 400 replaces it.
    // SetHighScore itself does not compare, so calling it directly can lower the record.
    if (stored < Score()) SetHighScore();
}

void ManagerController::ShowHighScore() { SetText(TxtScore, std::to_string(GetHighScore())); }

void ManagerController::CallStartGame() { StartCoroutine(StartGame()); }

platform::Co ManagerController::StartGame() {
    co_await platform::WaitForSeconds(kStartDelay);
    if (auto* sound = SoundController::Intance.Get()) sound->PlayStartSound();
    auto* tank = Player1.Get();
    if (tank) tank->gameObject().SetActive(true);

    auto& tweens = world().Tweens();
    if (auto* door1 = world().Find("Door1")) tweens.MoveY(*door1, -8, 1).SetEase(platform::Ease::Linear);
    if (auto* door2 = world().Find("Door2")) {
        platform::Ref<ManagerController> self(this);
        tweens.MoveY(*door2, 8, 1).SetEase(platform::Ease::Linear).OnComplete([self] {
            if (auto* battle = self.Get()) battle->DoorsOpened();
        });
    }

    if (tank)
        for (int id : ListItemBoost) tank->ActiveGift(id);
    ListItemBoost.clear();
}

void ManagerController::DoorsOpened() {
    platform::LogInfo("Hide Banner");
    GameState = BattleState::Playing;
    PlayStartedAt = world().time().time;
    SetActive(EnemySpawner, true);
    if (auto* label = TxtLevel.Get())
        if (auto* banner = label->transform().Parent()) world().Destroy(&banner->gameObject());
    SetActive(ButtonJoytickObj, true);
    SetActive(ButtonFireObj, true);
}

void ManagerController::GameOver() {
    // Leaving Playing below is what makes a second call, or a later LevelComplete, return here. A
    // loss during the doors' move is ignored too.
    if (GameState != BattleState::Playing) return;
    if (auto* tank = Player1.Get()) {
        tank->SetEnabled(false);
        tank->CanAttack = false;
    }
    GameState = BattleState::Lost;
    SetActive(GameOverAni, true);
    StartCoroutine(DelayShowGameover());
}

void ManagerController::RecordStage() {
    int stage = Context::currentLevel == 0 ? 1 : Context::currentLevel;
    std::optional<double> median;
    if (auto text = world().Assets().LoadText(stage_records::kTimesResource)) {
        auto times = stage_records::ParseTimes(*text);
        if (auto it = times.find(stage); it != times.end()) median = it->second;
    }
    double seconds = world().time().time - PlayStartedAt;
    stage_records::Record(stage, Score() - ScoreAtStart, stage_records::StarsFor(true, LostALife, seconds, median));
}

void ManagerController::LevelComplete() {
    if (GameState != BattleState::Playing) return;
    if (!CustomStage::Current) {
        if (Context::currentLevel == DataManager::MaxLevel()) DataManager::SetMaxLevel(DataManager::MaxLevel() + 1);
        DataManager::SetInt("Save", 1);
    }
    if (auto* tank = Player1.Get()) tank->gameObject().SetActive(false);
    GameState = BattleState::Won;
    RecordStage();
    StartCoroutine(DelayShowWin());
}

platform::Co ManagerController::DelayShowGameover() {
    SetActive(ButtonJoytickObj, false);
    SetActive(ButtonFireObj, false);
    AdController::Instance(world()).ShowBanner();
    co_await platform::WaitForSeconds(kOutcomeDelay);
    if (auto* popup = GamePopup.Get()) popup->ShowGameover();
}

platform::Co ManagerController::DelayShowWin() {
    SetActive(ButtonJoytickObj, false);
    SetActive(ButtonFireObj, false);
    AdController::Instance(world()).ShowBanner();
    co_await platform::WaitForSeconds(kOutcomeDelay);
    if (auto* popup = GamePopup.Get()) popup->ShowWin();
}

void ManagerController::Reset() { world().LoadScene("GameScene"); }

void ManagerController::Quit() {
    if (auto* os = world().Service<platform::IOsBridge>()) os->Quit();
}
