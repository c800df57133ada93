#pragma once
// The process-wide registry of scenes, objects and components, and the frame's
// per-component passes. The main loop (Loop.h) drives it.
#include "engine/core/Coroutine.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;

class World {
public:
    static World& Get() { return instance_ ? *instance_ : Create(); }
    // Destroys every scene and object at once (tests start from a clean world).
    static void Reset();

    // Per-frame passes, in the frame order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunCoroutines(); // next-frame and timed waits
    void RunLateUpdate();
    void RunEndOfFrameCoroutines();
    void RunDestroys(); // deferred destruction and delayed Destroy
    void RunInvokes();  // delayed named calls (part of the Update pass)
    void SendApplicationFocus(bool focus);
    void SendApplicationQuit();

    // Every live component of type T on active objects in loaded scenes, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c); t && Findable(c, includeInactive)) out.push_back(t);
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c); t && Findable(c, includeInactive)) return t;
        return nullptr;
    }
    // Every object; destroyed ones leave empty (null) slots until the list is compacted.
    const std::vector<GameObject*>& AllGameObjects() const { return objects_; }
    size_t ComponentCount() const;

    // The frame's end-of-frame hooks for other libraries (tween kill lists and so on).
    std::vector<std::function<void(Object*)>> onObjectDestroyed;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Object;
    friend struct CoroutineState;
    friend Scene* Scenes::LoadScene(const std::string&, LoadSceneMode);
    friend Scene* Scenes::CreateScene(const std::string&);
    friend Scene* Scenes::BuildScene(const std::string&, const SceneBuilder&, LoadSceneMode);
    friend void Scenes::UnloadScene(Scene*);
    friend Scene* Scenes::GetActiveScene();
    friend bool Scenes::SetActiveScene(Scene*);
    friend Scene* Scenes::GetSceneByName(const std::string&);
    friend std::vector<Scene*> Scenes::LoadedScenes();
    friend int Scenes::sceneCount();
    friend void Scenes::DontDestroyOnLoad(GameObject*);

    World() = default;
    static World& Create();
    static inline World* instance_ = nullptr;
    bool Findable(const Component* c, bool includeInactive) const;

    void RegisterObject(GameObject* go); // defined beside their only callers, in GameObject.cpp
    void RegisterComponent(Component* c);
    // Awake/OnEnable (OnDisable) for an object that became active (inactive); false when a
    // callback destroyed the object at once.
    bool Activate(GameObject* go);
    bool Deactivate(GameObject* go);
    void AwakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // The component has no callback of its own for the pass (its empty base one just ran).
    void LacksCallback(Component* c, int pass);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void StopCoroutinesOf(const Component* c);
    void MakeLive(Scene* s);
    void UnloadNow(Scene* s);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    // The frame's component passes walk lists of their own rather than every component: the
    // enabled components not started yet (Start), and the enabled components that have (or may
    // still turn out to have) the callback. Each list is in creation order, the order of every
    // pass, so it calls the same components in the same order as a walk of all of them would.
    enum Pass { StartPass, FixedPass, UpdatePass, LatePass, PassCount };
    struct PassList {
        struct Entry {
            Component* c; // null where one left (filled again if it comes back before compaction)
            uint64_t order;
        };
        std::vector<Entry> entries;
        std::vector<size_t> cursors; // the next entry of each walk under way, innermost last
        size_t holes = 0;
        void Insert(Component* c);
        void Remove(Component* c);
        void Compact();
        void Clear();
    };
    PassList passes_[PassCount];
    void Enlist(Component* c);
    void Delist(Component* c);
    template <class Call> void Walk(Pass pass, Call call);

    std::vector<GameObject*> objects_;   // every object, owned (deleted in DestroyGameObjectNow)
    std::vector<Component*> components_; // creation order; null where one was destroyed
    size_t nullComponents_ = 0;
    size_t nullObjects_ = 0;
    void Compact();
    uint64_t nextOrder_ = 1;
    uint64_t destroyEpoch_ = 0; // counts immediate destructions (components or objects freed)
    // Objects whose components are being woken or disabled, innermost last; `gone` is set when a
    // callback destroyed the object at once (so no object needs a life block to be watched).
    struct Watched {
        GameObject* object;
        bool gone;
    };
    std::vector<Watched> watched_;
    std::vector<std::pair<Ref<Object>, double>> pendingDestroy_; // time (scaled) at which to destroy
    std::vector<Object*> destroyThisFrame_;

    struct Invocation {
        Ref<Component> target;
        MessageId method;
        double at;
        float repeat; // < 0: once
    };
    std::vector<Invocation> invokes_;
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
    int iterating_ = 0;
};

struct CoroutineState {
    Coroutine::Handle root;    // the coroutine the owner started
    Coroutine::Handle current; // the innermost one now waiting
    Ref<Component> owner;
    bool done = false;
    bool running = false; // inside resume: stopping is deferred until it suspends
    bool stopRequested = false;
    int lastFrame = -1; // a coroutine resumes at most once a frame, never in the frame it waited
    // Resumes the chain until it waits again or ends.
    void Advance();
    void Destroy();
    ~CoroutineState() { Destroy(); }
};

} // namespace Engine
