#pragma once
// The arena: a side-scrolling street of chunks, one environment of the list active at a time.
// A pan slides the chunks one chunk-length to the left while the next enemy slides in from the
// right, and the chunk that left the screen moves to the far right, so the street never ends.
// It also shakes the camera on hits (throwing the street's props on finishers) and supplies the
// board's looks and the enemies' outfits of its theme.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/EnvironmentType.h"
#include "scenery/EnvironmentItems.h"

#include <functional>
#include <vector>

namespace Belmaro {

class Clouds;

class Environment : public Engine::Component {
public:
    using EnvironmentType = Belmaro::EnvironmentType;

    // Chunk i of a freshly set environment stands at local x ChunkStart + ChunkLength * i.
    static constexpr float ChunkStart = -23.25f;
    static constexpr float ChunkLength = 25.0f;

    // The instance created last.
    static Engine::Ref<Environment> Global;

    std::vector<EnvironmentItems> environments; // by environment number
    int activeEnvironment = -1;                 // none until one is set
    EnvironmentType CurrentEnvironmentType = EnvironmentType::Endless;
    int PanCount = 0;                         // pans since the environment was set
    Engine::Ref<Engine::Transform> EnemyRoot; // slides the next enemy in
    std::vector<Engine::Ref<Clouds>> EnvironmentClouds;
    float PanningDuration = 0.1f;

    // The camera object that shakes, and how.
    Engine::Ref<Engine::Transform> cam;
    float duration = 0.5f;
    int vibrato = 10;
    float randomless = 90.0f;
    bool directionalHits = false;

    Engine::Event<int> OnPan;               // pan count, after each pan
    Engine::Event<int> OnEnvironmentChange; // environment number, after SetEnvironment

    // The active environment of Global, or none.
    static EnvironmentItems* CurrentEnvironment();
    // The active environment's chunks in their current order, or none.
    static std::vector<GroundItems>* grounds();

    // Activates environment `ID` with its chunks laid out afresh for a stage of `environmentType`.
    void SetEnvironment(int ID, EnvironmentType environmentType);
    // Has the pictures of environment `ID` made on the worker threads while it is still hidden
    // (the cover is sliding over the screen), so the frame that first shows it waits for none.
    void PrepareEnvironment(int ID, EnvironmentType environmentType);
    void NextEnvironment();     // wraps to the first
    void PreviousEnvironment(); // wraps to the last

    // Runs to the next enemy: `onComplete` once when the chunks arrive, `onUpdate` on every step
    // of the enemy's slide.
    void Pan(std::function<void()> onComplete, std::function<void()> onUpdate);
    // Development jump to the end of the level (its callbacks are not used).
    void FastPan(std::function<void()> onComplete, std::function<void()> onUpdate);
    void FixFastPan();

    // Shakes the camera with `power`; `onComplete` runs when it is back at rest (never without a
    // camera object). A throw (a finisher hit) also halts the clouds and throws the props.
    void Shake(float power, bool isThrow, std::function<void()> onComplete, bool toTheRight);
    void ThrowProps(bool isThrow);

    void ResetEnemyRoot();
    void ResetGrounds();
    void ResetEnvironmentChunks();
    void CheckEnvironmentRules();

    // The camera's rest position (its local position when the component was created).
    Engine::Vector3 CameraRestPosition() const { return camRest_; }
    // Where the enemy stands: the main scene manager's EnemyLocationDefault, or without one the
    // place EnemyRoot had when the arena was created.
    Engine::Vector3 EnemyLocation() const;

    void Awake() override;

private:
    EnvironmentItems* Active();
    Engine::Vector3 camRest_;
    Engine::Vector3 enemyHome_;
    bool recycledThisPan_ = false;
    bool arrivedThisPan_ = false;
};

} // namespace Belmaro
