// The stage picker in the "State" scene: the page it opens on, what each slot shows, the page
// buttons, and what a tap on a stage does.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "frontend/ItemLevel.h"
#include "frontend/LevelContainer.h"
#include "frontend/SoundController.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"
#include "support/PixelArtScale.h"

namespace testing_support {
namespace {

// Plays nothing but lets every clip last two seconds, so "is playing" can be asked.
class SilentTwoSecondAudio : public platform::AudioDevice {
public:
    // The device reports nothing as playing, so a source that says it is playing must go by the
    // clip length below, not by the device.
    int Play(const std::string&, bool, float) override { return -1; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    float ClipLength(const std::string&) const override { return 2; }
    bool IsOpen() const override { return false; }
};

class LevelSelectTest : public GameFixture {
protected:
    // Members are constructed before the constructor body runs, so audio is ready when it is
    // registered, and it is in place before a test loads a scene.
    LevelSelectTest() { world.SetService<platform::AudioDevice>(&audio); }

    // The level has to be stored before the load, because the picker chooses its page and locks
    // from it while opening. The one frame lets the new scene's components start before a test
    // reads them.
    void OpenPicker(int maxLevel) {
        DataManager::SetMaxLevel(maxLevel);
        world.LoadSceneNow("State");
        Frames(1);
    }
    LevelContainer* Picker() const { return world.FindObjectOfType<LevelContainer>(); }
    // Slots are named by position, 1 to 10, not by stage: with the second page open, Slot(1)
    // carries stage 11. Gives null when the object is absent, so tests that may meet that assert
    // on it first.
    ItemLevel* Slot(int i) const {
        auto* o = world.Find("ItemLevel" + std::to_string(i));
        return o ? o->GetComponent<ItemLevel>() : nullptr;
    }
    // Reads the object's own flag and ignores its parents; an unset reference counts as inactive.
    static bool Active(const platform::Ref<platform::GameObject>& o) { return o && o->activeSelf(); }
    // Unlike Active, this asks about the whole parent chain, and it looks at every object of that
    // name, so one visible match is enough.
    bool Shown(const char* name) const {
        for (auto* o : world.FindAll(name))
            if (o->activeInHierarchy()) return true;
        return false;
    }

    SilentTwoSecondAudio audio;
};

// The page is zero-based and holds ten stages, so firstStage is page * 10 + 1: page 1 starts at 11
// and page 9 at 91.
struct PageCase {
    int maxLevel;
    int page;
    int firstStage;
    // Slot (1..10) marked as the highest unlocked stage, 0 for none.
    int currentSlot;
    // Counted from slot 1 without gaps: 10 means the whole page is open, 1 just the first slot.
    int unlockedSlots;
    bool previousShown, nextShown;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << "highest unlocked " << c.maxLevel; }

class PickerPageTest : public LevelSelectTest, public ::testing::WithParamInterface<PageCase> {};

// Checks each slot's number, lock, picture, button and marker against one row of the table, then
// the page buttons and the page marks.
TEST_P(PickerPageTest, OpensOnThePageOfTheHighestUnlockedStage) {
    const auto& c = GetParam();
    OpenPicker(c.maxLevel);
    auto* picker = Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->indexPage, c.page);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        auto* slot = Slot(i);
        ASSERT_NE(slot, nullptr);
        // Everything that shows the lock state is compared with this one value, so padlock,
        // picture and button cannot disagree with each other unnoticed.
        bool unlocked = i <= c.unlockedSlots;
        EXPECT_EQ(slot->Level, c.firstStage + i - 1);
        EXPECT_EQ(slot->TxtLevel->text, std::to_string(c.firstStage + i - 1));
        EXPECT_EQ(Active(slot->objectLock), !unlocked);
        EXPECT_EQ(slot->imageLevel->sprite, unlocked ? slot->spriteUnlock : slot->spriteLock);
        EXPECT_EQ(slot->buttonLevel->interactable, unlocked);
        // With currentSlot 0 no i matches, so the marker is expected to be off in all ten slots.
        EXPECT_EQ(Active(slot->objectCurrentLevel), i == c.currentSlot);
    }
    EXPECT_EQ(Shown("buttonPrevious"), c.previousShown);
    EXPECT_EQ(Shown("buttonNext"), c.nextShown);
    // The marks are indexed like the pages, from 0; exactly the one at c.page is expected in the
    // current colour.
    for (int k = 0; k < static_cast<int>(picker->spritePage.size()); ++k)
        EXPECT_EQ(picker->spritePage[k]->color, k == c.page ? picker->colorCurrent : picker->colorNormal) << k;
}

// Level 101 is one past the last stage, 100: the picker stays on page 9 with stages 91 to 100
// open, and no slot is marked since none carries 101. Level 10 is still the last slot of page 0,
// while 11 is the first of page 1. Zero and negative values behave like 1.
INSTANTIATE_TEST_SUITE_P(MaxLevels, PickerPageTest,
                         ::testing::Values(PageCase{1, 0, 1, 1, 1, false, true},  // fresh install
                                           PageCase{10, 0, 1, 10, 10, false, true},
                                           PageCase{11, 1, 11, 1, 1, true, true},
                                           PageCase{101, 9, 91, 0, 10, true, false},  // all won
                                           PageCase{0, 0, 1, 1, 1, false, true},      // read as 1
                                           PageCase{-3, 0, 1, 1, 1, false, true}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -3 becomes
                             // MaxLevelMinus3.
                             int m = info.param.maxLevel;
                             return "MaxLevel" + (m < 0 ? "Minus" + std::to_string(-m) : std::to_string(m));
                         });

// With just stage 1 unlocked, paging still reaches the end: the page buttons are bounded by the
// stages that exist, not by progress. Nine taps lead from page 0 to page 9.
TEST_F(LevelSelectTest, ThePageButtonsMoveOnePageAndStayWithinTheStages) {
    OpenPicker(1);
    for (int page = 1; page <= 9; ++page) {
        ASSERT_TRUE(Tap("buttonNext")) << page;
        Frames(1);
    }
    EXPECT_EQ(Picker()->indexPage, 9);
    EXPECT_EQ(Slot(1)->Level, 91);
    EXPECT_FALSE(Shown("buttonNext"));
    // The tenth tap finds no button to hit, so the page cannot run past 9.
    EXPECT_FALSE(Tap("buttonNext"));
    ASSERT_TRUE(Tap("buttonPrevious"));
    Frames(1);
    EXPECT_EQ(Picker()->indexPage, 8);
    // Page 8 covers stages 81 to 90, so its tenth slot shows 90.
    EXPECT_EQ(Slot(10)->Level, 90);
    EXPECT_TRUE(Shown("buttonNext"));
    EXPECT_TRUE(Shown("buttonPrevious"));
}

TEST_F(LevelSelectTest, LockedStagesIgnoreTaps) {
    OpenPicker(1);
    EXPECT_FALSE(Tap("ItemLevel2"));  // the button does not react
    // Click and LevelClick go round the tap's hit test, so the refusal has to hold further down as
    // well, not just in what the pointer can reach.
    Slot(2)->buttonLevel->Click();
    Slot(2)->LevelClick();  // nor does the operation itself
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "State");
    // Still 0, so no stage was chosen even though the scene might have stayed for another reason.
    EXPECT_EQ(Context::currentLevel, 0);
}

// Every picture shown in the slot's subtree whose sprite is the locked-stage art.
void CollectLockArt(const platform::GameObject& o, std::vector<platform::RectTransform*>& out) {
    // A hidden object ends the descent, since nothing below it can be seen either.
    if (!o.activeInHierarchy()) return;
    if (auto* image = o.GetComponent<platform::Image>(); image && image->sprite == "level_locked")
        out.push_back(o.GetComponent<platform::RectTransform>());
    for (int i = 0; i < o.transform().ChildCount(); ++i) CollectLockArt(o.transform().GetChild(i)->gameObject(), out);
}

// The comparisons are strict, so rectangles that merely touch do not overlap: spans 0 to 10 and 10
// to 20 give 10 < 10, which is false.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

TEST_F(LevelSelectTest, ALockedStageShowsItsPadlockClearOfItsNumber) {
    OpenPicker(1);
    auto* slot = Slot(2);
    ASSERT_NE(slot, nullptr);
    std::vector<platform::RectTransform*> locks;
    CollectLockArt(slot->gameObject(), locks);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(locks.empty()) << "no padlock on a locked stage";
    // Both rectangles are taken in canvas space, so they can be compared although the number and
    // the padlock are different objects in the slot.
    auto number = slot->TxtLevel->gameObject().GetComponent<platform::RectTransform>()->CanvasRect();
    for (auto* lock : locks) {
        ASSERT_NE(lock, nullptr);
        EXPECT_FALSE(Overlap(lock->CanvasRect(), number)) << lock->gameObject().name;
    }
    // An unlocked stage shows no padlock at all.
    locks.clear();
    CollectLockArt(Slot(1)->gameObject(), locks);
    EXPECT_TRUE(locks.empty());
}

TEST_F(LevelSelectTest, ThePickerDrawsItsPixelArtAtWholeNumberScale) {
    // Level 11 opens the second page, where the previous and next buttons are both shown, so their
    // art is measured too.
    OpenPicker(11);
    auto* canvas = world.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> offScale;
    CollectOffScale(*canvas, ShippedAtlas(), offScale);
    EXPECT_TRUE(offScale.empty()) << ::testing::PrintToString(offScale);
}

TEST_F(LevelSelectTest, TappingAnUnlockedStageOpensTheBattleOnItWithTheStartSound) {
    OpenPicker(5);
    ASSERT_TRUE(Tap("ItemLevel3"));
    // The stage and the sound are read before the next frame, while the scene change is checked
    // after it.
    EXPECT_EQ(Context::currentLevel, 3);
    EXPECT_TRUE(SoundController::Intance->AudioStartGame->IsPlaying());
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
}

TEST_F(LevelSelectTest, WithSoundOffTheStartSoundStaysSilent) {
    // The switch is stored inverted: 0 means sound on, 1 means off. It silences the tune but must
    // not keep the battle from opening.
    DataManager::SetInt("OnSound", 1);
    OpenPicker(5);
    ASSERT_TRUE(Tap("ItemLevel1"));
    EXPECT_FALSE(SoundController::Intance->AudioStartGame->IsPlaying());
    Frames(1);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    EXPECT_EQ(Context::currentLevel, 1);
}

}  // namespace
}  // namespace testing_support
