#pragma once
// Whole-file reads of the game's own files (saves, settings, configuration). Only regular files are
// read: a FIFO, device or folder in their place is refused without blocking (it is opened
// non-blocking and checked before any read), so a stray special file never hangs the start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

class RegularFile {
public:
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };

    // Reads `path` into `out`; on failure `out` is empty and `error` says what went wrong, naming
    // the path ("not a regular file: <path>", "cannot open <path>: Permission denied").
    static Status Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                       std::size_t maxBytes);
    static Status Read(const std::filesystem::path& path, std::string& out, std::string& error,
                       std::size_t maxBytes);

    // What is at `path` without following a final symbolic link's target kind into a hang:
    // Missing, Ok (a regular file, or a link to one) or NotRegular.
    static Status Kind(const std::filesystem::path& path);
    // "folder", "FIFO", "device", "socket" or "special file": what the path holds, for messages.
    static std::string KindName(const std::filesystem::path& path);
};

} // namespace Engine
