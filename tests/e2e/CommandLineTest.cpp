// The real program given odd command lines: each mistake is one clear line naming the option and a
// non-zero exit, before anything runs; a screenshot that cannot be written fails the run, and
// nothing but a regular file or a new name is ever replaced by one.
#include "Content.h"
#include "engine/core/Scene.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Starts the built program as a child process through the shell and judges it by its exit code,
// its printed lines and the files it leaves behind. The binary is the one SB_BINARY names, or else
// it is found from the test's own location: a test at /build/tests/x runs /build/snackbrawl. Most
// runs go through RunProgram, which adds the common options and hands the command to CommandLines.
// The fixture keeps saves in a temporary folder, and the scene list is compared with what the test
// process registers itself.
std::filesystem::path Program() {
    if (const char* given = std::getenv("SB_BINARY")) return given;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "snackbrawl";
}

struct ProgramRun {
    // Stays -1 when no exit code was obtained, so it cannot pass for a success.
    int exitCode = -1;
    std::vector<std::string> lines; // standard error only
};

// The lines a shell command prints, and its exit code.
std::vector<std::string> CommandLines(const std::string& command, int& exitCode) {
    std::vector<std::string> lines;
    exitCode = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        std::string line = buffer.data();
        // fgets keeps the newline. It is taken off so that a line can be compared with plain text,
        // and a last line without one is kept as it is.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code, so the code has to be unpacked. A shell ended
    // by a signal has no exit code and gives -1.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
}

// Arguments are the test's own, quoted for the shell; the game's information lines are dropped.
ProgramRun RunProgram(const std::string& arguments) {
    ProgramRun run;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone goes to /dev/null. The other way round, both would be thrown away.
    run.lines = CommandLines("'" + Program().string() + "' --headless " + arguments + " 2>&1 >/dev/null",
                             run.exitCode);
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::string DataDir() const { return "--data-dir '" + (dir / "saves").string() + "'"; }
};

TEST_F(CommandLineTest, BadValuesGiveOneClearLine) {
    // The folder is made beforehand because is_empty at the end throws on a path that does not
    // exist.
    std::filesystem::create_directories(dir / "saves");
    dir.Write("a-file", "x");
    struct Case {
        std::string arguments;
        std::string line;
    };
    // The number cases sit right at the edges: 18446744073709551616 is one above the largest
    // 64-bit unsigned value, and 2147483648 is one above the largest 32-bit signed value. The
    // expected lines leave out the help hint, which is added when they are compared.
    const Case cases[] = {
        {"--seed -1", "snackbrawl: --seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
        {"--seed 18446744073709551616", "snackbrawl: --seed: expected a whole number from 0 to "
                                        "18446744073709551615, not '18446744073709551616'"},
        {"--seed 12abc",
         "snackbrawl: --seed: expected a whole number from 0 to 18446744073709551615, not '12abc'"},
        {"--frames -1",
         "snackbrawl: --frames: expected a whole number of frames from 0 to 2147483647, not '-1'"},
        {"--frames 2147483648",
         "snackbrawl: --frames: expected a whole number of frames from 0 to 2147483647, not '2147483648'"},
        {"--data-dir ''", "snackbrawl: --data-dir: the folder name is empty"},
        {"--data-dir '" + (dir / "a-file").string() + "'",
         "snackbrawl: --data-dir: '" + (dir / "a-file").string() + "' is not a folder"},
        {"--screenshot /dev/full", "snackbrawl: --screenshot: '/dev/full' is not a regular file (a device)"},
        {"--screenshot '" + (dir / "none" / "x.png").string() + "'",
         "snackbrawl: --screenshot: the folder '" + (dir / "none").string() + "' does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // rfind with position 0 tests for a prefix. A case that brings its own --data-dir does not
        // get the fixture's as well, so the bad folder is the only one given.
        const ProgramRun run = RunProgram(
            "--frames 1 " + (c.arguments.rfind("--data-dir", 0) == 0 ? "" : DataDir()) + " " + c.arguments);
        EXPECT_NE(run.exitCode, 0);
        // Must be an ASSERT, since the next line reads the first entry and the list may be empty.
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(run.lines[0], c.line + " (see --help)");
    }
    // Nothing ran: no save was written.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "saves"));
}

TEST_F(CommandLineTest, TheLargestSeedIsTaken) {
    // The accepted side of the limit: one less than the value refused above.
    const ProgramRun run = RunProgram("--frames 1 " + DataDir() + " --seed 18446744073709551615");
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(CommandLineTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // A regular file nobody may replace, root included.
    const ProgramRun run =
        RunProgram("--frames 2 " + DataDir() + " --scene board --screenshot /proc/version");
    EXPECT_EQ(run.exitCode, 1);
    bool reported = false;
    // Other messages may share standard error here, so one matching line anywhere is enough.
    for (const std::string& line : run.lines)
        reported =
            reported || line.find("Screenshot could not be written: /proc/version") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(CommandLineTest, AScreenshotNeverReplacesASpecialFile) {
    const std::filesystem::path fifo = dir / "shot.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const ProgramRun run =
        RunProgram("--frames 2 " + DataDir() + " --scene board --screenshot '" + fifo.string() + "'");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // The same command with an unused name has to succeed, which shows that the failure above came
    // from the pipe and not from the scene or the options. No .part file may remain beside the
    // finished picture.
    const std::filesystem::path png = dir / "board.png";
    const ProgramRun good =
        RunProgram("--frames 2 " + DataDir() + " --scene board --screenshot '" + png.string() + "'");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(png));
    EXPECT_FALSE(std::filesystem::exists(png.string() + ".part"));
}

TEST_F(CommandLineTest, ListsTheScenesTheContentRegisters) {
    // Fills the scene registry of the test's own process, which is the expected list. The
    // comparison covers the order as well as the names.
    Content::RegisterAll();
    int exitCode = -1;
    // Runs the command directly because the scene names come on standard output, which RunProgram
    // discards.
    const std::vector<std::string> listed =
        CommandLines("'" + Program().string() + "' --list-scenes 2>/dev/null", exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(listed, Engine::Scenes::Names());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Intro"), listed.end());
}

} // namespace
