#include "serialization/NrbfDocument.h"

#include <algorithm>
#include <utility>

namespace Engine::Nrbf {

ClassObject::ClassObject(LayoutPtr layout, std::span<Value> storage, std::size_t index, DocumentKey)
    : layout_(std::move(layout)), values_(storage), index_(index) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const TypeSpec& type = layout_->Members()[i].type;
        if (type.kind == BinaryType::Primitive) values_[i] = Value::Primitive(type.primitive, 0);
    }
}

const Value* ClassObject::Find(std::string_view member) const {
    const int index = layout_->IndexOf(member);
    return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

bool ClassObject::Set(std::string_view member, Value value) {
    const int index = layout_->IndexOf(member);
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    if (!value.Fits(layout_->Members()[i].type)) return false;
    values_[i] = std::move(value);
    return true;
}

namespace {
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
        if (a == nullptr || (!itemClass.empty() && !a->HasItemClass(itemClass))) return std::nullopt;
        return a;
    });
}

Array::Array(TypeSpec itemType, std::span<Value> storage, std::size_t index, DocumentKey)
    : itemType_(std::move(itemType)), items_(storage), index_(index) {
    if (itemType_.kind == BinaryType::Primitive) {
        for (Value& item : items_)
            item = Value::Primitive(itemType_.primitive, 0);
    }
}

bool Array::HasItemClass(std::string_view className) const {
    return (itemType_.kind == BinaryType::Class || itemType_.kind == BinaryType::SystemClass) &&
           itemType_.className == className;
}

bool Array::Set(std::size_t index, Value value) {
    if (index >= items_.size() || !value.Fits(itemType_)) return false;
    items_[index] = std::move(value);
    return true;
}

Document::Document(Document&& other) noexcept
    : objects_(std::move(other.objects_)), arrays_(std::move(other.arrays_)),
      blocks_(std::move(other.blocks_)), free_(other.free_), freeCount_(other.freeCount_),
      nextBlock_(other.nextBlock_), root_(other.root_) {
    other.Clear();
}

Document& Document::operator=(Document&& other) noexcept {
    if (this != &other) {
        Clear();
        objects_ = std::move(other.objects_);
        arrays_ = std::move(other.arrays_);
        blocks_ = std::move(other.blocks_);
        free_ = other.free_;
        freeCount_ = other.freeCount_;
        nextBlock_ = other.nextBlock_;
        root_ = other.root_;
        other.Clear();
    }
    return *this;
}

std::span<Value> Document::Allocate(std::size_t count) {
    if (count == 0) return {};
    if (count > freeCount_) {
        if (count >= 256) { // big arrays get a block of their own
            blocks_.push_back(std::make_unique<Value[]>(count));
            return {blocks_.back().get(), count};
        }
        const std::size_t size = std::max(nextBlock_, count);
        nextBlock_ = std::min<std::size_t>(nextBlock_ * 2, 4096);
        blocks_.push_back(std::make_unique<Value[]>(size));
        free_ = blocks_.back().get();
        freeCount_ = size;
    }
    std::span<Value> out(free_, count);
    free_ += count;
    freeCount_ -= count;
    return out;
}

ClassObject& Document::NewObject(LayoutPtr layout) {
    const std::span<Value> storage = Allocate(layout->MemberCount());
    return objects_.Emplace(std::move(layout), storage, objects_.Size(), DocumentKey{});
}

Array& Document::NewArray(TypeSpec itemType, std::size_t length) {
    return arrays_.Emplace(std::move(itemType), Allocate(length), arrays_.Size(), DocumentKey{});
}

bool Document::Owns(const ClassObject& object) const {
    return object.Index() < objects_.Size() && &objects_[object.Index()] == &object;
}

bool Document::Owns(const Array& array) const {
    return array.Index() < arrays_.Size() && &arrays_[array.Index()] == &array;
}

void Document::Clear() {
    root_ = nullptr;
    objects_.Clear();
    arrays_.Clear();
    blocks_.clear();
    free_ = nullptr;
    freeCount_ = 0;
    nextBlock_ = 128;
}

} // namespace Engine::Nrbf
