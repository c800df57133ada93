#pragma once
// Scenes: built completely before the first Awake, loaded alone or additively, unloaded.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;
using SceneBuilder = std::function<void(Scene&)>;
enum class LoadSceneMode { Single, Additive };

namespace Scenes {
Scene* LoadScene(const std::string& name, LoadSceneMode mode);
Scene* CreateScene(const std::string& name);
Scene* BuildScene(const std::string& name, const SceneBuilder& builder, LoadSceneMode mode);
Scene* GetSceneByName(const std::string& name);
std::vector<Scene*> LoadedScenes();
Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
void DontDestroyOnLoad(GameObject* root);
} // namespace Scenes

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // Root objects in order of creation.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int buildIndex = -1;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend Scene* Scenes::BuildScene(const std::string&, const SceneBuilder&, LoadSceneMode);
    friend Scene* Scenes::CreateScene(const std::string&);
    friend Scene* Scenes::GetSceneByName(const std::string&);
    friend std::vector<Scene*> Scenes::LoadedScenes();
    friend Scene* Scenes::GetActiveScene();
    friend bool Scenes::SetActiveScene(Scene*);
    friend void Scenes::DontDestroyOnLoad(GameObject*);
    std::string name_;
    bool loaded_ = false; // live: its objects get their engine life
    bool unloading_ = false;
    bool persistent_ = false; // survives single loads
    std::vector<GameObject*> roots_;
};

// Scenes by name. Builders register themselves; LoadScene runs the builder with the
// new scene as the active one, then brings every object of it to life.
namespace Scenes {
void Register(const std::string& name, SceneBuilder builder);
bool Exists(const std::string& name);
std::vector<std::string> Names();
// Single: the other scenes are unloaded first (at the end of the frame for those in use).
Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
// An empty scene that is live at once (tests, tools).
Scene* CreateScene(const std::string& name);
// Builds a scene from a builder without registering it; objects awake when the builder returns.
Scene* BuildScene(const std::string& name, const SceneBuilder& builder, LoadSceneMode mode);
void UnloadScene(Scene* scene);
Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(const std::string& name);
std::vector<Scene*> LoadedScenes();
int sceneCount();
// Moves a root object into the scene that single loads never unload.
void DontDestroyOnLoad(GameObject* root);
} // namespace Scenes

} // namespace Engine
