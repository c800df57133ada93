#include "serialization/AtomicFile.h"

#include "engine/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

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
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& error) {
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
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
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
    error.clear();
    return true;
}

bool AtomicFile::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                      std::size_t maxBytes, bool* missing, bool* notRegular) {
    const RegularFile::Status status = RegularFile::Read(path, out, error, maxBytes);
    if (missing != nullptr) *missing = status == RegularFile::Status::Missing;
    if (notRegular != nullptr) *notRegular = status == RegularFile::Status::NotRegular;
    return status == RegularFile::Status::Ok;
}

} // namespace Engine
