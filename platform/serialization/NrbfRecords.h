#pragma once
// The record types of an MS-NRBF stream: the byte that opens every record.
#include <cstdint>

namespace Engine::Nrbf::record {

enum Record : std::uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembers = 0x02,
    ClassWithMembers = 0x03,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberPrimitiveTyped = 0x08,
    MemberReference = 0x09,
    ObjectNull = 0x0a,
    MessageEnd = 0x0b,
    BinaryLibrary = 0x0c,
    ObjectNullMultiple256 = 0x0d,
    ObjectNullMultiple = 0x0e,
    ArraySinglePrimitive = 0x0f,
    ArraySingleObject = 0x10,
    ArraySingleString = 0x11,
};

// The record type's name for messages ("unknown" for a byte that names none).
const char* RecordName(std::uint8_t type);

} // namespace Engine::Nrbf::record
