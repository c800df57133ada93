/*
 * Finds the Animation on its own object in Awake, removing itself if there is none, and
 * cross-fades with zero length when enabled.
 */
#include "fight/AnimationResetHook.h"

#include "engine/core/GameObject.h"

namespace Belmaro {

void AnimationResetHook::Awake() {
    clipPlayer_ = Engine::Ref<Engine::Animation>(GetComponent<Engine::Animation>());
    if (!clipPlayer_) Engine::Object::Destroy(this);
}

void AnimationResetHook::OnEnable() {
    if (clipPlayer_) clipPlayer_->CrossFade("Show", 0.0f);
}

} // namespace Belmaro
