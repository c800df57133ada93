#pragma once
// A serialised object graph: the Document owns every object and array, values refer to them.
// Sharing (one object referenced from several places) is kept; the reader never yields cycles.
#include "serialization/NrbfValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>

namespace Engine::Nrbf {

class Document;

namespace detail {
// Bump allocation in blocks that never move and are all freed together: reading a save builds its
// whole document in one or two blocks instead of an allocation per object. Moves without
// allocating.
class Arena {
public:
    Arena() = default;
    Arena(Arena&& other) noexcept { Take(other); }
    Arena& operator=(Arena&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { Release(); }

    // Uninitialised room for count Ts; the caller constructs and destroys them.
    template <class T> T* Allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count > MaxBytes / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t size = count * sizeof(T);
        const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (alignof(T) - 1);
        if (size + pad <= left_) {
            std::byte* p = next_ + pad;
            next_ = p + size;
            left_ -= size + pad;
            return reinterpret_cast<T*>(p);
        }
        return static_cast<T*>(Grow(size));
    }

    void Release();

private:
    // Far beyond any save; 1 GiB where size_t has 32 bits (the browser), so sums cannot wrap.
    static constexpr std::size_t MaxBytes = std::size_t{1} << (sizeof(std::size_t) >= 8 ? 40 : 30);

    void* Grow(std::size_t size);
    void Take(Arena& other) {
        blocks_ = other.blocks_;
        next_ = other.next_;
        left_ = other.left_;
        nextSize_ = other.nextSize_;
        other.blocks_ = nullptr;
        other.next_ = nullptr;
        other.left_ = 0;
        other.nextSize_ = FirstBlock;
    }

    struct alignas(std::max_align_t) Block {
        Block* next;
    };
    static constexpr std::size_t FirstBlock = 8192;

    Block* blocks_ = nullptr;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextSize_ = FirstBlock;
};

// Items numbered 0, 1, 2, ... in arena segments of 8, 16, 32, ... items: they never move, and
// finding one by number needs no index of pointers.
template <class T> class Numbered {
public:
    Numbered() = default;
    Numbered(Numbered&& other) noexcept { Take(other); }
    Numbered& operator=(Numbered&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }
    Numbered(const Numbered&) = delete;
    Numbered& operator=(const Numbered&) = delete;

    std::size_t Size() const { return size_; }
    T& operator[](std::size_t i) const {
        const std::size_t s = Segment(i);
        return segments_[s][i + First - (First << s)];
    }
    // Whether item points at one of the items.
    bool Holds(const T* item, std::size_t i) const { return i < size_ && &(*this)[i] == item; }

    // Room for item number Size(); Added() after constructing it there.
    T* Next(Arena& arena) {
        if (free_ == 0) {
            const std::size_t s = Segment(size_);
            if (s >= Segments) throw std::length_error("too many items");
            segments_[s] = arena.Allocate<T>(First << s);
            next_ = segments_[s];
            free_ = First << s;
        }
        return next_;
    }
    void Added() {
        ++next_;
        --free_;
        ++size_;
    }

    // Destroys the items (the arena keeps their room until it is released).
    void Clear() {
        for (std::size_t i = size_; i-- > 0;)
            (*this)[i].~T();
        size_ = 0;
        next_ = nullptr;
        free_ = 0;
    }

private:
    static constexpr std::size_t First = 8;
    static constexpr std::size_t Segments = 32;

    static std::size_t Segment(std::size_t i) {
        return static_cast<std::size_t>(std::bit_width(i / First + 1)) - 1;
    }

    void Take(Numbered& other) {
        // Only the segments in use hold pointers; the rest were never set.
        const std::size_t used = other.size_ == 0 ? 0 : Segment(other.size_ - 1) + 1;
        std::copy_n(other.segments_.begin(), used, segments_.begin());
        size_ = other.size_;
        next_ = other.next_;
        free_ = other.free_;
        other.size_ = 0;
        other.next_ = nullptr;
        other.free_ = 0;
    }

    std::array<T*, Segments> segments_; // set as items reach them; left uninitialised (cheaper to make)
    std::size_t size_ = 0;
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
    // Made by Document::NewObject.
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
    // Made by Document::NewArray; itemType is kept by the Document.
    Array(const TypeSpec& itemType, std::span<Value> storage, std::size_t index, DocumentKey);

    const TypeSpec& ItemType() const { return *itemType_; }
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
    const TypeSpec* itemType_;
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
    ~Document() { Clear(); }

private:
    friend struct detail::ReaderAccess;

    // An item type of arrays; arrays of equal types share one.
    struct KeptType {
        TypeSpec type;
        KeptType* next;
    };

    // Default-constructed (null) values.
    std::span<Value> Allocate(std::size_t count);
    const TypeSpec& Keep(TypeSpec type);
    ClassObject& MakeObject(LayoutPtr layout);
    Array& MakeArray(const TypeSpec& keptType, std::size_t length);

    detail::Arena arena_;
    detail::Numbered<ClassObject> objects_;
    detail::Numbered<Array> arrays_;
    KeptType* types_ = nullptr; // newest first
    const ClassObject* root_ = nullptr;
};

} // namespace Engine::Nrbf
