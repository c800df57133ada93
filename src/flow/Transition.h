#pragma once
// The full-screen cover of the main scene: it slides down over the screen to hide a rebuild of
// the arena and slides away again, tinted in the colour of the environment behind it.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Managed.h"

#include <functional>
#include <vector>

namespace Belmaro {

class Transition : public Keel::Managed {
public:
    float Duration = 1.0f; // seconds of one slide
    Engine::Ref<Engine::Image> Overlay;
    Engine::Ref<Engine::Image> ExtraOverlay;
    Engine::Ref<Engine::RectTransform> OverlayRect;
    std::vector<Engine::Color> Colors; // by environment number

    // Anchored y of the cover: over the screen, gone below it, and waiting above it.
    static constexpr float CoveredY = -150.0f;
    static constexpr float GoneY = -2805.0f;
    static constexpr Engine::Vector2 ReadyPosition{0.0f, 2264.0f};

    // Covers the screen; `onComplete` once covered.
    void Show(std::function<void()> onComplete);
    // Uncovers the screen; `onComplete` once uncovered, then the cover waits above the screen.
    void Hide(std::function<void()> onComplete);
    // Tints both overlays in the colour of environment `ID`.
    void ChangeColorByID(int ID);

    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    // Slides the cover to `y`. A slide already on its way there takes `onArrived` along, so two
    // callers waiting for the same cover both hear of it; a slide the other way is replaced.
    void Slide(float y, std::function<void()> onArrived);

    float slidingTo_ = 0;
    bool sliding_ = false;
    std::vector<std::function<void()>> waiting_; // callbacks of the slide on its way
};

} // namespace Belmaro
