#pragma once
// Value::Fits with a memory of class checks that passed: reading or writing a save meets the same
// declared type with the same layouts again and again, and the check compares class names.
#include "serialization/NrbfDocument.h"

#include <array>
#include <cstdint>

namespace Engine::Nrbf {

class FitCache {
public:
    bool Fits(const Value& value, const TypeSpec& type) {
        if (type.kind == BinaryType::Primitive) {
            return value.GetKind() == Value::Kind::Primitive && value.GetPrimitiveType() == type.primitive;
        }
        const void* key = nullptr;
        if (type.kind == BinaryType::Class || type.kind == BinaryType::SystemClass) {
            switch (value.GetKind()) {
            case Value::Kind::Object:
                key = &value.AsObject()->Layout();
                break;
            case Value::Kind::Enum:
                key = value.EnumClass();
                break;
            case Value::Kind::Array:
                key = &value.AsArray()->ItemType();
                break;
            default:
                break;
            }
        }
        if (key == nullptr) return value.Fits(type);
        const std::size_t slot = (reinterpret_cast<std::uintptr_t>(&type) >> 4) % entries_.size();
        Entry& entry = entries_[slot];
        const auto bit = static_cast<std::uint16_t>(1u << slot);
        if ((set_ & bit) != 0 && entry.type == &type && entry.key == key) return true;
        if (!value.Fits(type)) return false;
        entry = {&type, key};
        set_ |= bit;
        return true;
    }

private:
    struct Entry {
        const TypeSpec* type;
        const void* key;
    };
    // Only the entries marked in set_ are filled in: a cache made for every read and write is not
    // cleared first.
    std::array<Entry, 16> entries_;
    std::uint16_t set_ = 0;
};

} // namespace Engine::Nrbf
