/*
 * Checks how an Ignition chooses the scene's manager and drives it through its first awake, start
 * and updates. Each test builds a scene with Build, steps the loop and reads g_log, where the
 * managers record their calls under their own id, so one list shows both who was chosen and in
 * which order it was called. Captured log messages show whether the choice was reported as
 * ambiguous.
 */
#include "framework/Ignition.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace Engine;

namespace {

// Shared by the managers of all tests, so SetUp empties it.
std::vector<std::string> g_log;

class Manager : public Keel::SceneManager {
public:
    std::string id;
    void FirstAwake() override { g_log.push_back(id + ".FirstAwake"); }
    void FirstStart() override { g_log.push_back(id + ".FirstStart"); }
    void FirstUpdate() override { g_log.push_back(id + ".FirstUpdate"); }
};

// Must follow the wording Ignition logs. If the two drift apart, the test that expects one message
// fails, but those that expect none pass without checking anything.
const char* kMultiple =
    "Ignition: multiple active <i>SceneManager</i> objects found. Scene must have only 1 or no "
    "managers or <b>ManagerOverride</b> must be specified.";

class IgnitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        g_log.clear();
        // The process id keeps test processes that run side by side from using, and in TearDown
        // deleting, each other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("sb-ignition-" + std::to_string(::getpid()));
        Application::SetPersistentDataPath(dir_);
    }
    void TearDown() override {
        World::Reset();
        std::filesystem::remove_all(dir_);
    }
    // Builds a scene with managers (active or not) and an ignition, as a loaded scene would be.
    Keel::Ignition* Build(std::vector<std::pair<std::string, bool>> managers, int overrideIndex = -1) {
        // Filled in by the callback below, so returning it relies on BuildScene running that
        // callback before it returns.
        Keel::Ignition* ignition = nullptr;
        Scenes::BuildScene(
            "test",
            [&](Scene&) {
                // Keeps the managers in list order, inactive ones included, because overrideIndex
                // counts into that list; -1 leaves the override unset.
                std::vector<Manager*> made;
                for (auto& [id, active] : managers) {
                    auto* go = GameObject::Create(id);
                    auto* m = go->AddComponent<Manager>();
                    m->id = id;
                    go->SetActive(active);
                    made.push_back(m);
                }
                auto* go = GameObject::Create("Ignition");
                ignition = go->AddComponent<Keel::Ignition>();
                if (overrideIndex >= 0)
                    ignition->ManagerOverride = Ref<Keel::SceneManager>(made[overrideIndex]);
            },
            LoadSceneMode::Single);
        return ignition;
    }
    std::filesystem::path dir_;
};

TEST_F(IgnitionTest, StartsTheOneActiveManagerInOrderAndUpdatesItEveryFrame) {
    LogCapture capture;
    // The inactive manager is created first, so taking simply the first one found would fail here.
    auto* ig = Build({{"off", false}, {"on", true}});
    // The choice is already made when the scene has been built, before any frame is stepped.
    ASSERT_NE(ig->ActiveManager(), nullptr);
    Loop::StepFrames(2);
    // Two frames give one FirstAwake, one FirstStart and two FirstUpdate calls.
    EXPECT_EQ(g_log, (std::vector<std::string>{"on.FirstAwake", "on.FirstStart", "on.FirstUpdate",
                                               "on.FirstUpdate"}));
    EXPECT_EQ(capture.Count(kMultiple), 0);
}

TEST_F(IgnitionTest, TwoActiveManagersLogOnceAndTheFirstOneRuns) {
    LogCapture capture;
    Build({{"first", true}, {"second", true}, {"third", true}});
    Loop::Step(1 / 60.f);
    // Three candidates still give a single message, not one for each extra manager.
    EXPECT_EQ(capture.Count(kMultiple), 1);
    EXPECT_EQ(g_log.front(), "first.FirstAwake");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "second.FirstAwake"), 0);
}

TEST_F(IgnitionTest, AnOverrideIsUsedWithoutSearchingOrComplaining) {
    LogCapture capture;
    // Index 1 is "b". Without the override "a" would run, as the first active manager does in the
    // test above.
    Build({{"a", true}, {"b", true}}, 1);
    Loop::Step(1 / 60.f);
    EXPECT_EQ(capture.Count(kMultiple), 0);
    EXPECT_EQ(g_log.front(), "b.FirstAwake");
}

TEST_F(IgnitionTest, NoManagerMeansNothingHappens) {
    LogCapture capture;
    auto* ig = Build({{"off", false}});
    Loop::StepFrames(2);
    EXPECT_EQ(ig->ActiveManager(), nullptr);
    EXPECT_TRUE(g_log.empty());
    // Adds one failure per error, so that the text of each shows in the test output.
    for (auto& e : capture.Errors())
        ADD_FAILURE() << e;
}

} // namespace
