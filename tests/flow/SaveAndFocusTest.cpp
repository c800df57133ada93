// Pending saves written by the main scene manager once a frame, and the application's focus:
// the time file written at once when focus goes, the offline coins paid when it comes back.
#include "flow/MainSceneFixture.h"

#include "engine/core/DateTime.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"

namespace FlowTesting {
namespace {

constexpr const char* DataSaved = "[game] [file] <i><b>GameSaveData</b> saved</i>";
constexpr const char* TimeSaved = "[game] [file] <i><b>GameSaveTimeData</b> saved</i>";

class SaveAndFocusTest : public FlowTest {
protected:
    void Start() {
        scene = BuildSmallScene();
        Frames(2); // the start's own saves are written
        capture->Clear();
    }
    SmallScene scene;
};

TEST_F(SaveAndFocusTest, TwoRequestsInAFrameWriteEachFileOnce) {
    Start();
    Game::AddCoins(40);
    Game::SaveData(true, true);
    Game::SetCoins(75);
    Game::SaveData(true, true);
    EXPECT_EQ(CountInfo(DataSaved), 0); // nothing before the frame
    Frames(1);
    EXPECT_EQ(CountInfo(DataSaved), 1);
    EXPECT_EQ(CountInfo(TimeSaved), 1);
    // The file holds the state of the frame's update.
    EXPECT_EQ(Game::LoadData().Coins, 75);
    Frames(3);
    EXPECT_EQ(CountInfo(DataSaved), 1);
    EXPECT_EQ(CountInfo(TimeSaved), 1);
}

TEST_F(SaveAndFocusTest, EachRequestWritesOnlyItsFile) {
    Start();
    struct Case {
        bool data, time;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        capture->Clear();
        Game::SaveData(c.data, c.time);
        Frames(1);
        EXPECT_EQ(CountInfo(DataSaved), c.data ? 1 : 0);
        EXPECT_EQ(CountInfo(TimeSaved), c.time ? 1 : 0);
    }
}

TEST_F(SaveAndFocusTest, LosingFocusWritesTheTimeFileAtOnce) {
    Start();
    std::filesystem::remove(Game::GetTimeSaveFilePath());
    Game::SetLastTimeActive(Engine::DateTime::Now() - Engine::TimeSpan::FromHours(5));
    const Engine::DateTime before = Engine::DateTime::Now();
    // No frame follows: the application may be suspended right away.
    Engine::World::Get().SendApplicationFocus(false);
    ASSERT_TRUE(std::filesystem::exists(Game::GetTimeSaveFilePath()));
    EXPECT_EQ(CountInfo(TimeSaved), 1);
    EXPECT_EQ(CountInfo(DataSaved), 0);
    EXPECT_GE((Game::LastTimeActive - before).TotalSeconds(), -1.0);
    const auto saved = Engine::DateTime::TryParse(Game::LoadTimeData().LastActive);
    ASSERT_TRUE(saved.has_value());
    EXPECT_LT(std::abs((*saved - before).TotalSeconds()), 5.0);
}

TEST_F(SaveAndFocusTest, RegainingFocusPaysTheOfflineCoinsAndSavesNextFrame) {
    Start();
    Game::SetLastTimeActive(Engine::DateTime::Now() - Engine::TimeSpan::FromHours(3));
    Game::TimeoutCoinsReady = false;
    const int expected = Game::CalculateTimeoutAward(Engine::TimeSpan::FromHours(3));
    ASSERT_GT(expected, 0);
    std::vector<bool> raised;
    scene.manager->ApplicationFocused.Subscribe([&](bool f) { raised.push_back(f); });
    Engine::World::Get().SendApplicationFocus(true);
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_TRUE(Game::TimeoutCoinsReady);
    EXPECT_NEAR(Game::TimeoutCoins, expected, 1);
    EXPECT_TRUE(Game::DataSaveRequested);
    EXPECT_FALSE(Game::TimeSaveRequested);
    Frames(1);
    EXPECT_EQ(CountInfo(DataSaved), 1);
    EXPECT_EQ(Game::LoadData().CachedCoins, Game::TimeoutCoins);
}

TEST_F(SaveAndFocusTest, TheStartIsHandledLikeAReturnToTheGame) {
    // A save from four hours ago: the start pays what the generator made meanwhile.
    Game::SetLastTimeActive(Engine::DateTime::Now() - Engine::TimeSpan::FromHours(4));
    Game::SaveTimeDataImmediate();
    Game::ResetForTests();
    scene = BuildSmallScene();
    EXPECT_GT(Game::TimeoutCoins, 0);
    EXPECT_TRUE(Game::DataSaveRequested);
    EXPECT_EQ(MainManager::Inst.get(), scene.manager);
}

TEST_F(SaveAndFocusTest, AShortAbsencePaysNothing) {
    Start();
    Game::SetLastTimeActive(Engine::DateTime::Now());
    Game::TimeoutCoinsReady = false;
    Engine::World::Get().SendApplicationFocus(true);
    EXPECT_FALSE(Game::TimeoutCoinsReady);
    EXPECT_EQ(Game::TimeoutCoins, 0);
}

} // namespace
} // namespace FlowTesting
