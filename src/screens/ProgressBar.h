#pragma once
// The simple bar: its picture slides between the empty and the full position in 0.3 s. The value
// is kept as given (no clamp, no number).
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace Belmaro {

class ProgressBar : public Engine::Component {
public:
    Engine::Ref<Engine::Image> MovableBar;
    float FullBarLocation = 0;  // anchored x of the bar when full
    float EmptyBarLocation = 0; // anchored x of the bar when empty

    static constexpr float SlideDuration = 0.3f;

    float Progress() const { return progress; }
    void SetProgress(float value);
    virtual void ChangeBarProgress(float value);

private:
    float progress = 0;
};

} // namespace Belmaro
