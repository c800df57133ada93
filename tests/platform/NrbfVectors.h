#pragma once
// The MS-NRBF vectors of tests/data/nrbf (files written by .NET's BinaryFormatter, crafted and damaged
// ones, each valid one with the expected values as JSON). NRBF_VECTORS overrides where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace NrbfVectors {

inline std::filesystem::path Folder() {
    if (const char* env = std::getenv("NRBF_VECTORS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(SB_SOURCE_DIR) / "tests" / "data" / "nrbf";
}

inline bool Present() {
    return std::filesystem::exists(Folder() / "full.dat");
}

inline std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stream files (.dat / .time) of a folder that have an expected-value .json beside them.
inline std::vector<std::filesystem::path> WithJson(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto& p = entry.path();
        if ((p.extension() == ".dat" || p.extension() == ".time") &&
            std::filesystem::exists(std::filesystem::path(p).replace_extension(".json"))) {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every vector that .NET reads: written by BinaryFormatter, and the crafted ones.
inline std::vector<std::filesystem::path> Valid() {
    auto files = WithJson(Folder());
    auto crafted = WithJson(Folder() / "crafted");
    files.insert(files.end(), crafted.begin(), crafted.end());
    return files;
}

inline std::filesystem::path JsonOf(const std::filesystem::path& file) {
    return std::filesystem::path(file).replace_extension(".json");
}

} // namespace NrbfVectors

// The vectors are part of the tree: a test that cannot find them fails rather than skips.
#define NRBF_REQUIRE_VECTORS()                                                                               \
    ASSERT_TRUE(NrbfVectors::Present()) << "NRBF vectors not found at " << NrbfVectors::Folder()
