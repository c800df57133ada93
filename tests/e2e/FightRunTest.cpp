// The real program, headless, playing the fight scene by itself: the bot draws the longest chain
// each move through several enemies, the log stays free of errors, the saves land in the data
// folder, a first launch on an empty folder writes both saves and a second restores them without a
// warning, and a second run with the same seed plays the same fight.
#include "engine/Application.h"
#include "game/Game.h"
#include "game/GameSaveData.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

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

ProgramRun RunProgram(const std::filesystem::path& dataDir, int frames) {
    // Arguments are ours, and the paths are quoted for the shell.
    std::ostringstream command;
    command << "'" << Program().string() << "' --headless --autoplay --frames " << frames << " --data-dir '"
            << dataDir.string() << "' --seed 1 2>&1";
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
    EXPECT_NE(events.str().find(R"("event":"level_completed","level":1,)"), std::string::npos) << events.str();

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

} // namespace
