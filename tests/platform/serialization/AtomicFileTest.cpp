#include "serialization/AtomicFile.h"

#include "engine/core/Application.h"

#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Engine::AtomicFile;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Generation n of the file: a header with n and the size, then a pattern derived from n, so any
// torn or mixed content is recognisable. Sizes vary so that a rewrite changes the length too.
std::vector<std::uint8_t> Generation(std::uint32_t n) {
    const std::size_t size = 16 + (n * 7919u) % 60000u;
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(n >> (8 * i));
    for (std::size_t i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    std::uint32_t x = n * 2654435761u + 1;
    for (std::size_t i = 8; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

// The generation a file holds, or -1 if it is not exactly one generation.
long GenerationOf(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8) return -1;
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= std::uint32_t{bytes[i]} << (8 * i);
    return Generation(n) == bytes ? static_cast<long>(n) : -1;
}

} // namespace

TEST(AtomicFile, WritesReplacesAndReads) {
    TempFolder dir;
    const auto path = dir / "app.dat";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, Bytes("first version"), error)) << error;
    ASSERT_TRUE(AtomicFile::Write(path, Bytes("second"), error)) << error;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(AtomicFile::Read(path, read, error)) << error;
    EXPECT_EQ(read, Bytes("second"));
    EXPECT_FALSE(std::filesystem::exists(dir / "app.dat.tmp"));
    ASSERT_TRUE(AtomicFile::Write(path, {}, error)) << error;
    ASSERT_TRUE(AtomicFile::Read(path, read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(AtomicFile, ReportsFailures) {
    TempFolder dir;
    std::vector<std::uint8_t> read{1};
    std::string error;
    bool missing = false;
    EXPECT_FALSE(AtomicFile::Read(dir / "none.dat", read, error, 1024, &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(read.empty());
    EXPECT_NE(error.find("none.dat"), std::string::npos);

    EXPECT_FALSE(AtomicFile::Write(dir / "no" / "folder.dat", Bytes("x"), error));
    EXPECT_NE(error.find("folder.dat.tmp"), std::string::npos);

    dir.Write("big.dat", std::string(2000, 'x'));
    EXPECT_FALSE(AtomicFile::Read(dir / "big.dat", read, error, 1999, &missing));
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("too large"), std::string::npos);
    EXPECT_TRUE(AtomicFile::Read(dir / "big.dat", read, error, 2000));
    EXPECT_EQ(read.size(), 2000u);

    EXPECT_FALSE(AtomicFile::Read(dir.path(), read, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

// The browser copies the saves folder to IndexedDB when told that a file was written: every
// completed write or move aside tells it, a failed write does not.
TEST(AtomicFile, TellsThePlatformOfEveryCompletedWrite) {
    TempFolder dir;
    std::string error;
    const int before = Engine::Application::persistentWriteCount();
    ASSERT_TRUE(AtomicFile::Write(dir / "app.dat", Bytes("one"), error)) << error;
    ASSERT_TRUE(AtomicFile::Write(dir / "app.dat", Bytes("two"), error)) << error;
    EXPECT_EQ(Engine::Application::persistentWriteCount(), before + 2);
    EXPECT_FALSE(AtomicFile::Write(dir / "no" / "folder.dat", Bytes("x"), error));
    EXPECT_EQ(Engine::Application::persistentWriteCount(), before + 2);
    std::filesystem::path kept;
    ASSERT_TRUE(AtomicFile::KeepAside(dir / "app.dat", kept, error)) << error;
    EXPECT_EQ(Engine::Application::persistentWriteCount(), before + 3);
}

// A FIFO, device or folder where a save should be: reads refuse it at once (a blocking open of a
// FIFO waits for a writer for ever) and writes never put a file in its place.
TEST(AtomicFile, RefusesSpecialFilesWithoutBlocking) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "folder.dat");
    std::filesystem::create_symlink("/dev/null", dir / "device.dat");
    for (const char* name : {"fifo.dat", "folder.dat", "device.dat"}) {
        std::vector<std::uint8_t> read{1};
        std::string error;
        bool missing = true, notRegular = false;
        EXPECT_FALSE(AtomicFile::Read(dir / name, read, error, 1024, &missing, &notRegular)) << name;
        EXPECT_FALSE(missing) << name;
        EXPECT_TRUE(notRegular) << name;
        EXPECT_TRUE(read.empty()) << name;
        EXPECT_EQ(error, "not a regular file: " + (dir / name).string());

        EXPECT_FALSE(AtomicFile::Write(dir / name, Bytes("x"), error)) << name;
        EXPECT_EQ(error, "not a regular file: " + (dir / name).string());
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(name) + ".tmp"))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "device.dat"));
}

// Whatever a killed run left at the temporary name (a file, even a FIFO) does not stop the write.
TEST(AtomicFile, WritesOverAStaleTemporary) {
    TempFolder dir;
    dir.Write("app.dat.tmp", "half a save");
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(dir / "app.dat", Bytes("whole"), error)) << error;
    ASSERT_EQ(::mkfifo((dir / "app.dat.tmp").c_str(), 0644), 0);
    ASSERT_TRUE(AtomicFile::Write(dir / "app.dat", Bytes("again"), error)) << error;
    EXPECT_EQ(TempFolder::Read(dir / "app.dat"), "again");
    EXPECT_FALSE(std::filesystem::exists(dir / "app.dat.tmp"));
}

// A writer process killed at random moments never leaves a damaged file: it always holds the
// generation that was complete before, or the one being written.
TEST(AtomicFile, SurvivesTheWriterBeingKilledAtAnyMoment) {
    TempFolder dir;
    const auto path = dir / "app.dat";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, Generation(0), error)) << error;
    std::mt19937 random(20261223);
    std::uint32_t next = 1;
    long previous = 0;
    int changes = 0;
    for (int round = 0; round < 60; ++round) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            std::string childError;
            for (std::uint32_t n = next;; ++n) {
                if (!AtomicFile::Write(path, Generation(n), childError)) _exit(3);
                const char tick = 1;
                if (write(done[1], &tick, 1) != 1) _exit(4);
            }
        }
        close(done[1]);
        // Let 0-2 writes complete, then kill after a random short while.
        const int wait = static_cast<int>(random() % 3);
        int completed = 0;
        char tick = 0;
        while (completed < wait && read(done[0], &tick, 1) == 1)
            ++completed;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed with " << WEXITSTATUS(status);
        while (read(done[0], &tick, 1) == 1)
            ++completed;
        close(done[0]);

        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(AtomicFile::Read(path, bytes, error)) << error;
        const long now = GenerationOf(bytes);
        ASSERT_NE(now, -1) << "damaged file after round " << round;
        // Complete writes are kept; at most the one in flight may also have landed.
        const long lastComplete = completed == 0 ? previous : static_cast<long>(next) + completed - 1;
        const long inFlight = static_cast<long>(next) + completed;
        EXPECT_TRUE(now == lastComplete || now == inFlight)
            << "round " << round << ": generation " << now << ", last complete " << lastComplete;
        changes += now != previous;
        previous = now;
        next = static_cast<std::uint32_t>(now + 1);
    }
    EXPECT_GT(changes, 10);
}
