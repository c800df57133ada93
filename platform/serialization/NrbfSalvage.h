#pragma once
// What can still be read of a damaged MS-NRBF stream: the root object's class and, in order, the
// values of its members up to the first byte that does not fit. Only the root's own primitive and
// text members are recovered (the objects it refers to come later in the stream); the save tool
// shows and repairs kept files with it. Bounds-checked like the reader: any bytes are safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Nrbf {

struct SalvagedMember {
    enum class Kind { Bool, Int32, Single, Text, Null, Other };
    std::string name;
    Kind kind = Kind::Other; // Other: a reference or a primitive of another type, not recovered
    bool boolValue = false;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

struct Salvage {
    std::string className;               // empty when not even the root's class record could be read
    std::size_t declaredMembers = 0;     // members the class record names
    std::vector<SalvagedMember> members; // in stream order, as far as they could be read
    std::string stoppedBecause;          // empty when every member of the root was read
    std::size_t stoppedAt = 0;           // byte offset of the first damage found
};

Salvage SalvageRoot(std::span<const std::uint8_t> bytes);

} // namespace Engine::Nrbf
