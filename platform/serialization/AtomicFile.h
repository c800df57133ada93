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
};

} // namespace Engine
