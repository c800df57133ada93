#pragma once
// A loading bar that grows in width from BarSizeMin to the width it was made with.
#include "engine/ui/RectTransform.h"
#include "framework/Managed.h"

namespace Belmaro {

class LoadingProgressBar : public Keel::Managed {
public:
    Engine::Ref<Engine::RectTransform> Bar;
    float BarSizeMin = 30.0f;

    void Construct() override;
    // Clamped to 0 .. 1; the height stays.
    void SetProgress(float progress);
    float BarSizeMax() const { return barSizeMax_; }

    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    float barSizeMax_ = 0.0f;
    bool measured_ = false;
};

} // namespace Belmaro
