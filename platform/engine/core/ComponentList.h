#pragma once
// The components of one object, the Transform first, owned. Most objects carry the Transform and
// one or two more, so three live inside the object itself; a longer list moves to a pooled block.
// Only what the object model needs of a vector: walking, indexing, appending, erasing one.
#include "engine/core/ObjectPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

class Component;

class ComponentList {
public:
    using value_type = std::unique_ptr<Component>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        clear();
        if (data_ != Inline()) ObjectPool::Release(data_, capacity_ * sizeof(value_type));
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type& operator[](std::size_t i) { return data_[i]; }
    const value_type& operator[](std::size_t i) const { return data_[i]; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }

    void push_back(value_type&& c) {
        if (size_ == capacity_) Grow(capacity_ * 2);
        new (data_ + size_) value_type(std::move(c));
        ++size_;
    }
    // The first entry, living inside its object's own block: destroyed with the list, never
    // deleted by it.
    void push_back_embedded(Component* first) {
        push_back(value_type(first));
        firstEmbedded_ = size_ == 1;
    }
    // Removes (and deletes) the component at `pos`; the rest keep their order.
    iterator erase(const_iterator pos) {
        const std::size_t i = static_cast<std::size_t>(pos - data_);
        value_type gone = std::move(data_[i]);
        for (std::size_t k = i; k + 1 < size_; ++k)
            data_[k] = std::move(data_[k + 1]);
        data_[size_ - 1].~value_type();
        --size_;
        gone.reset(); // after the list is whole again
        return data_ + i;
    }
    // Deletes every component, first to last.
    void clear() {
        for (std::size_t i = 0; i < size_; ++i) {
            if (i == 0 && firstEmbedded_) {
                DestroyInPlace(data_[0].release());
            } else {
                data_[i].reset();
            }
        }
        for (std::size_t i = 0; i < size_; ++i)
            data_[i].~value_type();
        size_ = 0;
        firstEmbedded_ = false;
    }

private:
    static constexpr std::uint32_t kInline = 3;
    value_type* Inline() { return std::launder(reinterpret_cast<value_type*>(inline_)); }
    void Grow(std::size_t n) {
        auto* bigger = static_cast<value_type*>(ObjectPool::Allocate(n * sizeof(value_type)));
        for (std::size_t i = 0; i < size_; ++i) {
            new (bigger + i) value_type(std::move(data_[i]));
            data_[i].~value_type();
        }
        if (data_ != Inline()) ObjectPool::Release(data_, capacity_ * sizeof(value_type));
        data_ = bigger;
        capacity_ = static_cast<std::uint32_t>(n);
    }

    static void DestroyInPlace(Component* c); // runs its destructor only (GameObject.cpp)

    value_type* data_ = Inline();
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    bool firstEmbedded_ = false;
    alignas(value_type) unsigned char inline_[kInline * sizeof(value_type)];
};

} // namespace Engine
