#pragma once
// Bounds-checked reader of MS-NRBF streams. Any malformed input (truncated, oversized counts,
// dangling or cyclic references, wrong record types, values that do not fit their declared types)
// gives an error, never a crash; counts are checked against the bytes left and fixed caps before
// anything is allocated.
#include "serialization/LayoutCache.h"
#include "serialization/NrbfDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Nrbf {

struct ReadOptions {
    // When set, the root must be an object of this class.
    std::string_view expectedRootClass;
    // Items of one array, and of all arrays together (null runs let a few bytes declare millions).
    std::size_t maxArrayLength = std::size_t{1} << 20;
    std::size_t maxTotalItems = std::size_t{1} << 21;
    // Values of the graph unfolded as a tree, shared objects counted at every use: bounds what a
    // consumer that copies the graph into its own records has to build.
    std::size_t maxExpandedValues = std::size_t{1} << 22;
    // Nesting of objects and arrays below the root.
    std::size_t maxDepth = 64;
    // Text of all strings together, a string referenced n times counted n times.
    std::size_t maxTextBytes = std::size_t{64} << 20;
    // Optional: reuse class metadata decoded by earlier reads (see LayoutCache).
    LayoutCache* layoutCache = nullptr;
};

struct ReadResult {
    Document document;      // empty (no root) on failure
    std::string error;      // empty on success
    std::size_t offset = 0; // byte offset where the failure was found

    bool Ok() const { return error.empty(); }
};

class NrbfReader {
public:
    static ReadResult Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});
};

} // namespace Engine::Nrbf
