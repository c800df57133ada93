/*
 * Typed access to a Value, a tagged union in which kind_ decides which of the other fields count.
 * Numbers live as raw bits in bits_, a string or an enum's layout behind the untyped shared_, and
 * objects and arrays behind target_. The As functions never convert: a value of another type gives
 * nullopt or null. Fits checks a value against a declared type, and operator== compares two
 * values.
 */
#include "serialization/NrbfValue.h"

#include "serialization/NrbfDocument.h"

#include <bit>
#include <limits>
#include <utility>

namespace Engine::Nrbf {

Value Value::String(std::string text) {
    Value v;
    v.kind_ = Kind::String;
    v.shared_ = std::make_shared<const std::string>(std::move(text));
    return v;
}

std::optional<bool> Value::AsBool() const {
    if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Boolean) return std::nullopt;
    return bits_ != 0;
}

std::optional<std::int32_t> Value::AsInt32() const {
    if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Int32) return std::nullopt;
    // Only the low 32 bits count, so 0xffffffff reads as -1 whatever the upper half of bits_
    // holds.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
}

std::optional<std::int64_t> Value::AsInt64() const {
    if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Int64) return std::nullopt;
    return static_cast<std::int64_t>(bits_);
}

std::optional<float> Value::AsSingle() const {
    if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Single) return std::nullopt;
    // bit_cast needs both types to be the same size, hence the narrowing to 32 bits first.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}

std::optional<double> Value::AsDouble() const {
    if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Double) return std::nullopt;
    return std::bit_cast<double>(bits_);
}

LayoutPtr Value::EnumLayout() const {
    // The returned pointer shares ownership, so the layout stays alive after the Value is gone.
    return kind_ == Kind::Enum ? std::static_pointer_cast<const ClassLayout>(shared_) : nullptr;
}

namespace {
// The cast is unchecked: call it only when kind_ is Enum, since for a string shared_ points to a
// std::string.
const ClassLayout& LayoutOf(const std::shared_ptr<const void>& shared) {
    return *static_cast<const ClassLayout*>(shared.get());
}
} // namespace

std::optional<std::int64_t> Value::AsEnum(std::string_view enumClass) const {
    if (kind_ != Kind::Enum) return std::nullopt;
    // An empty enumClass accepts an enum of any class.
    if (!enumClass.empty() && LayoutOf(shared_).Name() != enumClass) return std::nullopt;
    return static_cast<std::int64_t>(bits_);
}

const ClassObject* Value::AsObject(std::string_view className) const {
    const ClassObject* object = AsObject();
    if (object == nullptr || (!className.empty() && object->ClassName() != className)) return nullptr;
    return object;
}

bool Value::Fits(const TypeSpec& type) const {
    switch (type.kind) {
    case BinaryType::Primitive:
        return kind_ == Kind::Primitive && primitive_ == type.primitive;
    case BinaryType::String:
        return kind_ == Kind::Null || kind_ == Kind::String;
    case BinaryType::Object:
        return true;
    case BinaryType::SystemClass:
    case BinaryType::Class: {
        if (kind_ == Kind::Null) return true;
        const std::string_view name = type.className;
        // "FighterInfo[]" asks for an array whose item class is "FighterInfo". Only the last pair
        // of brackets is cut, so "A[][]" asks for items of class "A[]".
        if (name.size() > 2 && name.ends_with("[]")) {
            const Nrbf::Array* array = AsArray();
            return array != nullptr && array->HasItemClass(name.substr(0, name.size() - 2));
        }
        // Enums and objects are matched by class name alone; type.library is not compared.
        if (kind_ == Kind::Enum) return LayoutOf(shared_).Name() == name;
        return AsObject(name) != nullptr;
    }
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: {
        if (kind_ == Kind::Null) return true;
        const Nrbf::Array* array = AsArray();
        if (array == nullptr) return false;
        const TypeSpec& item = array->ItemType();
        // The item type must match exactly: an array of strings does not fit ObjectArray, although
        // a single string fits Object.
        if (type.kind == BinaryType::ObjectArray) return item.kind == BinaryType::Object;
        if (type.kind == BinaryType::StringArray) return item.kind == BinaryType::String;
        return item.kind == BinaryType::Primitive && item.primitive == type.primitive;
    }
    }
    return false;
}

bool Value::operator==(const Value& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null:
        return true;
    case Kind::Primitive:
        // Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN equals one with the same
        // bits.
        return primitive_ == other.primitive_ && bits_ == other.bits_;
    case Kind::String:
        return *AsString() == *other.AsString();
    case Kind::Enum:
        // Sharing one layout settles it quickly; otherwise the two layouts are compared by
        // content.
        return bits_ == other.bits_ &&
               (shared_ == other.shared_ || LayoutOf(shared_) == LayoutOf(other.shared_));
    case Kind::Object:
    case Kind::Array:
        // Identity, not content: two separate objects with equal members are not equal.
        return target_ == other.target_;
    }
    return false;
}

} // namespace Engine::Nrbf
