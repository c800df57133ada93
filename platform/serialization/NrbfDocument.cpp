/*
 * Builds, reads and tears down the object graph. Values, objects, arrays and kept item types share
 * one arena, and the numbered lists give each object and array its position. NewObject and
 * NewArray go through MakeObject and MakeArray, which take storage, construct the item and then
 * count it; after that, primitive values get a typed zero. The typed reads share one helper that
 * turns a failed conversion into a status. The arena frees memory without running destructors, so
 * Clear has to destroy everything in it before releasing the blocks.
 */
#include "serialization/NrbfDocument.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Engine::Nrbf {

ClassObject::ClassObject(LayoutPtr layout, std::span<Value> storage, std::size_t index, DocumentKey)
    : layout_(std::move(layout)), values_(storage), index_(index) {}

const Value* ClassObject::Find(std::string_view member) const {
    const int index = layout_->IndexOf(member);
    return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

bool ClassObject::Set(std::string_view member, Value value) {
    const int index = layout_->IndexOf(member);
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    // The layout's member order is also the order of values_, so one index serves both the
    // declared type and the value.
    if (!value.Fits(layout_->Members()[i].type)) return false;
    values_[i] = std::move(value);
    return true;
}

namespace {
// convert returns an optional: an empty one means WrongType, and an absent member leaves the
// result as default-constructed.
template <class T, class F> Lookup<T> Get(const ClassObject& object, std::string_view member, F&& convert) {
    Lookup<T> result;
    const Value* value = object.Find(member);
    if (value == nullptr) return result;
    if (auto converted = convert(*value)) {
        result.status = LookupStatus::Ok;
        result.value = *converted;
    } else {
        result.status = LookupStatus::WrongType;
    }
    return result;
}
} // namespace

Lookup<bool> ClassObject::GetBool(std::string_view member) const {
    return Get<bool>(*this, member, [](const Value& v) { return v.AsBool(); });
}

Lookup<std::int32_t> ClassObject::GetInt32(std::string_view member) const {
    return Get<std::int32_t>(*this, member, [](const Value& v) { return v.AsInt32(); });
}

Lookup<std::int64_t> ClassObject::GetInt64(std::string_view member) const {
    return Get<std::int64_t>(*this, member, [](const Value& v) { return v.AsInt64(); });
}

Lookup<float> ClassObject::GetSingle(std::string_view member) const {
    return Get<float>(*this, member, [](const Value& v) { return v.AsSingle(); });
}

Lookup<double> ClassObject::GetDouble(std::string_view member) const {
    return Get<double>(*this, member, [](const Value& v) { return v.AsDouble(); });
}

Lookup<const std::string*> ClassObject::GetString(std::string_view member) const {
    return Get<const std::string*>(*this, member, [](const Value& v) -> std::optional<const std::string*> {
        // A null string is a successful read: the optional then holds a null pointer, which is not
        // the same as nullopt.
        if (v.IsNull()) return nullptr;
        if (const std::string* s = v.AsString()) return s;
        return std::nullopt;
    });
}

Lookup<std::int64_t> ClassObject::GetEnum(std::string_view member, std::string_view enumClass) const {
    return Get<std::int64_t>(*this, member, [&](const Value& v) { return v.AsEnum(enumClass); });
}

Lookup<const ClassObject*> ClassObject::GetObject(std::string_view member, std::string_view className) const {
    return Get<const ClassObject*>(*this, member, [&](const Value& v) -> std::optional<const ClassObject*> {
        if (v.IsNull()) return nullptr;
        if (const ClassObject* o = v.AsObject(className)) return o;
        return std::nullopt;
    });
}

Lookup<const Array*> ClassObject::GetArray(std::string_view member, std::string_view itemClass) const {
    return Get<const Array*>(*this, member, [&](const Value& v) -> std::optional<const Array*> {
        if (v.IsNull()) return nullptr;
        const Array* a = v.AsArray();
        // With no itemClass, arrays of primitives and strings pass too; with one they are refused,
        // because HasItemClass wants a class kind.
        if (a == nullptr || (!itemClass.empty() && !a->HasItemClass(itemClass))) return std::nullopt;
        return a;
    });
}

Array::Array(const TypeSpec& itemType, std::span<Value> storage, std::size_t index, DocumentKey)
    : itemType_(&itemType), items_(storage), index_(index) {}

bool Array::HasItemClass(std::string_view className) const {
    return (itemType_->kind == BinaryType::Class || itemType_->kind == BinaryType::SystemClass) &&
           itemType_->className == className;
}

bool Array::Set(std::size_t index, Value value) {
    if (index >= items_.size() || !value.Fits(*itemType_)) return false;
    items_[index] = std::move(value);
    return true;
}

namespace detail {

// size leaves out alignment padding, since the start of a new block already suits every type that
// Allocate accepts.
void* Arena::Grow(std::size_t size) {
    constexpr std::size_t header = sizeof(Block);
    constexpr std::size_t largest = std::size_t{256} << 10;
    if (size > MaxBytes) throw std::bad_array_new_length();
    // Big arrays get a block of their own; the current block keeps serving small items.
    const bool own = size >= nextSize_ / 4;
    // With nextSize_ at 8192, a request of 2048 bytes or more gets a block of just header plus
    // size, while one of 100 bytes opens a shared 8192-byte block and makes the next shared one
    // 16384, up to 256 KiB.
    const std::size_t bytes = own ? header + size : std::max(nextSize_, header + size);
    auto* block = static_cast<Block*>(::operator new(bytes, std::align_val_t(alignof(Block))));
    block->next = blocks_;
    blocks_ = block;
    std::byte* start = reinterpret_cast<std::byte*>(block) + header;
    if (!own) {
        next_ = start + size;
        left_ = bytes - header - size;
        nextSize_ = std::min(nextSize_ * 2, largest);
    }
    return start;
}

void Arena::Release() {
    while (blocks_ != nullptr) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* next = blocks_->next;
        ::operator delete(blocks_, std::align_val_t(alignof(Block)));
        blocks_ = next;
    }
    next_ = nullptr;
    left_ = 0;
    nextSize_ = FirstBlock;
}

} // namespace detail

Document::Document(Document&& other) noexcept
    : arena_(std::move(other.arena_)), objects_(std::move(other.objects_)), arrays_(std::move(other.arrays_)),
      types_(other.types_), root_(other.root_) {
    // The blocks only change owner, so pointers into them stay valid. The source must forget its
    // own, or its destructor would walk types that now belong here.
    other.types_ = nullptr;
    other.root_ = nullptr;
}

Document& Document::operator=(Document&& other) noexcept {
    if (this != &other) {
        // Has to run while the old blocks still exist: the arena's move assignment frees them
        // without destroying the values inside.
        Clear();
        arena_ = std::move(other.arena_);
        objects_ = std::move(other.objects_);
        arrays_ = std::move(other.arrays_);
        types_ = other.types_;
        root_ = other.root_;
        other.types_ = nullptr;
        other.root_ = nullptr;
    }
    return *this;
}

std::span<Value> Document::Allocate(std::size_t count) {
    if (count == 0) return {};
    Value* values = arena_.Allocate<Value>(count);
    std::uninitialized_default_construct_n(values, count);
    return {values, count};
}

const TypeSpec& Document::Keep(TypeSpec type) {
    // Only the newest few are compared: arrays of one type usually come together, and a stream of
    // many distinct types must not cost a search each.
    int looked = 0;
    for (KeptType* kept = types_; kept != nullptr && looked < 4; kept = kept->next, ++looked) {
        // An equal type more than four back is not found and is kept again, so equal types may
        // have different addresses.
        if (kept->type == type) return kept->type;
    }
    KeptType* kept = arena_.Allocate<KeptType>(1);
    new (kept) KeptType{std::move(type), types_};
    types_ = kept;
    return kept->type;
}

ClassObject& Document::MakeObject(LayoutPtr layout) {
    const std::span<Value> storage = Allocate(layout->MemberCount());
    ClassObject* object = objects_.Next(arena_);
    new (object) ClassObject(std::move(layout), storage, objects_.Size(), DocumentKey{});
    // Counted only after construction, so an exception on the way leaves no unbuilt item for Clear
    // to destroy.
    objects_.Added();
    return *object;
}

Array& Document::MakeArray(const TypeSpec& keptType, std::size_t length) {
    const std::span<Value> storage = Allocate(length);
    Array* array = arrays_.Next(arena_);
    new (array) Array(keptType, storage, arrays_.Size(), DocumentKey{});
    arrays_.Added();
    return *array;
}

ClassObject& Document::NewObject(LayoutPtr layout) {
    ClassObject& object = MakeObject(std::move(layout));
    const std::vector<MemberInfo>& members = object.Layout().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Storage starts out null, which does not fit a primitive member; members of other types
        // stay null.
        if (members[i].type.kind == BinaryType::Primitive)
            object.At(i) = Value::Primitive(members[i].type.primitive, 0);
    }
    return object;
}

Array& Document::NewArray(TypeSpec itemType, std::size_t length) {
    // The type is kept first because the array stores a pointer to it, which must not point at the
    // parameter.
    Array& array = MakeArray(Keep(std::move(itemType)), length);
    const TypeSpec& item = array.ItemType();
    if (item.kind == BinaryType::Primitive) {
        for (Value& v : array.Items())
            v = Value::Primitive(item.primitive, 0);
    }
    return array;
}

bool Document::Owns(const ClassObject& object) const {
    // The object's own number picks the one place to compare, so nothing is searched. An object of
    // another document may have the same number, but not the same address.
    return objects_.Holds(&object, object.Index());
}

bool Document::Owns(const Array& array) const {
    return arrays_.Holds(&array, array.Index());
}

void Document::Clear() {
    root_ = nullptr;
    for (std::size_t i = 0; i < objects_.Size(); ++i) {
        // Values go before their objects and arrays, whose spans are the only way to find them.
        // The arena goes last, as everything destroyed here lies in it.
        const std::span<Value> values = objects_[i].Values();
        std::destroy(values.begin(), values.end());
    }
    for (std::size_t i = 0; i < arrays_.Size(); ++i) {
        const std::span<Value> values = arrays_[i].Items();
        std::destroy(values.begin(), values.end());
    }
    objects_.Clear();
    arrays_.Clear();
    for (KeptType* kept = types_; kept != nullptr;) {
        KeptType* next = kept->next;
        kept->~KeptType();
        kept = next;
    }
    types_ = nullptr;
    arena_.Release();
}

} // namespace Engine::Nrbf
