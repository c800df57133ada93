#pragma once
// A bar whose picture slides between an empty and a full position, with an optional number
// that counts along (the value shown for a full bar is the multiplier).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/TweenHandle.h"

#include <string>

namespace Belmaro {

class ProgressBar2 : public Engine::Component {
public:
    Engine::Ref<Engine::Image> MovableBar;
    float FullBarLocation = 0;  // anchored x of the bar when full
    float EmptyBarLocation = 0; // anchored x of the bar when empty
    Engine::Ref<Engine::Text> ProgressBarText;
    std::string ProgressBarSuffix;
    float ProgressBarMultiplier = 1;
    float ProgressBarTweenSpeed = 0.3f; // seconds of the bar's slide
    float ProgressBarTweenDelay = 0;
    // The least part of the bar shown for any value above 0, so a nearly empty bar (1 health of
    // 100) still shows a sliver; 0 draws every value to scale.
    float MinimumShown = 0;
    // Raised with the new value whenever Progress changes.
    Engine::Event<float> OnProgressChange;
    float progress = 0; // 0 .. 1, as last set

    float Progress() const { return progress; }
    // Clamped to 0 .. 1; a different value raises OnProgressChange and moves the bar.
    void SetProgress(float value);

    virtual void ChangeMultiplier(float value);
    virtual void ChangeBarProgress(float value);
    // Where the bar's picture stands for `value` (MinimumShown applied).
    float BarLocation(float value) const;
    // Empty at once: no slide, no count.
    void FullReset();

private:
    void WriteNumber(float value);

    float PrivateScrollableNumber = 0;
    Tweening::TweenHandle ScrollingNumberTween;
};

} // namespace Belmaro
