/*
 * Replaces, reads, sets aside and removes whole files through POSIX calls, reporting failures as a
 * bool and a message. A write builds a complete temporary file next to the target, flushes it and
 * renames it into place, so the target's name never refers to half-written data. A damaged file is
 * renamed to a time-stamped name instead, after which the oldest such files are trimmed. Both of
 * these flush the folder and then notify Application that persistent data changed.
 */
#include "serialization/AtomicFile.h"

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// A single write may take only part of the data, so the loop moves on by what was accepted: 10
// bytes with 4 taken leaves 6 to send. A signal that interrupts the call is no failure, and the
// same bytes are tried again.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder. Failure is
    // not reported, as the rename has already happened.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& error) {
    // Checked first because rename would replace a FIFO or device node at the path without
    // complaint.
    if (RegularFile::Kind(path) == RegularFile::Status::NotRegular) {
        error = "not a regular file: " + path.string();
        return false;
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Whatever a killed run left at the temporary name goes first; the new file is made afresh, so a
    // FIFO or link placed there is never written through.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot create", temp, errno);
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        // The message is built before close and unlink, since either may overwrite errno.
        error = Describe("cannot write", temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot write", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    Application::PersistentDataWritten();
    error.clear();
    return true;
}

bool AtomicFile::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                      std::size_t maxBytes, bool* missing, bool* notRegular) {
    const RegularFile::Status status = RegularFile::Read(path, out, error, maxBytes);
    // Both flags are set on every call, success included, so the caller need not preset them.
    if (missing != nullptr) *missing = status == RegularFile::Status::Missing;
    if (notRegular != nullptr) *notRegular = status == RegularFile::Status::NotRegular;
    return status == RegularFile::Status::Ok;
}

std::vector<std::filesystem::path> AtomicFile::KeptAside(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> kept;
    const std::string prefix = path.filename().string() + std::string(DamagedMark);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must go on past the mark, so "save.dat.damaged-" alone does not count. Entries
        // are rebuilt on path's own parent, so a bare name gives bare names without "./".
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            kept.push_back(path.parent_path() / name);
    }
    // The time stamps (and the counters, two digits) sort as text.
    std::sort(kept.begin(), kept.end());
    return kept;
}

bool AtomicFile::KeepAside(const std::filesystem::path& path, std::filesystem::path& kept, std::string& error,
                           std::size_t keep) {
    const Engine::DateTime clock = Engine::DateTime::UtcNow(); // the engine's clock: a replay repeats it
    // Ticks since the Unix epoch, cut to whole seconds, so all moves within one second share a
    // stamp and need the counter.
    const std::time_t now = static_cast<std::time_t>((clock.ticks - Engine::DateTime::UnixEpochTicks) /
                                                     Engine::TimeSpan::TicksPerSecond);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.string() + std::string(DamagedMark) + stamp;
    const auto name = [&base](int n) {
        char counter[8] = "";
        if (n > 1) std::snprintf(counter, sizeof counter, "-%02d", n);
        return base + counter;
    };
    // After the last one of this second, so the names keep sorting in the order they were made even
    // when older ones have been removed.
    int next = 1;
    // The scan runs through all 99 names instead of stopping at the first gap: with the plain name
    // and "-03" present, next becomes 4 and the file gets "-04". It also keeps rename from
    // silently overwriting an earlier kept file. lstat counts a dangling link as taken.
    for (int n = 1; n < 100; ++n) {
        struct stat info {};
        if (::lstat(name(n).c_str(), &info) == 0) next = n + 1;
    }
    if (next >= 100) {
        error = "cannot move " + path.string() + ": too many kept files this second";
        kept.clear();
        return false;
    }
    kept = name(next);
    if (::rename(path.c_str(), kept.c_str()) != 0) {
        error = Describe("cannot move", path, errno);
        kept.clear();
        return false;
    }
    SyncFolder(path.parent_path());
    std::vector<std::filesystem::path> all = KeptAside(path);
    // With 7 kept files and keep at 5, only indexes 0 and 1, the oldest, are removed. Adding keep
    // to i, rather than subtracting it from the size, avoids unsigned wrap-around when there are
    // fewer files than keep.
    for (std::size_t i = 0; i + keep < all.size(); ++i) {
        // A file that cannot be deleted is passed over, because the move itself has already
        // succeeded.
        std::error_code ec;
        std::filesystem::remove(all[i], ec);
    }
    Application::PersistentDataWritten();
    error.clear();
    return true;
}

bool AtomicFile::Remove(const std::filesystem::path& path, std::string& error) {
    RemoveStaleTemporary(path);
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link is refused below rather than judged by
    // its target.
    if (::lstat(path.c_str(), &st) != 0) {
        // A file that is already gone counts as removed, so calling this twice is no error.
        if (errno == ENOENT) return true;
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + " is not a regular file; left in place";
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The suffix must stay the same as the one Write appends. False covers both no such file and a
// failed unlink.
bool AtomicFile::RemoveStaleTemporary(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return ::unlink(temp.c_str()) == 0;
}

} // namespace Engine
