/*
 * Picks one scene manager in Awake and passes the engine's Awake, Start and Update on to it. Start
 * and Update rely on that choice and do nothing when no manager was found.
 */
#include "framework/Ignition.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/App.h"

namespace Keel {

void Ignition::Awake() {
    // Every scene's ignition asks; App decides whether anything is left to do.
    Belmaro::App::Initialize();
    // An assigned override wins outright: the scene is not searched, and the override is not
    // checked for being active.
    if (ManagerOverride) {
        activeManager_ = ManagerOverride;
    } else {
        for (SceneManager* m : Engine::World::Get().FindObjectsOfType<SceneManager>()) {
            if (activeManager_) {
                Engine::Debug::LogError(
                    "Ignition: multiple active <i>SceneManager</i> objects found. Scene must "
                    "have only 1 or no managers or <b>ManagerOverride</b> must be specified.",
                    this);
                break;
            }
            if (m->gameObject()->activeInHierarchy()) activeManager_ = Engine::Ref<SceneManager>(m);
        }
    }
    // App::Initialize has already returned here, so FirstAwake runs after it.
    if (activeManager_) activeManager_->FirstAwake();
}

void Ignition::Start() {
    if (activeManager_) activeManager_->FirstStart();
}

void Ignition::Update() {
    if (activeManager_) activeManager_->FirstUpdate();
}

} // namespace Keel
