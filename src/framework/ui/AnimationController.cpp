/*
 * Play starts the clip and sets a flag, Update polls the player, and Stop runs the callback,
 * whether the clip ended or Stop was called directly.
 */
#include "framework/ui/AnimationController.h"

namespace Keel {

void AnimationController::Play(const Engine::ClipPtr& clip, std::function<void()> onComplete) {
    Play(clip ? std::optional<std::string>(clip->name) : std::nullopt, std::move(onComplete));
}

void AnimationController::Play(const std::optional<std::string>& clipName, std::function<void()> onComplete) {
    StartedPlaying = true;
    if (ClipPlayer) {
        if (clipName) {
            ClipPlayer->Play(*clipName);
        } else {
            ClipPlayer->Play();
        }
    }
    // A null callback leaves the earlier one in place, and that one runs again.
    if (onComplete) ActionOnComplete = std::move(onComplete);
}

void AnimationController::Update() {
    if (StartedPlaying && (!ClipPlayer || !ClipPlayer->isPlaying())) Stop();
}

void AnimationController::Stop() {
    if (ClipPlayer) ClipPlayer->Stop();
    // Cleared before the callback, so the callback can call Play again.
    StartedPlaying = false;
    if (ActionOnComplete) {
        auto action = ActionOnComplete; // stays stored
        action();
    }
}

} // namespace Keel
