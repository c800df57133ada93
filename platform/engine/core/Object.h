#pragma once
// Base of everything the engine owns, and the weak handle that reads as empty
// once its object is destroyed (as a destroyed engine object compares equal to null).
#include "engine/core/ObjectPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace Engine {

class Object;

// Shared by an object and every handle to it; the object clears it when it goes.
struct ObjectLife {
    Object* object = nullptr;
    uint32_t holders = 0; // the object itself and every LifeHandle to it
};

// A counted hold on a life block; the block is freed with the last hold. The count is a plain
// integer: objects and their handles belong to the main thread, and a handle is copied for
// every Ref and every callback that holds one, so it must cost no more than an increment.
class LifeHandle {
public:
    LifeHandle() = default;
    LifeHandle(std::nullptr_t) {}
    explicit LifeHandle(ObjectLife* life) : life_(life) {
        if (life_) ++life_->holders;
    }
    LifeHandle(const LifeHandle& o) : life_(o.life_) {
        if (life_) ++life_->holders;
    }
    LifeHandle(LifeHandle&& o) noexcept : life_(o.life_) { o.life_ = nullptr; }
    LifeHandle& operator=(const LifeHandle& o) {
        if (o.life_) ++o.life_->holders;
        Drop();
        life_ = o.life_;
        return *this;
    }
    LifeHandle& operator=(LifeHandle&& o) noexcept {
        if (this != &o) {
            Drop();
            life_ = o.life_;
            o.life_ = nullptr;
        }
        return *this;
    }
    LifeHandle& operator=(std::nullptr_t) {
        Drop();
        life_ = nullptr;
        return *this;
    }
    ~LifeHandle() { Drop(); }

    ObjectLife* get() const { return life_; }
    ObjectLife* operator->() const { return life_; }
    explicit operator bool() const { return life_ != nullptr; }
    bool operator==(std::nullptr_t) const { return life_ == nullptr; }

    // A fresh block for `object`, held once.
    static LifeHandle Make(Object* object) {
        auto* life = new (ObjectPool::Allocate(sizeof(ObjectLife))) ObjectLife{object, 0};
        return LifeHandle(life);
    }

private:
    void Drop() {
        if (life_ && --life_->holders == 0) {
            life_->~ObjectLife();
            ObjectPool::Release(life_, sizeof(ObjectLife));
        }
    }
    ObjectLife* life_ = nullptr;
};

class Object {
public:
    Object() : id_(nextId_++) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    uint64_t GetInstanceID() const { return id_; }
    // Made on first request: most objects of a big board are never held by a handle, and need
    // no block of their own.
    const LifeHandle& Life() const {
        if (!life_) life_ = LifeHandle::Make(const_cast<Object*>(this));
        return life_;
    }
    // True once Destroy has been asked for (the object itself goes at the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Deferred destruction: at the end of this frame, or after `delay` seconds of scaled time.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Immediate destruction, for tools and tests; runs the same callbacks.
    static void DestroyImmediate(Object* obj);

    // Objects and everything derived from them come from the object pool (ObjectPool.h).
    // Deleting through a virtual destructor passes the size of the real type.
    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t al) { return ::operator new(size, al); }
    static void operator delete(void* p, std::size_t, std::align_val_t al) noexcept {
        ::operator delete(p, al); // the unsized form: clang leaves sized deallocation off by default
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

private:
    static inline uint64_t nextId_ = 1;
    uint64_t id_;
    mutable LifeHandle life_;

protected:
    friend class World;
    // Last: the flags of derived classes fill the padding behind it.
    bool destroyRequested_ = false;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    void Reset(T* obj = nullptr) {
        ptr_ = obj;
        if (obj) {
            life_ = static_cast<const Object*>(obj)->Life();
        } else {
            life_ = nullptr;
        }
    }
    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    template <class U> bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    // True when a handle was set and its object has since been destroyed.
    bool IsDestroyed() const { return life_ && !life_->object; }

private:
    template <class U> friend class Ref;
    LifeHandle life_;
    T* ptr_ = nullptr;
};

} // namespace Engine
