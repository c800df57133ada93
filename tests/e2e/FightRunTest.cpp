// The real program, headless, playing the fight scene by itself: the bot draws the longest chain
// each move through several enemies, the log stays free of errors, the saves land in the data
// folder, a first launch on an empty folder writes both saves and a second restores them without a
// warning, and a second run with the same seed plays the same fight.
#include "engine/core/Application.h"
#include "game/Game.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program next to the test programs' folder, or the one SB_BINARY names.
std::filesystem::path Program() {
    if (const char* given = std::getenv("SB_BINARY")) return given;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "snackbrawl";
}

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// `extra` holds further options of ours (no quoting needed).
ProgramRun RunProgram(const std::filesystem::path& dataDir, int frames,
                      const std::string& extra = "--seed 1") {
    // Arguments are ours, and the paths are quoted for the shell.
    std::ostringstream command;
    command << "'" << Program().string() << "' --headless --autoplay --frames " << frames << " --data-dir '"
            << dataDir.string() << "' " << extra << " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.str().c_str(), "r");
    if (!pipe) return run;
    std::string line;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) run.lines.push_back(line);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// The fight as the log tells it: moves, deaths, fights begun and ended.
std::vector<std::string> FightLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.find("[move]") != std::string::npos || l.find("BeginGame") != std::string::npos ||
            l.find("EndGame") != std::string::npos)
            out.push_back(l);
    return out;
}

constexpr int Frames = 7200; // two minutes of play at 60 frames a second

class FightRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Program())) << "build the program first: " << Program();
    }
    TempFolder data;
};

TEST_F(FightRunTest, TheBotFightsThroughSeveralEnemiesWithoutAnError) {
    const ProgramRun run = RunProgram(data.path(), Frames);
    ASSERT_EQ(run.exitCode, 0);
    for (const std::string& l : run.lines)
        EXPECT_EQ(l.rfind("Error", 0), std::string::npos) << l;

    // Several enemies beaten, one after the other, each fight begun by the player.
    int enemiesBeaten = 0;
    for (const std::string& l : run.lines)
        if (l.find("was killed") != std::string::npos && l.find("YOU") == std::string::npos) ++enemiesBeaten;
    EXPECT_GE(enemiesBeaten, 4);
    EXPECT_GE(CountContaining(run.lines, "--> BeginGame."), enemiesBeaten);
    EXPECT_GE(CountContaining(run.lines, "<-- EndGame"), enemiesBeaten);
    EXPECT_GE(CountContaining(run.lines, "Starting combo. Chain size"), enemiesBeaten);
    // The first level was won: the analytics log counts levels from 1.
    std::ifstream analytics(data / "analytics.jsonl");
    std::stringstream events;
    events << analytics.rdbuf();
    EXPECT_NE(events.str().find(R"("event":"level_completed","level":1,)"), std::string::npos)
        << events.str();

    // The saves hold the coins the fights paid.
    ASSERT_TRUE(std::filesystem::exists(data / "app.dat"));
    ASSERT_TRUE(std::filesystem::exists(data / "app.time"));
    Engine::Application::SetPersistentDataPath(data.path());
    const Belmaro::GameSaveData saved = Belmaro::Game::LoadData();
    Engine::Application::SetPersistentDataPath({});
    EXPECT_GT(saved.Coins, 0);
}

TEST_F(FightRunTest, AFirstLaunchWritesBothSavesAndASecondRestoresThemQuietly) {
    const ProgramRun first = RunProgram(data.path(), 60);
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(CountContaining(first.lines, "Defaults for the type GameSaveTimeData will be used"), 1);
    EXPECT_EQ(CountContaining(first.lines, "Defaults for the type GameSaveData will be used"), 1);
    EXPECT_TRUE(std::filesystem::exists(data / "app.dat"));
    EXPECT_TRUE(std::filesystem::exists(data / "app.time"));

    const ProgramRun second = RunProgram(data.path(), 60);
    ASSERT_EQ(second.exitCode, 0);
    for (const std::string& l : second.lines) {
        EXPECT_EQ(l.find("Defaults for the type"), std::string::npos) << l;
        EXPECT_EQ(l.rfind("Warning", 0), std::string::npos) << l;
    }
}

TEST_F(FightRunTest, TheSameSeedPlaysTheSameFight) {
    TempFolder other;
    const ProgramRun first = RunProgram(data.path(), 2400);
    const ProgramRun second = RunProgram(other.path(), 2400);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    const std::vector<std::string> a = FightLines(first.lines), b = FightLines(second.lines);
    EXPECT_GE(a.size(), 10u);
    EXPECT_EQ(a, b);
}

// ---- The whole game loop --------------------------------------------------------------------------

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void ExpectNoErrorLine(const ProgramRun& run) {
    for (const std::string& l : run.lines)
        EXPECT_EQ(l.rfind("Error", 0), std::string::npos) << l;
}

// The saves a player would have after reaching `level` (counted from 0), last seen `hoursAgo`.
void WriteSaves(const std::filesystem::path& dir, int level, double hoursAgo, int coins = 0) {
    Engine::Application::SetPersistentDataPath(dir);
    Belmaro::GameSaveData data;
    data.CurrentLevel = level;
    data.Coins = coins;
    Belmaro::Game::SaveDataImmediate(false, &data);
    Belmaro::GameSaveTimeData time;
    time.LastActive = (Engine::DateTime::Now() - Engine::TimeSpan::FromHours(hoursAgo)).ToString();
    Belmaro::Game::SaveTimeDataImmediate(&time);
    Engine::Application::SetPersistentDataPath({});
}

TEST_F(FightRunTest, TheGameLoopPlaysFromTheIntroThroughSeveralLevels) {
    const ProgramRun run = RunProgram(data.path(), 20000, "--seed 7");
    ASSERT_EQ(run.exitCode, 0);
    ExpectNoErrorLine(run);
    // The start screen's play button began each level; the bonus was taken and confirmed.
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonPlay"), 3);
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonBonus"), 1);
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonCollect"), 1);
    const std::string log = ReadFile(data / "analytics.jsonl");
    EXPECT_EQ(log.find(R"({"event":"level_started","level":1,)"), 0u) << log;
    EXPECT_NE(log.find(R"({"event":"level_completed","level":3,)"), std::string::npos) << log;
    // Every start ends won or lost, but the one in play when the run stops.
    const int ended = Count(log, R"("event":"level_completed")") + Count(log, R"("event":"level_failed")");
    EXPECT_GE(Count(log, R"("event":"level_started")"), ended);
    EXPECT_LE(Count(log, R"("event":"level_started")"), ended + 1);
    EXPECT_NE(log.find(R"("format":"rewarded","placement":"ad_rewarded_level_complete","available":true)"),
              std::string::npos);
    EXPECT_NE(log.find(R"("format":"interstitial","placement":"ad_interstitial_next_level")"),
              std::string::npos);
    Engine::Application::SetPersistentDataPath(data.path());
    const Belmaro::GameSaveData saved = Belmaro::Game::LoadData();
    Engine::Application::SetPersistentDataPath({});
    EXPECT_GE(saved.CurrentLevel, 3);
}

TEST_F(FightRunTest, AHardLevelIsLostRevivedOnceAndStartedOver) {
    WriteSaves(data.path(), 30, 0);
    const ProgramRun run = RunProgram(data.path(), 6000, "--seed 7");
    ASSERT_EQ(run.exitCode, 0);
    ExpectNoErrorLine(run);
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonRevive"), 1);
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonTryAgain"), 1);
    const std::string log = ReadFile(data / "analytics.jsonl");
    EXPECT_GE(Count(log, R"({"event":"level_failed","level":31,)"), 2) << log;
    EXPECT_GE(Count(log, R"("placement":"ad_rewarded_revive")"), 1);
    EXPECT_GE(Count(log, R"("placement":"ad_interstitial_retry_level")"), 1);
    // One revive per try: never two revive requests without a new start of the level between.
    std::istringstream lines(log);
    int revivesThisTry = 0;
    for (std::string l; std::getline(lines, l);) {
        if (l.find(R"("event":"level_started")") != std::string::npos) revivesThisTry = 0;
        if (l.find("ad_rewarded_revive") != std::string::npos) {
            EXPECT_LE(++revivesThisTry, 1) << log;
        }
    }
}

TEST_F(FightRunTest, ComingBackHoursLaterTheGeneratorsCoinsAreClaimed) {
    // (With no coins at all the upgrade cards stay hidden: the player has a few.)
    WriteSaves(data.path(), 2, 5, 40);
    const ProgramRun run = RunProgram(data.path(), 900, "--seed 7");
    ASSERT_EQ(run.exitCode, 0);
    ExpectNoErrorLine(run);
    // The generator's card offers the claim; the multiplied claim is taken and confirmed.
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "[autoplay] Pressed ButtonClaim"), 1);
    EXPECT_EQ(CountContaining(run.lines, "[autoplay] Pressed ButtonClaimMultiplied"), 1);
    EXPECT_GE(CountContaining(run.lines, "[autoplay] Pressed ButtonCollect"), 1);
    Engine::Application::SetPersistentDataPath(data.path());
    const Belmaro::GameSaveData saved = Belmaro::Game::LoadData();
    Engine::Application::SetPersistentDataPath({});
    EXPECT_GT(saved.Coins, 40);
}

} // namespace
