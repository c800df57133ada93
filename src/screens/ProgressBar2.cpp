/*
 * Turns a value from 0 to 1 into a sliding picture and a counting number, each of them optional. A
 * changed value is announced first, then the movements start, and only then is it stored.
 */
#include "screens/ProgressBar2.h"

#include "engine/ui/RectTransform.h"
#include "framework/Extensions.h"
#include "tween/Tweening.h"

#include <algorithm>
#include <cmath>

namespace Belmaro {

void ProgressBar2::SetProgress(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != progress) {
        OnProgressChange.Invoke(value);
        ChangeBarProgress(value);
    }
    // Stored last, because ChangeBarProgress starts the count from the old progress; listeners
    // called above still read the old value too.
    progress = value;
}

void ProgressBar2::ChangeBarProgress(float value) {
    if (Engine::RectTransform* bar = MovableBar ? MovableBar->rectTransform() : nullptr) {
        Tweening::DOKill(bar);
        const float x = BarLocation(value);
        Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                                 &Engine::RectTransform::SetAnchoredPosition>(bar, x, Tweening::Axis::X,
                                                                              ProgressBarTweenSpeed)
            .SetDelay(ProgressBarTweenDelay);
    }
    if (!ProgressBarText) return;
    ScrollingNumberTween.Kill();
    // The count starts at the stored progress: going from 0.2 to 0.5 with a multiplier of 100
    // counts from 20 to 50.
    PrivateScrollableNumber = progress * ProgressBarMultiplier;
    Engine::Ref<ProgressBar2> self(this);
    ScrollingNumberTween = Tweening::To([self] { return self ? self->PrivateScrollableNumber : 0.0f; },
                                        [self](float v) {
                                            if (!self) return;
                                            self->PrivateScrollableNumber = v;
                                            self->WriteNumber(v);
                                        },
                                        ProgressBarMultiplier * value, 0.5f)
                               .SetDelay(ProgressBarTweenDelay)
                               .SetTarget(this);
}

float ProgressBar2::BarLocation(float value) const {
    // With MinimumShown at 0.05, a value of 0.01 is drawn as 0.05, while 0 stays fully empty.
    const float shown = value > 0 ? std::max(value, std::clamp(MinimumShown, 0.0f, 1.0f)) : 0.0f;
    return EmptyBarLocation + (FullBarLocation - EmptyBarLocation) * shown;
}

void ProgressBar2::ChangeMultiplier(float value) {
    ProgressBarMultiplier = value;
    // Start and end are the same progress here, so at 0.5 and a new multiplier of 200 the count
    // runs from 100 to 100 and just rewrites the text.
    ChangeBarProgress(progress);
}

void ProgressBar2::FullReset() {
    // This may start a slide and a count, so both are killed below before the empty state is
    // written directly.
    SetProgress(0);
    ScrollingNumberTween.Kill();
    PrivateScrollableNumber = 0;
    if (ProgressBarText) WriteNumber(0);
    if (Engine::RectTransform* bar = MovableBar ? MovableBar->rectTransform() : nullptr) {
        Tweening::DOKill(bar);
        Engine::Vector2 p = bar->anchoredPosition();
        p.x = EmptyBarLocation;
        bar->SetAnchoredPosition(p);
    }
}

void ProgressBar2::WriteNumber(float value) {
    if (ProgressBarText)
        ProgressBarText->text =
            Extensions::ConvertNumber(static_cast<int>(std::lround(value))) + ProgressBarSuffix;
}

} // namespace Belmaro
