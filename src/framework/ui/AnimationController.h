#pragma once
// Plays a clip on a clip player and calls back once it has ended.
#include "engine/anim/Animation.h"
#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace Keel {

class AnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::Animation> ClipPlayer;
    bool StartedPlaying = false;
    std::function<void()> ActionOnComplete;

    void Play(const Engine::ClipPtr& clip, std::function<void()> onComplete);
    // No name: the player's default clip.
    void Play(const std::optional<std::string>& clipName, std::function<void()> onComplete);
    void Stop();
    void OnComplete(std::function<void()> action) { ActionOnComplete = std::move(action); }
    void Update() override;
};

} // namespace Keel
