/*
 * Gives the templates in Tweening.h new tweeners from the shared TweenManager.
 */
#include "tween/Tweening.h"

#include "tween/TweenManager.h"

namespace Tweening::detail {

Tweener* NewTweener() {
    return TweenManager::Get().NewTweener();
}

} // namespace Tweening::detail
