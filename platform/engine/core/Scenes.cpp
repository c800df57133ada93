// Scenes: the registered builders, a scene built and brought to life, unloaded, kept across
// loads, and the queries over the loaded ones.
#include "engine/core/Scene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <map>

namespace Engine {

namespace {
// Built on the first call, so a builder registered from a static initialiser in another file finds
// the map ready whatever the order of initialisation.
std::map<std::string, SceneBuilder>& Builders() {
    static std::map<std::string, SceneBuilder> b;
    return b;
}
} // namespace

void World::MakeLive(Scene* s) {
    // Set before the first activation, so code that runs while the objects come to life already
    // finds this scene among the loaded ones.
    s->loaded_ = true;
    // Every object of the scene comes to life in hierarchy order.
    std::vector<Ref<GameObject>> order;
    // Depth first, parents before children. Roots and children are pushed in reverse so that the
    // first one comes off the stack first: roots A (with children B and C) and D give A, B, C, D.
    std::vector<GameObject*> stack(s->roots_.rbegin(), s->roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.emplace_back(g);
        auto& ch = g->transform_->children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // The order is complete before anything is activated, so the walk does not depend on the
    // hierarchy staying as it was. References that have become null and objects inactive in the
    // hierarchy are skipped.
    for (auto& r : order)
        if (GameObject* g = r.get(); g && g->activeInHierarchy_) Activate(g);
}

// Flags the scene first, which hides it from the queries below, then requests destruction of its
// roots. The loop runs over a copy, so changes to roots_ cannot disturb it.
void World::UnloadNow(Scene* s) {
    s->unloading_ = true;
    auto roots = s->roots_;
    for (GameObject* g : roots)
        RequestDestroy(g, 0);
}

// ---- Scenes ----

namespace Scenes {

void Register(const std::string& name, SceneBuilder builder) {
    // A second registration under the same name replaces the first.
    Builders()[name] = std::move(builder);
}

bool Exists(const std::string& name) {
    return Builders().count(name) > 0;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : Builders())
        out.push_back(n);
    return out;
}

Scene* BuildScene(const std::string& name, const SceneBuilder& builder, LoadSceneMode mode) {
    World& w = World::Get();
    // Collected before the new scene joins the list, so a single load cannot unload the scene it
    // is building. Persistent scenes and those already unloading are left out.
    std::vector<Scene*> old;
    for (auto& s : w.scenes_)
        if (!s->unloading_ && !s->persistent_) old.push_back(s.get());
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    // The number of scenes the world holds at this moment, persistent and unloading ones included.
    // Scenes made by CreateScene keep -1.
    scene->buildIndex = static_cast<int>(w.scenes_.size());
    Scene* raw = scene.get();
    w.scenes_.push_back(std::move(scene));
    Scene* previousActive = w.activeScene_;
    w.activeScene_ = raw; // objects the builder creates land in the new scene
    if (builder) builder(*raw);
    // The old scenes stay up while the builder runs and are unloaded before the new objects awake.
    // An additive load hands the active role back at this point, unless no scene had it before.
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : old)
            w.UnloadNow(s);
    } else {
        w.activeScene_ = previousActive ? previousActive : raw;
    }
    w.MakeLive(raw);
    return raw;
}

Scene* LoadScene(const std::string& name, LoadSceneMode mode) {
    auto it = Builders().find(name);
    // An unknown name is logged and leaves the loaded scenes as they are.
    if (it == Builders().end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    SceneBuilder b = it->second; // the builder may register scenes itself
    return BuildScene(name, b, mode);
}

Scene* CreateScene(const std::string& name) {
    World& w = World::Get();
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    w.scenes_.push_back(std::move(scene));
    // Takes the active role only when no scene holds it, and unloads nothing.
    if (!w.activeScene_) w.activeScene_ = raw;
    return raw;
}

void UnloadScene(Scene* scene) {
    if (scene) World::Get().UnloadNow(scene);
}

Scene* GetActiveScene() {
    World& w = World::Get();
    // An active scene that is being unloaded is reported as none, so callers must expect null.
    if (w.activeScene_ && w.activeScene_->unloading_) return nullptr;
    return w.activeScene_;
}

bool SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->unloading_) return false;
    World::Get().activeScene_ = scene;
    return true;
}

Scene* GetSceneByName(const std::string& name) {
    // With duplicate names the earliest created scene wins. Unlike LoadedScenes, this also finds
    // the persistent scene and one whose builder is still running.
    for (auto& s : World::Get().scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

std::vector<Scene*> LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : World::Get().scenes_)
        if (s->loaded_ && !s->unloading_ && !s->persistent_) out.push_back(s.get());
    return out;
}

int sceneCount() {
    return static_cast<int>(LoadedScenes().size());
}

void DontDestroyOnLoad(GameObject* root) {
    if (!root || root->transform()->parent()) return; // only roots move
    World& w = World::Get();
    Scene* keep = nullptr;
    for (auto& s : w.scenes_)
        if (s->persistent_) keep = s.get();
    // The persistent scene is made on first use and shared by later calls.
    if (!keep) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = "DontDestroyOnLoad";
        scene->loaded_ = true;
        scene->persistent_ = true;
        keep = scene.get();
        w.scenes_.push_back(std::move(scene));
    }
    if (root->scene_ == keep) return;
    if (Scene* old = root->scene_) std::erase(old->roots_, root);
    keep->roots_.push_back(root);
    // Each object stores its scene, so the whole subtree is updated and not just the root.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = keep;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

} // namespace Scenes

} // namespace Engine
