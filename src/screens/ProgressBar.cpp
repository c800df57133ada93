/*
 * Slides a bar picture to a place between two x positions and remembers the last value given.
 */
#include "screens/ProgressBar.h"

#include "engine/ui/RectTransform.h"
#include "tween/Tweening.h"

namespace Belmaro {

void ProgressBar::SetProgress(float value) {
    ChangeBarProgress(value);
    progress = value;
}

void ProgressBar::ChangeBarProgress(float value) {
    Engine::RectTransform* bar = MovableBar ? MovableBar->rectTransform() : nullptr;
    if (!bar) return;
    Tweening::DOKill(bar);
    // Values outside 0 to 1 land beyond the ends: with -200 empty and 0 full, 0.25 gives -150 and
    // 1.5 gives 100.
    const float x = EmptyBarLocation + (FullBarLocation - EmptyBarLocation) * value;
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(bar, x, Tweening::Axis::X,
                                                                          SlideDuration);
}

} // namespace Belmaro
