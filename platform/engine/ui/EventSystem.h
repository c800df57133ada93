#pragma once
// The UI event system: raycasts the canvases top-down at the pointer and delivers enter,
// exit, down, up, click, drag and scroll to the handlers (EventHandlers.h). It runs in
// FramePhase::Picking, before the world picking. There is one for the process.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace Engine {

class Component;
class GameObject;

class EventSystem {
public:
    static EventSystem* current();

    bool enabled = true;         // false: no UI events are delivered (raycasts still answer)
    int pixelDragThreshold = 10; // movement in pixels before a press becomes a drag

    // Every UI element under `position`, top first: higher sorting orders first, then later
    // in draw order (later siblings, children over parents). Elements under a canvas group
    // that does not block raycasts, on inactive objects, disabled, or not raycast targets
    // are left out.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 position) const;
    // Whether any UI element lies under the pointer now (a fresh raycast at the pointer).
    bool IsPointerOverGameObject() const;

    // The pointer state of a button (Left also carries the hover state).
    const PointerEventData& pointerData(PointerEventData::InputButton button) const;

    // One dispatch pass; the frame hook calls it.
    void Process();
    // Forgets every press and hover and restores the settings (tests).
    void Reset();

    // The first object from `go` up that has an active, enabled handler of type T.
    template <class T> static GameObject* GetEventHandler(GameObject* go);
    // Calls `fn` on every active, enabled component of `go` implementing T; true if any.
    template <class T, class Fn> static bool Execute(GameObject* go, Fn&& fn);
    // Execute on the first object from `go` up that has a T; returns that object.
    template <class T, class Fn> static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn);

private:
    EventSystem() = default;
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    static bool CanReceive(const Component* c);

    PointerEventData buttons_[3];
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T> GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<T*>(c.get()) && CanReceive(c.get())) return t->gameObject();
    return nullptr;
}

template <class T, class Fn> bool EventSystem::Execute(GameObject* go, Fn&& fn) {
    if (!go) return false;
    // Handlers may add or remove components: walk a snapshot by weak handle.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<T*>(c.get()) && CanReceive(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& r : targets)
        if (Component* c = r.get(); c && CanReceive(c)) {
            fn(*dynamic_cast<T*>(c));
            any = true;
        }
    return any;
}

template <class T, class Fn> GameObject* EventSystem::ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* target = GetEventHandler<T>(go);
    if (target) Execute<T>(target, fn);
    return target;
}

} // namespace Engine
