#pragma once
// GameSaveData straight to its stream and back, without building the generic record graph.
// The classes are known here, so the stream is laid out from fixed byte blocks: the bytes are
// exactly what NrbfWriter (and .NET) write for the same record. Reading takes that very layout
// only; any other stream (older builds, other writers, damage) is for the general reader.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Belmaro {

struct GameSaveData;

namespace GameSaveStream {

// False when the record cannot be written this way (the text is not UTF-8); the general
// writer then reports why.
bool Write(const GameSaveData& record, std::vector<std::uint8_t>& out);
// The record, or nothing when the stream is not in the layout Write produces (with any library
// name); then the general reader decides.
std::optional<GameSaveData> Read(std::span<const std::uint8_t> bytes);

} // namespace GameSaveStream

} // namespace Belmaro
