/*
 * Builds the dialogs' pop and fade as animation clips computed from keyframes. ShowScale and
 * ShowAlpha lay out the curves for a given length, Backwards mirrors them for closing, and
 * MakeClip puts a pair into one clip. AddDialogClips registers both clips on a player under the
 * names "Show" and "Close".
 */
#include "ui/DialogClips.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace UIContent {

namespace {

using Engine::Keyframe;

// The pop: fast out of 0.8, past full size to 1.05 at 60 % of the clip (flat there, so that is
// the peak), settling on 1. The fade is done by half way.
std::vector<Keyframe> ShowScale(float length) {
    const float rise = length * 0.6f;
    // A key is time, value, in tangent, out tangent. The start slope is 1.5 times the average
    // needed to climb 0.25 (0.8 to 1.05): for a length of 0.35, rise is 0.21 and the slope about
    // 1.79 per second.
    return {{0, 0.8f, 0, 1.5f * 0.25f / rise}, {rise, 1.05f, 0, 0}, {length, 1.0f, 0, 0}};
}
std::vector<Keyframe> ShowAlpha(float length) {
    const float half = length * 0.5f;
    return {{0, 0, 0, 1 / half}, {half, 1, 1 / half, 0}, {length, 1, 0, 0}};
}

// The same motion played from the end to the start.
std::vector<Keyframe> Backwards(const std::vector<Keyframe>& keys, float length) {
    // Reversing time swaps each key's tangents and flips their signs. With a length of 0.25 the
    // alpha key {0.125, 1, 8, 0} becomes {0.125, 1, 0, -8}, so Close stays opaque for its first
    // half.
    std::vector<Keyframe> out;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        out.push_back({length - it->time, it->value, -it->outTangent, -it->inTangent});
    return out;
}

Engine::ClipPtr MakeClip(const char* name, float length, const std::vector<Keyframe>& scale,
                         const std::vector<Keyframe>& alpha, const std::string& scalePath = "") {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = Engine::WrapMode::Once;
    for (auto axis :
         {Engine::AnimProperty::ScaleX, Engine::AnimProperty::ScaleY, Engine::AnimProperty::ScaleZ})
        clip->Curve(scalePath, axis, Engine::AnimationCurve(scale));
    // The empty path keeps the fade on the played object even when scalePath sends the scale to a
    // child.
    clip->CustomCurve("", "CanvasGroup.alpha", Engine::AnimationCurve(alpha));
    return clip;
}

} // namespace

Engine::ClipPtr DialogShowClip(float length) {
    return MakeClip("Show", length, ShowScale(length), ShowAlpha(length));
}

Engine::ClipPtr DialogCloseClip(float length) {
    return MakeClip("Close", length, Backwards(ShowScale(length), length),
                    Backwards(ShowAlpha(length), length));
}

Engine::ClipPtr DialogShowClip(float length, const std::string& scalePath) {
    return MakeClip("Show", length, ShowScale(length), ShowAlpha(length), scalePath);
}

Engine::ClipPtr DialogCloseClip(float length, const std::string& scalePath) {
    return MakeClip("Close", length, Backwards(ShowScale(length), length),
                    Backwards(ShowAlpha(length), length), scalePath);
}

void AddDialogClips(Engine::Animation* player, const std::string& scalePath) {
    if (!player) return;
    player->AddClip(DialogShowClip(DialogShowLength, scalePath), "Show");
    player->AddClip(DialogCloseClip(DialogCloseLength, scalePath), "Close");
    if (!player->GetComponent<Engine::CanvasGroup>())
        player->gameObject()->AddComponent<Engine::CanvasGroup>();
}

void AddDialogClips(Engine::Animation* player) {
    if (!player) return;
    player->AddClip(DialogShowClip(), "Show");
    player->AddClip(DialogCloseClip(), "Close");
    if (!player->GetComponent<Engine::CanvasGroup>())
        player->gameObject()->AddComponent<Engine::CanvasGroup>();
}

} // namespace UIContent
