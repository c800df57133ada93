#pragma once
// Base of everything the engine owns, and the weak handle that reads as empty
// once its object is destroyed (as a destroyed engine object compares equal to null).
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared by an object and every handle to it; the object clears it when it goes.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // True once Destroy has been asked for (the object itself goes at the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Deferred destruction: at the end of this frame, or after `delay` seconds of scaled time.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Immediate destruction, for tools and tests; runs the same callbacks.
    static void DestroyImmediate(Object* obj);

protected:
    friend class World;
    bool destroyRequested_ = false;

private:
    uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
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
        life_ = obj ? static_cast<const Object*>(obj)->Life() : nullptr;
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
    // Checked cast; empty if the object is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    template <class U> friend class Ref;
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

} // namespace Engine
