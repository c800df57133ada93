/*
 * Keeps int, float and string settings by key in memory and persists them as one JSON object.
 * Accessors go through Loaded(), which reads the file on first use and again when the data path
 * changes. A real change marks the shared store dirty and makes sure an end-of-frame hook exists;
 * that hook calls Save(), so many changes in one frame share one write.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <variant>

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> values;
    std::filesystem::path loadedFrom; // empty: not read yet
    bool dirty = false;
    int hook = 0;
};

Store& S() {
    static Store s;
    return s;
}

// write may take fewer bytes than asked, so each pass goes on from where the last one stopped. On
// failure errno is left for the caller to report.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Written beside the target, flushed to disk, then renamed over it: a crash leaves either
// the old file or the new one, never a torn one.
bool WriteAtomically(const std::filesystem::path& path, const std::string& data, std::string& error) {
    std::filesystem::path tmp = path;
    // Appended to the file name without a separator, so the temporary sits in the target's
    // directory and rename stays within one file system.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Read before close, which may overwrite errno; a close error is reported only when nothing
    // failed earlier.
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// A missing file gives an empty store silently; an unreadable or malformed one does so with a
// warning.
void ReadFile(const std::filesystem::path& path, std::map<std::string, Value>& out) {
    out.clear();
    std::string text, error;
    // The store is a few values; a FIFO or device in its place is refused without blocking.
    const RegularFile::Status status = RegularFile::Read(path, text, error, std::size_t{16} << 20);
    if (status == RegularFile::Status::Missing) return;
    if (status != RegularFile::Status::Ok) {
        Debug::LogWarning("PlayerPrefs: " + error + "; starting with an empty store");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogWarning("PlayerPrefs: " + path.string() +
                          " is not a JSON object; starting with an empty store");
        return;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            // Unsigned values are compared as uint64_t, since 18446744073709551615 read as int64_t
            // would become -1 and pass. 2147483647 is kept; 2147483648 falls through to the
            // warning.
            if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                       : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<int64_t>() <= std::numeric_limits<int>::max()) {
                out[key] = static_cast<int>(v.get<int64_t>());
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // Narrowing a double beyond float's range is undefined, so 1e39 is dropped while 1e38
            // is kept.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                out[key] = static_cast<float>(d);
                continue;
            }
        } else if (v.is_string()) {
            out[key] = v.get<std::string>();
            continue;
        }
        // Booleans, null, arrays and nested objects end here too. The key stays out of the store,
        // so the next successful save drops it from the file.
        Debug::LogWarning("PlayerPrefs: ignoring the unreadable value of key \"" + key + "\"");
    }
}

Store& Loaded() {
    Store& s = S();
    std::filesystem::path path = PlayerPrefs::FilePath();
    // Save() uses S() and the old loadedFrom, so calling it from here neither recurses nor writes
    // to the new path.
    if (s.loadedFrom != path) {
        // The data folder moved (--data-dir, tests): keep what was changed in the old one.
        if (s.dirty && !s.loadedFrom.empty()) PlayerPrefs::Save();
        ReadFile(path, s.values);
        s.loadedFrom = path;
        s.dirty = false;
    }
    return s;
}

void Changed() {
    Store& s = S();
    s.dirty = true;
    // Registered once, on the first change; the dirty test inside keeps unchanged frames from
    // writing.
    if (!s.hook)
        s.hook = Loop::AddHook(FramePhase::EndOfFrame, [] {
            if (S().dirty) PlayerPrefs::Save();
        });
}

template <class T> T Get(const std::string& key, T defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // Types are not converted: after SetInt(k, 3), GetFloat(k) gives the default.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(const std::string& key, Value value) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    // Variant equality also compares the held type, so int 1 over float 1.0 counts as a change,
    // while setting the same value again causes no write.
    if (it != values.end() && it->second == value) return;
    values[key] = std::move(value);
    Changed();
}

} // namespace

std::filesystem::path PlayerPrefs::FilePath() {
    return Application::persistentDataPath() / FileName;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; such a value would come back as garbage.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PlayerPrefs: ignoring a non-finite value for key \"" + key + "\"");
        return;
    }
    Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key)) Changed();
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    if (s.values.empty()) return;
    s.values.clear();
    Changed();
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (s.loadedFrom.empty() || !s.dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : s.values)
        std::visit([&](auto& x) { doc[entry.first] = x; }, entry.second);
    std::string error;
    // Replacing invalid UTF-8 keeps a bad string from making the whole store unwritable.
    if (!WriteAtomically(s.loadedFrom,
                         doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n", error)) {
        Debug::LogError("PlayerPrefs: cannot write " + s.loadedFrom.string() + ": " + error);
        return false;
    }
    // Reached only on success: after a failed write the store stays dirty, and the end-of-frame
    // hook tries again next frame.
    s.dirty = false;
    Application::PersistentDataWritten();
    return true;
}

void PlayerPrefs::Reload() {
    Store& s = S();
    // With the path empty and dirty off, Loaded() takes the file as unread and skips its save, so
    // unsaved changes are discarded.
    s.loadedFrom.clear();
    s.dirty = false;
    Loaded();
}

} // namespace Engine
