#pragma once
// The game's standard delayed call: a tween of a dummy value that runs `action` when it
// completes. Killing the returned tween before then means the action never runs.
#include "tween/TweenHandle.h"

#include <functional>

namespace com {

Tweening::TweenHandle DelayedAction(float delay, std::function<void()> action);

} // namespace com
