#pragma once
// The stock transitions of a dialog: "Show" pops the panel in (scale 0.8 -> 1.05 -> 1 while its
// CanvasGroup fades 0 -> 1) and "Close" is the same clip played backwards. The clips drive the
// object they are played on, which needs a CanvasGroup for the fade.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"

#include <string>

namespace UIContent {

inline constexpr float DialogShowLength = 0.35f;
inline constexpr float DialogCloseLength = 0.25f;

Engine::ClipPtr DialogShowClip(float length = DialogShowLength);
Engine::ClipPtr DialogCloseClip(float length = DialogCloseLength);
// The same clips with the pop on the child at `scalePath` (the panel) and the fade on the
// object itself, so a full-screen dim behind the panel fades without growing.
Engine::ClipPtr DialogShowClip(float length, const std::string& scalePath);
Engine::ClipPtr DialogCloseClip(float length, const std::string& scalePath);

// Adds "Show" and "Close" to a player (which should not play on its own) and a CanvasGroup to
// its object when it has none.
void AddDialogClips(Engine::Animation* player);
void AddDialogClips(Engine::Animation* player, const std::string& scalePath);

} // namespace UIContent
