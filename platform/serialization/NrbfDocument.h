#pragma once
// A serialised object graph: the Document owns every object and array, values refer to them.
// Sharing (one object referenced from several places) is kept; the reader never yields cycles.
#include "serialization/NrbfValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

class Document;

namespace detail {
// Append-only storage whose elements never move (values refer to them by address) and which moves
// without allocating.
template <class T> class StableList {
public:
    StableList() = default;
    StableList(StableList&& other) noexcept { Take(other); }
    StableList& operator=(StableList&& other) noexcept {
        if (this != &other) {
            Clear();
            Take(other);
        }
        return *this;
    }
    StableList(const StableList&) = delete;
    StableList& operator=(const StableList&) = delete;
    ~StableList() { Clear(); }

    template <class... Args> T& Emplace(Args&&... args) {
        if (free_ == 0) {
            if (chunks_.empty()) {
                items_.reserve(16);
                chunks_.reserve(8);
            }
            const std::size_t count = chunks_.empty() ? 8 : std::min<std::size_t>(items_.size(), 1024);
            chunks_.push_back(
                static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T)))));
            next_ = chunks_.back();
            free_ = count;
        }
        T* item = new (next_) T(std::forward<Args>(args)...);
        items_.push_back(item);
        ++next_;
        --free_;
        return *item;
    }

    std::size_t Size() const { return items_.size(); }
    T& operator[](std::size_t i) { return *items_[i]; }
    const T& operator[](std::size_t i) const { return *items_[i]; }

    void Clear() {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            (*it)->~T();
        items_.clear();
        for (T* chunk : chunks_)
            ::operator delete(chunk, std::align_val_t(alignof(T)));
        chunks_.clear();
        next_ = nullptr;
        free_ = 0;
    }

private:
    void Take(StableList& other) {
        items_ = std::move(other.items_);
        chunks_ = std::move(other.chunks_);
        next_ = other.next_;
        free_ = other.free_;
        other.items_.clear();
        other.chunks_.clear();
        other.next_ = nullptr;
        other.free_ = 0;
    }

    std::vector<T*> items_;
    std::vector<T*> chunks_;
    T* next_ = nullptr;
    std::size_t free_ = 0;
};
} // namespace detail

// Only a Document makes objects and arrays (their values live in its storage).
class DocumentKey {
    friend class Document;
    DocumentKey() = default;
};

// An object of a class: the layout plus one value per member, in the layout's member order.
class ClassObject {
public:
    // Made by Document::NewObject; members start as ZeroValue of their declared type.
    ClassObject(LayoutPtr layout, std::span<Value> storage, std::size_t index, DocumentKey);

    const ClassLayout& Layout() const { return *layout_; }
    const LayoutPtr& SharedLayout() const { return layout_; }
    const std::string& ClassName() const { return layout_->Name(); }
    std::size_t MemberCount() const { return values_.size(); }
    std::span<Value> Values() { return values_; }
    std::span<const Value> Values() const { return values_; }
    const Value& At(std::size_t index) const { return values_[index]; }
    Value& At(std::size_t index) { return values_[index]; }

    // nullptr when the class has no such member.
    const Value* Find(std::string_view member) const;
    // Stores value in the member; false (nothing changed) when there is no such member or the value
    // does not fit the member's declared type.
    bool Set(std::string_view member, Value value);

    // Typed reads for mapping records: Missing when the class has no such member, WrongType when the
    // value is of another type. Pointers are nullptr for a null string / object / array.
    Lookup<bool> GetBool(std::string_view member) const;
    Lookup<std::int32_t> GetInt32(std::string_view member) const;
    Lookup<std::int64_t> GetInt64(std::string_view member) const;
    Lookup<float> GetSingle(std::string_view member) const;
    Lookup<double> GetDouble(std::string_view member) const;
    Lookup<const std::string*> GetString(std::string_view member) const;
    // An enum value (of that enum class, when given); its number.
    Lookup<std::int64_t> GetEnum(std::string_view member, std::string_view enumClass = {}) const;
    // An object of that class (any class when empty), or null.
    Lookup<const ClassObject*> GetObject(std::string_view member, std::string_view className = {}) const;
    // An array whose items are declared as that class (any item type when empty), or null.
    Lookup<const Array*> GetArray(std::string_view member, std::string_view itemClass = {}) const;

    // Position in the owning Document (used by the writer).
    std::size_t Index() const { return index_; }

private:
    LayoutPtr layout_;
    std::span<Value> values_;
    std::size_t index_ = 0;
};

// A one-dimensional, zero-based array.
class Array {
public:
    // Made by Document::NewArray; items start as ZeroValue of the item type.
    Array(TypeSpec itemType, std::span<Value> storage, std::size_t index, DocumentKey);

    const TypeSpec& ItemType() const { return itemType_; }
    // Whether the items are declared as a class of that name (Class or SystemClass).
    bool HasItemClass(std::string_view className) const;
    std::size_t Size() const { return items_.size(); }
    std::span<const Value> Items() const { return items_; }
    std::span<Value> Items() { return items_; }
    const Value& At(std::size_t index) const { return items_[index]; }
    Value& At(std::size_t index) { return items_[index]; }
    // false (nothing changed) when index is out of range or value does not fit the item type.
    bool Set(std::size_t index, Value value);

    std::size_t Index() const { return index_; }

private:
    TypeSpec itemType_;
    std::span<Value> items_;
    std::size_t index_ = 0;
};

class Document {
public:
    Document() = default;
    Document(Document&& other) noexcept;
    Document& operator=(Document&& other) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The returned references stay valid for the Document's life, also across moves.
    ClassObject& NewObject(LayoutPtr layout);
    Array& NewArray(TypeSpec itemType, std::size_t length = 0);

    void SetRoot(const ClassObject& root) { root_ = &root; }
    const ClassObject* Root() const { return root_; }

    std::size_t ObjectCount() const { return objects_.Size(); }
    std::size_t ArrayCount() const { return arrays_.Size(); }
    const ClassObject& ObjectAt(std::size_t index) const { return objects_[index]; }
    const Array& ArrayAt(std::size_t index) const { return arrays_[index]; }
    // Whether the object / array is one of this Document's.
    bool Owns(const ClassObject& object) const;
    bool Owns(const Array& array) const;

    void Clear();

private:
    std::span<Value> Allocate(std::size_t count);

    detail::StableList<ClassObject> objects_;
    detail::StableList<Array> arrays_;
    // Values of all objects and arrays, in blocks that never move.
    std::vector<std::unique_ptr<Value[]>> blocks_;
    Value* free_ = nullptr;
    std::size_t freeCount_ = 0;
    std::size_t nextBlock_ = 128;
    const ClassObject* root_ = nullptr;
};

} // namespace Engine::Nrbf
