/*
 * Checks the life of a managed component: its required references are examined when its object
 * becomes active, Construct runs, Process follows in each frame while it is enabled, and Destruct
 * runs once at the end. The tests create the object inactive, because the references have to be
 * assigned before activation triggers the check. The rule that decides which declared fields are
 * required is also tested on a ConstructionGroup alone.
 */
#include "framework/Managed.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Target : public Component {};
// Kept outside the component, since it is read after the component has been destroyed.
int g_destructs = 0;

// A component with one required group and a later group that is not checked.
class Needy : public Keel::Managed {
public:
    Ref<Target> Board;
    Ref<Target> Camera;
    Ref<Target> Optional;
    bool constructed = false;
    bool awokenBeforeConstruct = false;
    int processed = 0;

    // Only the fields under "Construction" are required. Optional is never assigned in these
    // tests, and no error may name it. The strings given here are the names that the messages
    // show.
    void DeclareFields(Keel::ConstructionGroup& g) override {
        g.Heading("Construction");
        g.Field("Board", Board);
        g.Field("Camera", Camera);
        g.Heading("Settings");
        g.Field("Optional", Optional);
    }
    void Construct() override {
        constructed = true;
        // Construct is expected to see Awoken() already true, so the component is marked as awake
        // before Construct is called.
        awokenBeforeConstruct = Awoken();
    }
    void Process() override { ++processed; }
    void Destruct() override { ++g_destructs; }
};

class ManagedTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(ManagedTest, ReportsEachMissingConstructionReferenceAndStillConstructs) {
    LogCapture capture;
    Scenes::CreateScene("s");
    auto* dead = GameObject::Create("dead")->AddComponent<Target>();
    auto* go = GameObject::Create("Field Root");
    go->SetActive(false);
    auto* n = go->AddComponent<Needy>();
    // Two ways to be missing: Board is never assigned, while Camera is assigned and then loses its
    // target.
    n->Camera = Ref<Target>(dead);
    Object::DestroyImmediate(dead->gameObject()); // a destroyed reference reads as missing
    go->SetActive(true);
    EXPECT_TRUE(n->constructed);
    EXPECT_TRUE(n->awokenBeforeConstruct);
    // One message per field, in the order of declaration, naming the object that holds the
    // component.
    EXPECT_EQ(
        capture.Errors(),
        (std::vector<std::string>{
            "<color=#FFAA00><b>Board</b></color> is not assigned in <color=#FFAA00><b>Field Root</b></color>",
            "<color=#FFAA00><b>Camera</b></color> is not assigned in <color=#FFAA00><b>Field "
            "Root</b></color>"}));
    // The context of the message is the component itself, not its game object.
    EXPECT_EQ(capture.Entries().back().context, n);
}

TEST_F(ManagedTest, ProcessesEveryFrameWhileEnabledAndDestructsOnce) {
    Scenes::CreateScene("s");
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    auto* n = go->AddComponent<Needy>();
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    n->Board = Ref<Target>(t);
    n->Camera = Ref<Target>(t);
    // Opened before the activation, because that is when missing references are reported.
    LogCapture capture;
    go->SetActive(true);
    EXPECT_TRUE(capture.Errors().empty());
    Loop::StepFrames(3);
    EXPECT_EQ(n->processed, 3);
    n->SetEnabled(false);
    Loop::StepFrames(2);
    // The two frames spent disabled add nothing to the three counted before.
    EXPECT_EQ(n->processed, 3);
    Ref<Needy> r(n);
    // Set to zero just before the destruction, so that the count covers this object alone.
    g_destructs = 0;
    Object::Destroy(go);
    // A frame is run before the reference is checked; the DestroyImmediate call in the test above
    // needs none.
    Loop::Step(1 / 60.f);
    EXPECT_FALSE(r);
    EXPECT_EQ(g_destructs, 1);
}

TEST(ConstructionGroupTest, GroupRunsFromItsHeadingToTheNextHeadingOfAnotherNameAcrossClasses) {
    Keel::ConstructionGroup g;
    // Every field is given null, so the headings alone decide what is reported: A and D stand
    // under "Construction", B and C under "Tuning", and the first field under none.
    Target* none = nullptr;
    g.Field("BeforeAnyHeading", none);
    g.Heading("Construction");
    g.Field("A", none);
    g.Heading("Tuning");
    g.Field("B", none);
    // the base class's fields: the flag carries over from the concrete class
    g.Field("C", none);
    g.Heading("Construction");
    g.Field("D", none);
    EXPECT_EQ(g.MissingFields(), (std::vector<std::string>{"A", "D"}));
}

} // namespace
