#pragma once
// Starts the scene's one manager: FirstAwake when created, FirstStart at the start step,
// FirstUpdate every frame.
#include "engine/core/Component.h"
#include "framework/SceneManager.h"

namespace Keel {

class Ignition : public Engine::Component {
public:
    Engine::Ref<SceneManager> ManagerOverride;

    SceneManager* ActiveManager() const { return activeManager_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<SceneManager> activeManager_;
};

} // namespace Keel
