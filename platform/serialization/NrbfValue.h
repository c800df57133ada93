#pragma once
// One value of a serialised object graph: null, a primitive, a string, an enum value, or a reference
// to an object or array owned by the same Document.
#include "serialization/NrbfTypes.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Nrbf {

class ClassObject;
class Array;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, String, Enum, Object, Array };

    Value() = default; // null

    static Value Null() { return {}; }
    // A primitive from its raw little-endian bits (zero-extended); bit patterns are kept exactly.
    static Value Primitive(PrimitiveType type, std::uint64_t bits) {
        Value v;
        v.kind_ = Kind::Primitive;
        v.primitive_ = type;
        const std::size_t size = PrimitiveSize(type);
        v.bits_ = size >= 8 || size == 0 ? bits : bits & ((std::uint64_t{1} << (size * 8)) - 1);
        if (type == PrimitiveType::Boolean) v.bits_ = v.bits_ != 0 ? 1 : 0;
        return v;
    }
    static Value Bool(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(std::int32_t v) {
        return Primitive(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
    }
    static Value Int64(std::int64_t v) {
        return Primitive(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
    }
    static Value Single(float v) { return Primitive(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)); }
    static Value Double(double v) {
        return Primitive(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
    }
    static Value String(std::string text);
    // An enum value of the class described by layout (see ClassLayout::MakeEnum).
    static Value Enum(LayoutPtr layout, std::int64_t value) {
        Value v;
        v.kind_ = Kind::Enum;
        v.bits_ = static_cast<std::uint64_t>(value);
        v.shared_ = std::move(layout);
        return v;
    }
    // References to an object or array of the same Document; the target must outlive the value.
    static Value Ref(const ClassObject& object) {
        Value v;
        v.kind_ = Kind::Object;
        v.target_ = &object;
        return v;
    }
    static Value Ref(const Nrbf::Array& array) {
        Value v;
        v.kind_ = Kind::Array;
        v.target_ = &array;
        return v;
    }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }

    // Primitives: the declared type and raw bits.
    PrimitiveType GetPrimitiveType() const { return primitive_; }
    std::uint64_t Bits() const { return kind_ == Kind::Primitive || kind_ == Kind::Enum ? bits_ : 0; }

    // Each accessor answers only for exactly its own type (no conversions).
    std::optional<bool> AsBool() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::int64_t> AsInt64() const;
    std::optional<float> AsSingle() const;
    std::optional<double> AsDouble() const;
    // nullptr unless the value is a string.
    const std::string* AsString() const {
        return kind_ == Kind::String ? static_cast<const std::string*>(shared_.get()) : nullptr;
    }
    // The number of an enum value; with enumClass, only of that class.
    std::optional<std::int64_t> AsEnum(std::string_view enumClass = {}) const;
    // The enum's class (Kind::Enum only, else null); EnumClass only looks, without sharing ownership.
    LayoutPtr EnumLayout() const;
    const ClassLayout* EnumClass() const {
        return kind_ == Kind::Enum ? static_cast<const ClassLayout*>(shared_.get()) : nullptr;
    }
    // nullptr unless the value refers to an object (of that class).
    const ClassObject* AsObject() const {
        return kind_ == Kind::Object ? static_cast<const ClassObject*>(target_) : nullptr;
    }
    const ClassObject* AsObject(std::string_view className) const;
    // nullptr unless the value refers to an array.
    const Nrbf::Array* AsArray() const {
        return kind_ == Kind::Array ? static_cast<const Nrbf::Array*>(target_) : nullptr;
    }

    // Whether this value may be stored where `type` is declared: the rules .NET's reader relies on
    // (a "FighterInfo[]" member holds null or an array of FighterInfo items, and so on).
    bool Fits(const TypeSpec& type) const;

    // Same kind and contents; references compare by target identity.
    bool operator==(const Value& other) const;

private:
    Kind kind_ = Kind::Null;
    PrimitiveType primitive_ = PrimitiveType::Int32;
    union {
        std::uint64_t bits_ = 0; // primitive bits or enum value
        const void* target_;     // object or array
    };
    std::shared_ptr<const void> shared_; // the text of a string, the layout of an enum
};

enum class LookupStatus : std::uint8_t { Ok, Missing, WrongType };

// A member read by name with a type check; ValueOr gives the caller's default when the member is
// missing or of another type.
template <class T> struct Lookup {
    LookupStatus status = LookupStatus::Missing;
    T value{};

    bool Ok() const { return status == LookupStatus::Ok; }
    T ValueOr(T fallback) const { return Ok() ? value : fallback; }
};

} // namespace Engine::Nrbf
