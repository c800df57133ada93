/*
 * Reads whole files into a string or byte vector up to a size cap, and tells what kind of thing a
 * path holds. Both Read overloads forward to the template ReadInto, which clears the output,
 * refuses anything but a regular file, opens and measures it, then reads until its end or the cap.
 * A failed read returns a Status with an error text naming the path, and nothing is shared between
 * calls. Kind and KindName only stat the path, so asking them never opens it.
 */
#include "engine/core/RegularFile.h"

#include <algorithm>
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

// Closes the descriptor on every return path of ReadInto. Copying is deleted because two owners
// would close the same number twice, and the second close could hit a file opened since.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

template <class Bytes>
RegularFile::Status ReadInto(const std::filesystem::path& path, Bytes& out, std::string& error,
                             std::size_t maxBytes) {
    out.clear();
    // Special files are refused before they are opened (opening some devices has effects), and
    // again after, in case the path changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "not a regular file: " + path.string();
        return RegularFile::Status::NotRegular;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. O_NOCTTY:
    // a terminal device must not become the controlling terminal.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, since building the message may change errno and the value is needed again
        // for the Missing check.
        const int err = errno;
        error = Describe("cannot open", path, err);
        return err == ENOENT ? RegularFile::Status::Missing : RegularFile::Status::Failed;
    }
    if (::fstat(fd.get(), &info) != 0) {
        error = Describe("cannot read", path, errno);
        return RegularFile::Status::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file: " + path.string();
        return RegularFile::Status::NotRegular;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = "file too large: " + path.string();
        return RegularFile::Status::TooLarge;
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // Read to the end even if the file grew or shrank since fstat, within the cap.
    for (;;) {
        // The spare room lets a read return 0, the sign of the end. A 10-byte file under a cap of
        // 100 fills its 10 bytes, grows to 100, reads 0 and is cut back to 10. A file measured as
        // empty grows here first, as a zero-length read would look like the end.
        if (done == out.size()) {
            if (out.size() >= maxBytes) break;
            out.resize(std::min(maxBytes, out.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            out.clear();
            return RegularFile::Status::Failed;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    error.clear();
    return RegularFile::Status::Ok;
}

} // namespace

RegularFile::Status RegularFile::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                                      std::string& error, std::size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

RegularFile::Status RegularFile::Read(const std::filesystem::path& path, std::string& out, std::string& error,
                                      std::size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

RegularFile::Status RegularFile::Kind(const std::filesystem::path& path) {
    struct stat info {};
    // A dangling link gives ENOENT and so counts as Missing.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? Status::Missing : Status::Failed;
    return S_ISREG(info.st_mode) ? Status::Ok : Status::NotRegular;
}

std::string RegularFile::KindName(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "missing file";
    if (S_ISREG(info.st_mode)) return "file";
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISFIFO(info.st_mode)) return "FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "device";
    if (S_ISSOCK(info.st_mode)) return "socket";
    return "special file";
}

} // namespace Engine
