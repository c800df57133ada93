// The save tool on a file the game kept aside: show lists what is left, repair writes a save the
// game reads back with those values.
#include "platform/NrbfVectors.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// The path comes from the running test binary, not the working directory: a test at build/tests/t
// gives build/tools/savetool, so the two folders must stay side by side.
std::filesystem::path Tool() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "tools" / "savetool";
}

// Arguments are the test's own paths, quoted.
std::pair<int, std::string> RunTool(const std::string& arguments) {
    // The command goes through a shell, hence the single quotes; 2>&1 puts the tool's error text
    // into the same string, so the checks and failure messages see both streams.
    FILE* pipe = popen(("'" + Tool().string() + "' " + arguments + " 2>&1").c_str(), "r");
    std::string out;
    if (!pipe) return {-1, out};
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        out += buffer.data();
    // The pipe is read to its end before this, so the tool cannot stall on a full pipe. pclose
    // gives a wait status, not an exit code; a tool ended by a signal yields -1.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before a tool is started on them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SaveTool, ShowsAndRepairsATruncatedSave) {
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    TempFolder dir;
    std::vector<std::uint8_t> bytes = NrbfVectors::Bytes(NrbfVectors::Folder() / "full.dat");
    bytes.resize(700); // the root's values survive, the fighters do not
    const auto kept = dir / "app.dat.damaged-20260101T000000Z";
    WriteBytes(kept, bytes);

    const auto [showCode, shown] = RunTool("show '" + kept.string() + "'");
    EXPECT_EQ(showCode, 0) << shown;
    EXPECT_NE(shown.find("does not read whole"), std::string::npos) << shown;
    // The leading spaces and the newline pin the whole value: 1234567 would not match.
    EXPECT_NE(shown.find("  Coins = 123456\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  CurrentLevel = 41\n"), std::string::npos) << shown;

    const auto repaired = dir / "app.dat";
    const auto [repairCode, said] = RunTool("repair '" + kept.string() + "' '" + repaired.string() + "'");
    ASSERT_EQ(repairCode, 0) << said;
    // A separate process reads the repaired file, so the values checked below come from what was
    // written, not from what repair reported.
    const auto [printCode, json] = RunTool("print '" + repaired.string() + "' --expect GameSaveData");
    ASSERT_EQ(printCode, 0) << json;
    EXPECT_NE(json.find("\"Coins\": 123456"), std::string::npos) << json;
    EXPECT_NE(json.find("\"LevelHealth\": 7"), std::string::npos) << json;
    EXPECT_NE(json.find("\"LastTimeActive\": \"12/23/2026 7:19:36 PM\""), std::string::npos) << json;
}

// A flipped bit in a member name: the value is still there, under the damaged name.
TEST(SaveTool, RepairFindsAMemberWhoseNameWasDamaged) {
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    TempFolder dir;
    std::vector<std::uint8_t> bytes = NrbfVectors::Bytes(NrbfVectors::Folder() / "full.dat");
    // The name is stored behind its length byte, 5. The literal is split because a hex escape
    // takes every hex digit that follows, and the C of Coins is one.
    const std::string name = "\x05"
                             "Coins";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // at[0] is the length and stays intact; at[1] is C, 0x43, which becomes 0x42, B, hence the
    // Boins expected below.
    at[1] ^= 0x01;
    WriteBytes(dir / "kept", bytes);
    const auto [code, said] =
        RunTool("repair '" + (dir / "kept").string() + "' '" + (dir / "app.dat").string() + "'");
    ASSERT_EQ(code, 0) << said;
    EXPECT_NE(said.find("named \"Boins\"; read as Coins"), std::string::npos) << said;
    const auto [printCode, json] = RunTool("print '" + (dir / "app.dat").string() + "'");
    EXPECT_NE(json.find("\"Coins\": 123456"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Fighters\": ["), std::string::npos) << json;
}

TEST(SaveTool, RefusesWhatIsNoSave) {
    TempFolder dir;
    dir.Write("text", "hello");
    EXPECT_NE(RunTool("repair '" + (dir / "text").string() + "' '" + (dir / "out").string() + "'").first, 0);
    // A refused repair must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    // Reading /dev/null ends at once, so this is the case of empty input.
    EXPECT_NE(RunTool("show /dev/null").first, 0);
}

} // namespace
