#pragma once
// Whole-file reads and crash-safe replacement: a write goes to "<path>.tmp" in the same folder, is
// flushed to disk, then renamed over path, so a crash at any moment leaves the old or the new file.
// Only regular files are read or replaced: a FIFO, device or folder at the path is refused (a read
// never blocks on one, a write never puts a file in a device node's place).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AtomicFile {
public:
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error);
    // Refuses files larger than maxBytes. Sets missing when the file does not exist, notRegular
    // when something other than a regular file is at the path.
    static bool Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                     std::size_t maxBytes = std::size_t{64} << 20, bool* missing = nullptr,
                     bool* notRegular = nullptr);

    // Moves an unreadable file out of the way before anything is written over its name: renamed
    // (never copied, so it works for any kind of file) to "<path>.damaged-<UTC time>"
    // (20260314T092653Z, a counter added within one second), and only the newest `keep` of those
    // are kept. False with a message when the file cannot be moved.
    static bool KeepAside(const std::filesystem::path& path, std::filesystem::path& kept, std::string& error,
                          std::size_t keep = DamagedKept);
    // The kept files of `path`, oldest first.
    static std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& path);
    static constexpr std::size_t DamagedKept = 5;
    static constexpr std::string_view DamagedMark = ".damaged-";

    // Removes the file at path and its "<path>.tmp": true when nothing is left of either. Only a
    // regular file is removed; anything else at the path is refused with a message.
    static bool Remove(const std::filesystem::path& path, std::string& error);

    // Removes "<path>.tmp", left when a run was killed in the middle of a write; true when there was one.
    static bool RemoveStaleTemporary(const std::filesystem::path& path);
};

} // namespace Engine
