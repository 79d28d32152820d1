// ManagerController: the battle controller — one per "GameScene". Builds the stage's map, runs
// the attempt from wake through the doors to a win or a loss, keeps the score and the stored
// high score, and answers the battle screen's buttons.
//
// Guarantees:
// - GameState goes -10 (setting up) -> 0 (playing) only when the move of "Door2" completes, then
//   to 1 (won) or 2 (lost); GameOver and LevelComplete are ignored in every state but 0, so the
//   first outcome wins.
// - The start delay, the doors and the outcome delays run on game time; the banner's 1.5 s at
//   level start runs on real time.
// - A map that is missing, malformed or not 56 x 56 never crashes the battle: one error line is
//   logged and the stage picker "State" is loaded instead.
// - Score, CanshowAds, NumRow and NumCol are process-wide statics (registered with ProcessStatics).
// Split over files: the map (ManagerControllerMap.cpp), the buttons and the revive
// (ManagerControllerButtons.cpp), the gift drop (ManagerControllerGift.cpp).
// Assumes: the scene builder sets every reference field before the first frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/Battlefield.h"
#include "battle/PlayerTank.h"
#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ProcessStatics.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Text;
class Image;
class Button;
}  // namespace platform

class Block;
class GamePopup;
class MapDocument;

// The attempt's state. The integers are the game's own: the trace writes them.
enum class BattleState : int { SettingUp = -10, Playing = 0, Won = 1, Lost = 2 };

class ManagerController : public platform::Component {
public:
    // --- process-wide ------------------------------------------------------------------------
    static inline platform::Ref<ManagerController> Instance;
    static inline const bool _resetInstance =
        platform::ProcessStatics::Register("ManagerController::Instance", Instance);
    static inline int _score = 0;
    static inline const bool _resetScore = platform::ProcessStatics::Register("ManagerController::_score", _score);
    // The revive offer may be made.
    static inline bool CanshowAds = true;
    static inline const bool _resetCanshowAds =
        platform::ProcessStatics::Register("ManagerController::CanshowAds", CanshowAds);
    // Grid size of every map (set again from the map's "height" and "width").
    static inline int NumRow = battlefield::kRows;
    static inline const bool _resetNumRow = platform::ProcessStatics::Register("ManagerController::NumRow", NumRow);
    static inline int NumCol = battlefield::kCols;
    static inline const bool _resetNumCol = platform::ProcessStatics::Register("ManagerController::NumCol", NumCol);

    // The player's score; setting it shows it in TxtScore when a controller exists.
    static int Score();
    static void SetScore(int value);

    // --- grid ----------------------------------------------------------------------------------
    float BlockSize = battlefield::kCellSize;
    platform::Vec2 Margin = battlefield::kMargin;
    platform::Vec2 BoxSize1{battlefield::kCellSize, battlefield::kCellSize};
    platform::Vec2 BoxMargin1{0, 0};
    platform::Vec2 BoxSize2{0.24f, 0.24f};
    platform::Vec2 BoxMargin2{0.05999999f, -0.05999999f};
    // The block anchored at each cell, row-major (NumRow x NumCol); see BlockAt.
    std::vector<platform::Ref<Block>> Blocks;
    // The castle ring, in map order (never in Blocks).
    std::vector<platform::Ref<Block>> RocksProtect;
    // Parent of every block.
    platform::Ref<platform::GameObject> GameMap;
    std::string BlockPrefab = "Block";
    // The sprite for tile value v is ImgsBlock[v - 1].
    std::vector<std::string> ImgsBlock;
    // The player's tank (a combat/Player; the battle knows it through PlayerTank).
    platform::Ref<PlayerTank> Player1;
    // The player's start point; the tank respawns there.
    platform::Vec3 PlayerPos{};

    // --- the attempt ---------------------------------------------------------------------------
    BattleState GameState = BattleState::SettingUp;
    // For the stage's record: the score carried into the battle, the game time play began at,
    // and whether the tank lost a life (set by the tank).
    int ScoreAtStart = 0;
    double PlayStartedAt = 0;
    bool LostALife = false;
    // Gift types won on the boost panel, applied when play begins.
    std::vector<int> ListItemBoost;
    platform::Ref<platform::GameObject> panelBoost;
    platform::Ref<::GamePopup> GamePopup;
    platform::Ref<platform::Text> TxtScore;
    platform::Ref<platform::Text> TxtHighScore;
    // "STAGE n"; its parent object is the stage banner.
    platform::Ref<platform::Text> TxtLevel;
    platform::Ref<platform::Text> StateView;
    platform::Ref<platform::Text> LifeView;
    platform::Ref<platform::GameObject> ButtonJoytickObj;
    platform::Ref<platform::GameObject> ButtonFireObj;
    platform::Ref<platform::GameObject> ImgJoystick;
    platform::Ref<platform::Image> ButtonSound;
    std::string SoundOn = "btn_sound_on";
    std::string SoundOff = "btn_sound_off";
    std::string JoystickOn = "btn_joystick_on";
    std::string JoystickOff = "btn_joystick_off";
    platform::Ref<platform::GameObject> GameOverAni;
    // The battle's single gift object.
    platform::Ref<platform::GameObject> GiftPrefab;
    std::vector<std::string> ImgsGift;
    // The enemy spawner's object: inactive means the spawner is off.
    platform::Ref<platform::GameObject> EnemySpawner;
    // Template names.
    std::string ScorePrefab = "ScorePrefab";
    std::string InitTankPrefab = "InitTank";
    std::string BulletPrefab = "Bullet";
    std::string BuzzEffect = "Buzz";
    std::string BuzzEffect2 = "Buzz2";

    // --- lifecycle -----------------------------------------------------------------------------
    // Wake: state, grid geometry, popups hidden, sound button, score labels.
    void Awake() override;
    // Level start: the tank's lives, the banner, the map, the boost panel.
    void Start() override;
    void OnDestroy() override;
    // The back key (Escape, a pad's B or Back) and P pause a battle in play.
    void Update() override;

    // --- map (ManagerControllerMap.cpp) ------------------------------------------------------
    // Reads "Maps/Map<map>" and builds it; a bad map logs one error and loads "State".
    void CreateMap(int map);
    // Builds a parsed document (the part of CreateMap after reading; benchmarks drive it).
    void BuildMap(const MapDocument& document);
    void CreateBrick(const std::vector<int>& data);
    void CreateTree(const std::vector<int>& data);
    void CreateStone(const std::vector<int>& data);
    void SetPlayerPos();
    // A random corner point of rows and columns 4..49 (column drawn first).
    platform::Vec3 GetGiftPos();
    // Returns every block of the grid and the castle ring to the object pool and forgets the
    // ring; Blocks keeps its references.
    void RecyleAll();
    // Centre of cell (r, c) and its corner point (shared by cells r..r+1, c..c+1).
    platform::Vec3 CellCenter(int r, int c) const;
    platform::Vec3 CornerPoint(int r, int c) const;
    // The block anchored at (r, c), or none (also outside the grid).
    Block* BlockAt(int r, int c) const;

    // --- score ---------------------------------------------------------------------------------
    int GetHighScore();
    void SetHighScore();
    void CheckHighScore();
    void ShowHighScore();

    // --- flow ----------------------------------------------------------------------------------
    // The boost panel's start: 1.5 s later the doors open and play begins.
    void CallStartGame();
    // A gift-carrying enemy was hit: place the gift (ManagerControllerGift.cpp).
    void CreateGift();
    void GameOver();
    void LevelComplete();
    // Stores the stage's best score and stars (settings/StageRecords.h) for the battle just won.
    void RecordStage();
    // The revive video's reward (ManagerControllerButtons.cpp).
    void RevivePlayer();

    // --- buttons (ManagerControllerButtons.cpp) ------------------------------------------------
    void ButtonPauseClick();
    // The pause of a window that lost its focus: the pause popup, silently and without an ad; the
    // player resumes by hand.
    void PauseForFocusLoss();
    // In play and not paused: what the pause keys and a lost window focus need.
    bool CanPause() const;
    // Shows SoundOn or SoundOff on ButtonSound (and stops the start tune when sound is on).
    void RefreshSoundButton();
    void ButtonSoundClick();
    void ButtonJoytickClick(platform::Button& button);
    void ButtonMenuClick();
    void StartMove();
    void EndMove();
    // Reloads "GameScene".
    void Reset();
    void Quit();

private:
    platform::Co StartGame();
    // The move of "Door2" completed: play begins.
    void DoorsOpened();
    platform::Co HideBannerLater();
    platform::Co DelayShowGameover();
    platform::Co DelayShowWin();
    void PlaceBlock(Block& block, int sortingOrder, bool colliderOn, bool large);
    Block* SpawnBlock(int id, int r, int c, battlefield::Tag kind);
    void FailMap(std::string_view reason);
};
