// Record and replay with the real program: a scripted headless run (drags on the board, a focus
// change) replayed headless gives the same log, the same saves byte for byte and the same last
// frame pixel for pixel; a run recorded in a window (under a virtual X server) replays headless
// to the same saves and log; a truncated, damaged or foreign replay is refused before anything
// is played.
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Program() {
    if (const char* given = std::getenv("SB_BINARY")) return given;
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "snackbrawl";
}

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the program with `args` (ours, already quoted), the environment prefix `env` before it.
ProgramRun RunProgram(const std::string& args, const std::string& env = "") {
    const std::string command = env + " '" + Program().string() + "' " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::string line;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The game's own lines: the replay's one notice of where its saves go is the command line's.
std::vector<std::string> GameLog(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("Replaying ", 0) != 0) out.push_back(l);
    return out;
}

// Drags across the board's rows (canvas units), the window losing and regaining focus between.
constexpr const char* kScript = R"(# two drags, a focus change, a third drag
100 down 200 1300
110 move 310 1300
120 move 420 1300
130 up
400 down 200 1420
410 move 310 1420
420 move 420 1530
430 up
500 focus off
560 focus on
700 down 650 1300
710 move 760 1420
720 move 870 1530
730 up
)";

class ReplayTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path Data() const { return folder / "data"; }
    // The recorded run's results move aside, so the replay runs in the same folder (the log
    // names it) and both can be compared.
    fs::path Kept() const { return folder / "recorded"; }
    void KeepResults() {
        std::error_code ec;
        fs::rename(Data(), Kept(), ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    void ExpectSameSaves() {
        for (const char* name : {"app.dat", "app.time"}) {
            ASSERT_TRUE(fs::exists(Kept() / name)) << name;
            EXPECT_EQ(Bytes(Data() / name), Bytes(Kept() / name)) << name << " differs after the replay";
        }
    }
};

TEST_F(ReplayTest, AScriptedHeadlessRunReplaysToTheSameLogSavesAndLastFrame) {
    Put(folder / "input.txt", kScript);
    const std::string common = " --headless --data-dir " + Quoted(Data());
    const ProgramRun recorded = RunProgram("--frames 900 --seed 4 --input " + Quoted(folder / "input.txt") +
                                           " --record " + Quoted(folder / "run.replay") + " --screenshot " +
                                           Quoted(folder / "recorded.png") + common);
    ASSERT_EQ(recorded.exitCode, 0);
    KeepResults();
    const ProgramRun replayed = RunProgram("--replay " + Quoted(folder / "run.replay") + " --screenshot " +
                                           Quoted(folder / "replayed.png") + common);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(GameLog(replayed.lines), GameLog(recorded.lines));
    ExpectSameSaves();
    const std::string a = Bytes(folder / "recorded.png"), b = Bytes(folder / "replayed.png");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the last frames differ";

    // The script's input did reach the game: without it the same seed plays another run.
    const ProgramRun unscripted =
        RunProgram("--frames 900 --seed 4 --headless --data-dir " + Quoted(folder / "other"));
    EXPECT_NE(GameLog(unscripted.lines), GameLog(recorded.lines));
}

TEST_F(ReplayTest, AWindowedRunReplaysHeadlessToTheSameSavesAndLog) {
    // A virtual X server of our own, on a display nobody else uses.
    const int display = 70 + static_cast<int>(::getpid() % 200);
    const pid_t server = ::fork();
    if (server == 0) {
        const std::string name = ":" + std::to_string(display);
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "600x1100x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(server, 0);
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start (Debian package xvfb)";

    // The desktop's own libraries (D-Bus under SDL's video start-up) keep a few blocks until the
    // process ends; under the sanitizer build the window run leaves them to the system.
    const std::string env =
        "DISPLAY=:" + std::to_string(display) +
        " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
    const ProgramRun recorded = RunProgram("--autoplay --frames 600 --seed 6 --data-dir " + Quoted(Data()) +
                                               " --record " + Quoted(folder / "window.replay"),
                                           env);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_EQ(recorded.exitCode, 0);
    // The windowed run kept its own replay beside its saves, the same as the one asked for.
    EXPECT_EQ(Bytes(Data() / "last.replay"), Bytes(folder / "window.replay"));
    KeepResults();

    const ProgramRun replayed = RunProgram("--headless --replay " + Quoted(folder / "window.replay") +
                                           " --data-dir " + Quoted(Data()));
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(GameLog(replayed.lines), GameLog(recorded.lines));
    ExpectSameSaves();
}

TEST_F(ReplayTest, ADamagedTruncatedOrForeignReplayIsRefusedBeforeAnythingPlays) {
    const ProgramRun recorded = RunProgram("--headless --autoplay --frames 200 --seed 2 --data-dir " +
                                           Quoted(Data()) + " --record " + Quoted(folder / "good.replay"));
    ASSERT_EQ(recorded.exitCode, 0);
    const std::string good = Bytes(folder / "good.replay");
    ASSERT_GT(good.size(), 64u);

    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    // Another build: the identity after the magic and the version differs, the checksum is whole.
    std::string foreign = good.substr(0, good.size() - 8);
    foreign[12] = static_cast<char>(foreign[12] ^ 0x01);
    std::uint64_t sum = 14695981039346656037ull;
    for (unsigned char ch : foreign)
        sum = (sum ^ ch) * 1099511628211ull;
    foreign.append(reinterpret_cast<const char*>(&sum), 8);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases{
        {"truncated", good.substr(0, good.size() - 9), "damaged"},
        {"cut in half", good.substr(0, good.size() / 2), "damaged"},
        {"a flipped bit", flipped, "damaged"},
        {"another build's", foreign, "another build"},
        {"not a replay", std::string("{\"hello\": 1}"), "not a replay file"},
        {"empty", std::string(), "not a replay file"},
    };
    for (const Case& c : cases) {
        Put(folder / "bad.replay", c.bytes);
        const fs::path data = folder / ("data-" + std::to_string(&c - cases.data()));
        const ProgramRun run = RunProgram("--headless --replay " + Quoted(folder / "bad.replay") +
                                          " --data-dir " + Quoted(data));
        EXPECT_EQ(run.exitCode, 2) << c.what;
        ASSERT_FALSE(run.lines.empty()) << c.what;
        EXPECT_NE(run.lines.front().find(c.says), std::string::npos) << c.what << ": " << run.lines.front();
        EXPECT_EQ(run.lines.size(), 1u) << c.what << ": one line, nothing played";
        EXPECT_FALSE(fs::exists(data / "app.dat")) << c.what << ": no save was written";
    }
}

} // namespace
