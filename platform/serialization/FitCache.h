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
        Entry& entry = entries_[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % entries_.size()];
        if (entry.type == &type && entry.key == key) return true;
        if (!value.Fits(type)) return false;
        entry = {&type, key};
        return true;
    }

private:
    struct Entry {
        const TypeSpec* type = nullptr;
        const void* key = nullptr;
    };
    std::array<Entry, 16> entries_{};
};

} // namespace Engine::Nrbf
