/*
 * Turns the byte that opens a record into a name for error messages. It is a plain switch that
 * returns string literals, so the result is never null, needs no freeing and stays valid for the
 * whole run.
 */
#include "serialization/NrbfRecords.h"

namespace Engine::Nrbf::record {

const char* RecordName(std::uint8_t type) {
    switch (type) {
    case SerializedStreamHeader:
        return "SerializedStreamHeader";
    case ClassWithId:
        return "ClassWithId";
    case SystemClassWithMembers:
        return "SystemClassWithMembers";
    case ClassWithMembers:
        return "ClassWithMembers";
    case SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case BinaryObjectString:
        return "BinaryObjectString";
    case BinaryArray:
        return "BinaryArray";
    case MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case MemberReference:
        return "MemberReference";
    case ObjectNull:
        return "ObjectNull";
    case MessageEnd:
        return "MessageEnd";
    case BinaryLibrary:
        return "BinaryLibrary";
    case ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case ObjectNullMultiple:
        return "ObjectNullMultiple";
    case ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case ArraySingleObject:
        return "ArraySingleObject";
    case ArraySingleString:
        return "ArraySingleString";
    // 0x15 and 0x16 have no enumerator in Record, so they stand as plain numbers. The switch is on
    // the raw byte, which lets them share it with the enumerators and be named instead of falling
    // to "unknown".
    case 0x15:
        return "BinaryMethodCall";
    case 0x16:
        return "BinaryMethodReturn";
    default:
        return "unknown";
    }
}

} // namespace Engine::Nrbf::record
