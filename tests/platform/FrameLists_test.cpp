// The frame's walks go over lists of the components that have per-frame work, kept by the
// lifecycle: these tests change the lists while they are walked and check that every frame
// calls exactly the components a walk over all of them would, in creation order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using Journal = std::vector<std::string>;

namespace {

// Journals its Update, FixedUpdate and LateUpdate, and runs an action in its Update.
struct Ticker : Component {
    Ticker(Journal& j, std::string l) : journal(j), label(std::move(l)) {}
    void Update() override {
        journal.push_back(label + ".Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override { journal.push_back(label + ".Fixed"); }
    void LateUpdate() override { journal.push_back(label + ".Late"); }
    Journal& journal;
    std::string label;
    std::function<void()> onUpdate;
};

// Only an Update: it must not be walked for FixedUpdate or LateUpdate (nothing to see), and a
// class without any per-frame hook is never walked at all.
struct UpdateOnly : Component {
    UpdateOnly(Journal& j, std::string l) : journal(j), label(std::move(l)) {}
    void Update() override { journal.push_back(label + ".Update"); }
    Journal& journal;
    std::string label;
};
struct Inert : Component {};

// A subclass that adds nothing still has its base's work.
struct DerivedTicker : Ticker {
    using Ticker::Ticker;
};

void AddTicker(World& world, Journal& journal, const std::string& label) {
    world.CreateObject(label)->AddComponent<Ticker>(journal, label);
}

}  // namespace

class FrameListsTest : public EngineFixture {
protected:
    Ticker* Add(const std::string& label, Transform* parent = nullptr) {
        return world.CreateObject(label, parent)->AddComponent<Ticker>(journal, label);
    }
    // The Update entries of one frame.
    Journal UpdatesOfFrame() {
        journal.clear();
        Frames(1);
        Journal out;
        for (auto& j : journal)
            if (j.ends_with(".Update")) out.push_back(j);
        return out;
    }
};

TEST_F(FrameListsTest, ChangesMadeDuringTheUpdateWalkActAsOnAWalkOverEveryComponent) {
    struct Case {
        const char* name;
        // Run from B's Update; the components are A, B, C, D in creation order.
        std::function<void(std::vector<Ticker*>&)> act;
        Journal thisFrame, nextFrame;
    };
    const std::vector<Case> cases{
        {"DisableOneAhead",
         [](auto& t) { t[2]->SetEnabled(false); },
         {"A.Update", "B.Update", "D.Update"},
         {"A.Update", "B.Update", "D.Update"}},
        {"DisableOneBehind",
         [](auto& t) { t[0]->SetEnabled(false); },
         {"A.Update", "B.Update", "C.Update", "D.Update"},
         {"B.Update", "C.Update", "D.Update"}},
        {"DisableSelf",
         [](auto& t) { t[1]->SetEnabled(false); },
         {"A.Update", "B.Update", "C.Update", "D.Update"},
         {"A.Update", "C.Update", "D.Update"}},
        {"DisableAndReenableOneAhead",
         [](auto& t) {
             t[2]->SetEnabled(false);
             t[2]->SetEnabled(true);
         },
         {"A.Update", "B.Update", "C.Update", "D.Update"},
         {"A.Update", "B.Update", "C.Update", "D.Update"}},
        {"DeactivateTheObjectAhead",
         [](auto& t) { t[3]->gameObject().SetActive(false); },
         {"A.Update", "B.Update", "C.Update"},
         {"A.Update", "B.Update", "C.Update"}},
        {"DestroyOneAheadAtTheEndOfTheFrame",
         [](auto& t) { t[2]->world().Destroy(&t[2]->gameObject()); },
         {"A.Update", "B.Update", "C.Update", "D.Update"},
         {"A.Update", "B.Update", "D.Update"}},
        {"DestroyOneAheadAtOnce",
         [](auto& t) { t[2]->world().DestroyImmediate(&t[2]->gameObject()); },
         {"A.Update", "B.Update", "D.Update"},
         {"A.Update", "B.Update", "D.Update"}},
        {"AddANewOneThatStartsNextFrame",
         [](auto& t) { AddTicker(t[0]->world(), t[0]->journal, "E"); },
         {"A.Update", "B.Update", "C.Update", "D.Update"},
         {"A.Update", "B.Update", "C.Update", "D.Update", "E.Update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ticker*> t{Add("A"), Add("B"), Add("C"), Add("D")};
        Frames(1);
        bool once = true;
        t[1]->onUpdate = [&] {
            if (once) c.act(t);
            once = false;
        };
        EXPECT_EQ(UpdatesOfFrame(), c.thisFrame);
        EXPECT_EQ(UpdatesOfFrame(), c.nextFrame);
        for (auto* o : world.FindAll("A")) world.DestroyImmediate(o);
        for (const char* n : {"B", "C", "D", "E"})
            for (auto* o : world.FindAll(n)) world.DestroyImmediate(o);
    }
}

TEST_F(FrameListsTest, AComponentReenabledAheadOfTheWalkAfterBeingSkippedIsCalledInItsPlace) {
    // B disables C and re-enables A: A comes back in creation order next frame, not at the end.
    auto* a = Add("A");
    auto* b = Add("B");
    auto* c = Add("C");
    Frames(1);
    a->SetEnabled(false);
    bool once = true;
    b->onUpdate = [&] {
        if (!once) return;
        once = false;
        c->SetEnabled(false);
        a->SetEnabled(true);
    };
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"B.Update"}));
    c->SetEnabled(true);
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"A.Update", "B.Update", "C.Update"}));
}

TEST_F(FrameListsTest, ActivatingAParentBringsItsChildrenBackInCreationOrder) {
    auto* first = Add("First");
    auto* parent = world.CreateObject("Parent");
    Add("Child1", &parent->transform());
    Add("Child2", &parent->transform());
    auto* last = Add("Last");
    Frames(1);
    parent->SetActive(false);
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"First.Update", "Last.Update"}));
    parent->SetActive(true);
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"First.Update", "Child1.Update", "Child2.Update", "Last.Update"}));
    (void)first;
    (void)last;
}

TEST_F(FrameListsTest, AComponentDestroyedAloneLeavesTheListsAndItsNeighboursKeepTheirOrder) {
    auto* a = Add("A");
    auto* b = Add("B");
    Add("C");
    Frames(1);
    world.Destroy(b);
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"A.Update", "B.Update", "C.Update"})) << "until the end of the frame";
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"A.Update", "C.Update"}));
    world.Destroy(a);
    a->gameObject().AddComponent<Ticker>(journal, "A2");
    Frames(1);
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"C.Update", "A2.Update"})) << "a later component comes later";
}

TEST_F(FrameListsTest, OnlyTheHooksAClassOverridesAreWalked) {
    auto* o = world.CreateObject("O");
    o->AddComponent<UpdateOnly>(journal, "U");
    o->AddComponent<Inert>();
    o->AddComponent<DerivedTicker>(journal, "D");
    journal.clear();
    Frames(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(journal, (Journal{"D.Fixed", "U.Update", "D.Update", "D.Late"}));
}

TEST_F(FrameListsTest, ASceneLoadEmptiesTheListsOfTheOldSceneAndFillsThemWithTheNew) {
    world.RegisterScene("One", [this](World& w) { w.CreateObject("One")->AddComponent<Ticker>(journal, "One"); });
    world.RegisterScene("Two", [this](World& w) { w.CreateObject("Two")->AddComponent<Ticker>(journal, "Two"); });
    auto* keeper = Add("Keeper");
    world.DontDestroyOnLoad(&keeper->gameObject());
    world.LoadSceneNow("One");
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"Keeper.Update", "One.Update"}));
    // Asked for from an Update: the load happens at the end of the frame.
    bool once = true;
    keeper->onUpdate = [&] {
        if (once) world.LoadScene("Two");
        once = false;
    };
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"Keeper.Update", "One.Update"}));
    EXPECT_EQ(UpdatesOfFrame(), (Journal{"Keeper.Update", "Two.Update"}));
}

TEST_F(FrameListsTest, ManyComponentsSwitchedOffAndOnStayInOrder) {
    // Holes left by switched-off components are dropped at the end of a frame; switching the
    // same ones back on must put them back in their places.
    std::vector<Ticker*> all;
    for (int i = 0; i < 40; ++i) all.push_back(Add(std::string("T").append(std::to_string(i))));
    Frames(1);
    for (int i = 0; i < 40; i += 3) all[i]->SetEnabled(false);
    Frames(1);
    for (int i = 0; i < 40; i += 6) all[i]->SetEnabled(true);
    Journal expected;
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0 || i % 6 == 0) expected.push_back(std::string("T").append(std::to_string(i)).append(".Update"));
    EXPECT_EQ(UpdatesOfFrame(), expected);
}
