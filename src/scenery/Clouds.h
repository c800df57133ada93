#pragma once
// One layer of clouds drifting across an environment's sky, one after another; a finisher
// pauses them for a moment and the end of a level may stop new ones.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "tween/TweenHandle.h"

#include <vector>

namespace Belmaro {

struct CloudObject {
    Engine::Ref<Engine::GameObject> Cloud;
    Tweening::TweenHandle CloudTween; // its running move, if any
};

class Clouds : public Engine::Component {
public:
    Engine::Vector2 rangeX{-30.0f, 30.0f}; // world x where clouds enter (x) and leave (y)
    float speed = 60.0f;                   // seconds for the whole way
    std::vector<Engine::Ref<Engine::GameObject>> clouds;
    std::vector<Engine::Ref<Engine::Animator>> LayerAnimators;
    bool AreBlockable = false; // the end of a level may stop this layer
    bool BlockClouds = false;  // no new clouds start

    std::vector<CloudObject> actualClouds;
    bool isFirstTime = false;
    float NextHaltTime = 0.0f;

    // Pauses the moving clouds for half a second (at most once every 0.6 s).
    void HaltClouds();
    void RestartClouds();
    void ResetCloud(CloudObject& cloud);
    // The first cloud that is switched off, or null.
    CloudObject* ReturnInActive(std::vector<CloudObject>& cloudObjects);
    // The part of the crossing time already behind a cloud at its place.
    float CalculateDistance(const Engine::GameObject* cloud) const;

    bool SequenceRunning() const { return sequenceStarted_; }

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    Engine::Coroutine CloudSequence();
    bool sequenceStarted_ = false;
    Engine::CoroutineHandle sequence_;
    Tweening::TweenHandle restart_;
};

} // namespace Belmaro
