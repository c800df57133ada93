// A player's progress is never lost without a trace: a save that exists but cannot be read whole is
// moved aside (app.dat.damaged-<UTC time>, the newest few kept) before defaults are written over its
// name, with a warning saying where; members a save lacks are named; a stale temporary is removed.
#include "GameStateFixture.h"

#include "game/App.h"
#include "game/Game.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "platform/NrbfVectors.h"
#include "serialization/AtomicFile.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using Belmaro::App;
using Belmaro::Game;
using Belmaro::GameSaveData;
using Belmaro::GameSaveTimeData;
using Engine::AtomicFile;
using namespace GameTesting;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Encode(const GameSaveData& d) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(d.Serialize(bytes, error)) << error;
    return bytes;
}

// A player some way into the game: what a damaged file must never silently replace.
GameSaveData Progress() {
    GameSaveData d;
    d.Coins = 1770;
    d.CurrentLevel = 6;
    d.LevelHealth = 4;
    d.LevelDamage = 3;
    d.LastTimeActive = "12/22/2026 11:59:59 PM";
    d.Fighters = DefaultRoster();
    return d;
}

void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, bytes, error)) << error;
}

std::vector<std::uint8_t> Contents(const fs::path& path) {
    return NrbfVectors::Bytes(path);
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines)
        n += l.find(part) != std::string::npos;
    return n;
}

class SaveKeepingTest : public GameStateFixture {
protected:
    fs::path SavePath() const { return Game::GetSaveFilePath(); }
    std::vector<fs::path> Kept() const { return AtomicFile::KeptAside(SavePath()); }
};

// Damaged, foreign or unreadable files: defaults with the warning, and the file itself kept beside,
// named in a second warning; the next save then writes a fresh file.
TEST_F(SaveKeepingTest, AnUnreadableSaveIsKeptBeforeDefaultsAreWritten) {
    const std::vector<std::uint8_t> whole = Encode(Progress());
    std::vector<std::uint8_t> timeRecord;
    std::string error;
    ASSERT_TRUE(GameSaveTimeData{"x"}.Serialize(timeRecord, error));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 700)},
        {"empty", {}},
        {"another record", timeRecord},
        {"not a save", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& p : Kept())
            fs::remove(p);
        Put(SavePath(), c.bytes);
        Engine::LogCapture log;
        EXPECT_TRUE(Game::LoadData() == GameSaveData{});
        ASSERT_EQ(log.Warnings().size(), 2u);
        EXPECT_NE(log.Warnings()[0].find("Defaults for the type <b>GameSaveData</b> will be used."),
                  std::string::npos);
        const std::vector<fs::path> kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Contents(kept[0]), c.bytes);
        EXPECT_NE(log.Warnings()[1].find("was kept as <b>" + kept[0].string() + "</b>"), std::string::npos)
            << log.Warnings()[1];
        EXPECT_FALSE(fs::exists(SavePath()));
        Game::SaveDataImmediate(false);
        EXPECT_TRUE(Game::LoadData() == GameSaveData::Collect());
    }
}

TEST_F(SaveKeepingTest, TheKeptNameIsTheFileNameWithTheUtcTime) {
    Put(SavePath(), {1, 2, 3});
    // The same clock the stamp is read from: time() is the kernel's coarse clock and can still
    // read the last second when the precise one has passed it.
    const auto seconds = [] {
        return static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    };
    const std::time_t before = seconds();
    Game::LoadData();
    const std::time_t after = seconds();
    ASSERT_EQ(Kept().size(), 1u);
    const std::string name = Kept()[0].filename().string();
    ASSERT_EQ(name.rfind("app.dat.damaged-", 0), 0u) << name;
    std::tm utc{};
    ASSERT_NE(strptime(name.c_str() + std::strlen("app.dat.damaged-"), "%Y%m%dT%H%M%SZ", &utc), nullptr)
        << name;
    const std::time_t stamp = timegm(&utc);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

// Special files in place of either save are refused without blocking and moved aside too, so the
// game can save again.
TEST_F(SaveKeepingTest, SpecialFilesAreRefusedAndMovedAside) {
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
    fs::create_directories(Game::GetTimeSaveFilePath());
    Engine::LogCapture log;
    EXPECT_TRUE(Game::LoadTimeData() == GameSaveTimeData{});
    EXPECT_TRUE(Game::LoadData() == GameSaveData{});
    EXPECT_EQ(CountContaining(log.Warnings(), "not a regular file"), 2);
    EXPECT_EQ(CountContaining(log.Warnings(), "was kept as"), 2);
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_TRUE(fs::is_fifo(Kept()[0]));
    ASSERT_EQ(AtomicFile::KeptAside(Game::GetTimeSaveFilePath()).size(), 1u);
    EXPECT_TRUE(fs::is_directory(AtomicFile::KeptAside(Game::GetTimeSaveFilePath())[0]));
    Game::SaveDataImmediate(true);
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
    EXPECT_TRUE(fs::is_regular_file(Game::GetTimeSaveFilePath()));
}

// A file that cannot even be opened is intact: it must survive the start untouched.
// Root opens a file of mode 000, so as root the load runs as nobody: an unprivileged player.
class AsUnprivileged {
public:
    explicit AsUnprivileged(const fs::path& folder) {
        if (::geteuid() != 0) return;
        EXPECT_EQ(::chmod(folder.c_str(), 0777), 0);
        dropped_ = ::seteuid(65534) == 0;
        EXPECT_TRUE(dropped_) << "could not run as nobody";
    }
    ~AsUnprivileged() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }

private:
    bool dropped_ = false;
};

TEST_F(SaveKeepingTest, AFileThatCannotBeOpenedIsKeptWhole) {
    const std::vector<std::uint8_t> whole = Encode(Progress());
    Put(SavePath(), whole);
    ASSERT_EQ(::chmod(SavePath().c_str(), 0), 0);
    Engine::LogCapture log;
    {
        AsUnprivileged player(SavePath().parent_path());
        EXPECT_TRUE(Game::LoadData() == GameSaveData{});
    }
    EXPECT_EQ(CountContaining(log.Warnings(), "Permission denied"), 1);
    ASSERT_EQ(Kept().size(), 1u);
    ASSERT_EQ(::chmod(Kept()[0].c_str(), 0644), 0);
    EXPECT_EQ(Contents(Kept()[0]), whole);
}

// Only the newest few kept files stay, each with the bytes it had.
TEST_F(SaveKeepingTest, TheNewestFewKeptFilesStay) {
    const std::size_t rounds = AtomicFile::DamagedKept + 3;
    for (std::size_t i = 0; i < rounds; ++i) {
        Put(SavePath(), {static_cast<std::uint8_t>(i), 0xff});
        Engine::LogCapture log;
        Game::LoadData();
    }
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), AtomicFile::DamagedKept);
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(Contents(kept[k]),
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(rounds - kept.size() + k), 0xff}))
            << kept[k];
}

// When the damaged file cannot be moved, nothing is written over it in this run.
TEST_F(SaveKeepingTest, AFileThatCannotBeMovedIsNotWrittenOver) {
    const std::vector<std::uint8_t> damaged = {9, 9, 9};
    Put(SavePath(), damaged);
    // Every kept name of this second and the next few is taken (a loaded machine may take a
    // second to get to the load; the stamp comes from the precise clock, not time()).
    const std::time_t now = static_cast<std::time_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    for (std::time_t t = now, end = now + 5; t < end; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        for (int n = 1; n < 100; ++n) {
            char counter[8] = "";
            if (n > 1) std::snprintf(counter, sizeof counter, "-%02d", n);
            std::ofstream(SavePath().string() + ".damaged-" + stamp + counter) << "older";
        }
    }
    Engine::LogCapture log;
    EXPECT_TRUE(Game::LoadData() == GameSaveData{});
    EXPECT_EQ(CountContaining(log.Warnings(), "could not be kept aside"), 1);
    Game::SaveDataImmediate(false);
    EXPECT_EQ(CountContaining(log.Warnings(), "is not written over"), 1);
    EXPECT_EQ(Contents(SavePath()), damaged);
}

// A damaged member name ("Coins" became "Boins") reads as a missing member: named in a warning,
// its default used, and the file kept, since the next save drops the value it held.
TEST_F(SaveKeepingTest, AMissingMemberIsNamedAndTheFileKept) {
    std::vector<std::uint8_t> bytes = Encode(Progress());
    const std::string name = "\x05"
                             "Coins";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    at[1] ^= 0x01; // 'C' -> 'B'
    Put(SavePath(), bytes);
    Engine::LogCapture log;
    GameSaveData d = Game::LoadData();
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.CurrentLevel, 6);
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0],
              "<b>GameSaveData</b> in " + SavePath().string() + " lacks Coins; its default is used");
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Contents(Kept()[0]), bytes);
}

// The Mono-written file from a build without three members: all three named, the rest read.
TEST_F(SaveKeepingTest, MembersOfAnOlderLayoutAreNamed) {
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    Put(SavePath(), NrbfVectors::Bytes(NrbfVectors::Folder() / "missing_members.dat"));
    Engine::LogCapture log;
    GameSaveData d = Game::LoadData();
    EXPECT_EQ(d.LevelHealth, 1);
    ASSERT_FALSE(log.Warnings().empty());
    EXPECT_EQ(log.Warnings()[0], "<b>GameSaveData</b> in " + SavePath().string() +
                                     " lacks LevelHealth, RateUsClicked, FighterInfo+Skin.Hidden; their "
                                     "defaults are used");
}

TEST_F(SaveKeepingTest, AStaleTemporaryIsRemovedAtTheStart) {
    Put(SavePath(), Encode(Progress()));
    std::ofstream(SavePath().string() + ".tmp") << "half of a save";
    std::ofstream(Game::GetTimeSaveFilePath().string() + ".tmp") << "half";
    Engine::LogCapture log;
    App::Initialize();
    EXPECT_EQ(Game::Coins, 1770);
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(Game::GetTimeSaveFilePath().string() + ".tmp"));
    EXPECT_TRUE(Kept().empty());
}

// The start-up restores and writes both files at once: with a damaged app.dat the player's
// progress must still be on disk afterwards.
TEST_F(SaveKeepingTest, StartUpWithADamagedSaveKeepsTheProgress) {
    const std::vector<std::uint8_t> whole = Encode(Progress());
    const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 1);
    Put(SavePath(), truncated);
    Engine::LogCapture log;
    App::Initialize();
    EXPECT_EQ(Game::Coins, 0);
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Contents(Kept()[0]), truncated);
}

// Truncations and single-bit flips of a real save (fixed seed, bounded count): every case loads
// without a crash as either the save's own values or the defaults with the warning, and whenever
// the file was not read exactly, its bytes are kept.
TEST_F(SaveKeepingTest, CorruptionCampaign) {
    const std::vector<std::uint8_t> whole = Encode(Progress());
    std::mt19937 random(12);
    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::size_t cut = 0; cut < whole.size(); cut += 1 + random() % 9)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    for (int i = 0; i < 600; ++i) {
        std::vector<std::uint8_t> flipped = whole;
        flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        damaged.push_back(std::move(flipped));
    }
    int asSaved = 0, asDefaults = 0, partial = 0;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        for (const fs::path& p : Kept())
            fs::remove(p);
        Put(SavePath(), damaged[i]);
        Engine::LogCapture log;
        const GameSaveData d = Game::LoadData();
        const bool defaultsWarned =
            CountContaining(log.Warnings(), "Defaults for the type <b>GameSaveData</b>") == 1;
        const bool lacksWarned = CountContaining(log.Warnings(), "lacks ") == 1;
        if (log.Warnings().empty()) {
            // Read whole: a flip inside a value reads as another value, one in a library name's
            // letter changes nothing. The file is well-formed and stays where it is.
            ++asSaved;
            EXPECT_TRUE(Kept().empty());
            continue;
        }
        if (defaultsWarned) {
            EXPECT_TRUE(d == GameSaveData{});
            ++asDefaults;
        } else if (lacksWarned) {
            ++partial;
        } else {
            ADD_FAILURE() << "unexpected warnings: " << log.Warnings()[0];
        }
        const std::vector<fs::path> kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Contents(kept[0]), damaged[i]);
        EXPECT_EQ(CountContaining(log.Warnings(), "was kept as <b>" + kept[0].string()), 1);
    }
    // Every truncation is a damaged file; most flips are too.
    EXPECT_GT(asDefaults, static_cast<int>(whole.size() / 10));
    EXPECT_GT(asSaved, 0);
    RecordProperty("defaults", asDefaults);
    RecordProperty("partial", partial);
}

} // namespace
