#pragma once
// The simulated provider's full-screen ad, drawn by the window layer: a dark overlay canvas above
// everything (it takes every touch while shown) with the caption "Ad", what is being shown, a
// countdown to the result and a close control. It attaches itself to the presentation events
// when created, shows at the start of each presentation and goes at its end, in the same
// frame the result is reported, so whatever the game opens for the result is never behind it.
// The result is always the one the provider's mode gives; the close control only takes the
// overlay away early (the provider still reports when its delay is over).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/Ads.h"

#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace OrvexSdk {

class AdPanel : public Engine::Component {
public:
    static constexpr int SortingOrder = 30000; // above every canvas of the game
    static constexpr const char* Caption = "Ad";

    AdPanel();

    // The panel of the process, built (kept across scene loads) when there is none yet.
    static AdPanel* Ensure();
    static AdPanel* Instance();

    bool IsShown() const;
    // The presentation on screen (empty when hidden).
    const std::optional<AdPresentation>& Presentation() const { return shown_; }
    // Whole seconds left until the provider reports, as the countdown shows them.
    int SecondsLeft() const;
    std::string CountdownText() const;
    // What the close control does when pressed.
    void Dismiss();

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Show(const AdPresentation& ad);
    void Hide();
    void Refresh();

    Engine::ScopedSubscription started_, ended_;
    std::optional<AdPresentation> shown_;
    float delay_ = 0;
    float elapsed_ = 0;
    int shownFrame_ = -1;
    Engine::Ref<Engine::GameObject> overlay_;
    Engine::Ref<Engine::Text> detail_, countdown_;
    Engine::Ref<Engine::Image> progress_;
};

} // namespace OrvexSdk
