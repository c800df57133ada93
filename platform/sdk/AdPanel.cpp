/*
 * Draws the full-screen overlay for a simulated ad and counts down to its result. Ensure builds
 * one panel, and its constructor subscribes to the two presentation events of Ads, which then
 * drive Show and Hide. While an ad is on screen, Update adds unscaled time and Refresh writes it
 * to the countdown and the progress bar. The panel keeps its own clock for display and never
 * reports a result: that comes from Ads::Update, so dismissing the overlay leaves the pending ad
 * as it was.
 */
#include "sdk/AdPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace OrvexSdk {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

Engine::Ref<AdPanel>& Current() {
    static Engine::Ref<AdPanel> panel;
    return panel;
}

// The close control: a press anywhere on it takes the overlay away.
class CloseControl : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<AdPanel> Panel;
    void OnPointerClick(Engine::PointerEventData& e) override {
        // Other buttons are ignored. Dismiss only hides the overlay, so Ads::IsShowing stays true,
        // and no other ad can start, until the provider's delay runs out.
        if (e.button == Engine::PointerEventData::InputButton::Left && Panel) Panel->Dismiss();
    }
};

RectTransform* Rect(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* r = static_cast<RectTransform*>(go->transform());
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

Engine::Text* Label(const char* name, Engine::Transform* parent, Vector2 position, Vector2 size, int fontSize,
                    Color color, Engine::FontStyle style = Engine::FontStyle::Normal) {
    RectTransform* r = Rect(name, parent, {0.5f, 0.5f}, position, size);
    auto* t = r->gameObject()->AddComponent<Engine::Text>();
    t->fontSize = fontSize;
    t->fontStyle = style;
    t->color = color;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    // Text is left out of hit testing, so a press on the cross reaches the close control's image
    // beneath it.
    t->raycastTarget = false;
    return t;
}

const char* FormatName(AdFormat f) {
    return f == AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
}

} // namespace

AdPanel::AdPanel() {
    // Subscribing here rather than on waking means that a panel still switched off already hears
    // the events. Both handlers capture this, so OnDestroy has to drop the subscriptions.
    started_ = Ads::OnPresentationStarted.Subscribe(this, [this](const AdPresentation& ad) { Show(ad); });
    ended_ = Ads::OnPresentationEnded.Subscribe(this, [this](const AdPresentation&) { Hide(); });
}

AdPanel* AdPanel::Instance() {
    return Current().get();
}

AdPanel* AdPanel::Ensure() {
    if (AdPanel* p = Instance()) return p;
    // Built switched off and woken in the scene kept across loads, so a panel made while a
    // scene is still being built comes to life at once all the same.
    GameObject* root = GameObject::CreateWith<RectTransform>("AdPanel");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    auto* panel = root->AddComponent<AdPanel>();
    panel->Build();
    Engine::Scenes::DontDestroyOnLoad(root);
    root->SetActive(true);
    Current().Reset(panel);
    return panel;
}

void AdPanel::Build() {
    GameObject* overlay = GameObject::CreateWith<RectTransform>("Overlay", transform());
    auto* full = static_cast<RectTransform*>(overlay->transform());
    full->SetAnchors({0, 0}, {1, 1});
    full->SetSizeDelta({0, 0});
    auto* dim = overlay->AddComponent<Engine::Image>();
    dim->color = Color(0.03f, 0.03f, 0.06f, 0.94f); // takes every touch meant for the game below
    overlay_.Reset(overlay);

    Engine::Transform* o = overlay->transform();
    Engine::Text* caption =
        Label("Caption", o, {0, 180}, {900, 280}, 240, Color::white(), Engine::FontStyle::Bold);
    caption->text = Caption;
    auto* outline = caption->gameObject()->AddComponent<Engine::Outline>();
    outline->effectColor = Color(0.95f, 0.72f, 0.2f, 0.9f);
    outline->effectDistance = {4, -4};
    detail_.Reset(Label("Detail", o, {0, -10}, {1000, 70}, 46, Color(0.75f, 0.77f, 0.85f)));
    countdown_.Reset(Label("Countdown", o, {0, -130}, {900, 100}, 72, Color::white()));

    RectTransform* track = Rect("Progress", o, {0.5f, 0.5f}, {0, -240}, {640, 18});
    track->gameObject()->AddComponent<Engine::Image>()->color = Color(1, 1, 1, 0.18f);
    // The zero size given here becomes a full stretch once the anchors span the track, so the fill
    // covers it exactly and only fillAmount decides how much is seen.
    RectTransform* fillRect = Rect("Fill", track, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillRect->SetAnchors({0, 0}, {1, 1});
    auto* fill = fillRect->gameObject()->AddComponent<Engine::Image>();
    fill->color = Color(0.95f, 0.72f, 0.2f);
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    progress_.Reset(fill);

    RectTransform* close = Rect("Close", o, {1, 1}, {-110, -110}, {120, 120});
    close->gameObject()->AddComponent<Engine::Image>()->color = Color(1, 1, 1, 0.16f);
    close->gameObject()->AddComponent<CloseControl>()->Panel.Reset(this);
    Engine::Text* cross =
        Label("Cross", close, {0, 4}, {120, 120}, 84, Color::white(), Engine::FontStyle::Bold);
    cross->text = "\xC3\x97"; // ×

    // Hidden until the next start event: a panel built while an ad is running does not show that
    // one.
    overlay->SetActive(false);
}

bool AdPanel::IsShown() const {
    return overlay_ && overlay_->activeSelf();
}

int AdPanel::SecondsLeft() const {
    if (!shown_) return 0;
    // Rounds up, so a started second still counts: with a delay of 2, 0.5 elapsed gives 2 and 1.5
    // gives 1. The small subtraction keeps rounding error from adding a second, and max stops a
    // late frame from going below 0.
    return std::max(0, static_cast<int>(std::ceil(delay_ - elapsed_ - 1e-4f)));
}

std::string AdPanel::CountdownText() const {
    if (!shown_) return {};
    const int left = SecondsLeft();
    return left > 0 ? "Ends in " + std::to_string(left) : "Ending";
}

void AdPanel::Show(const AdPresentation& ad) {
    shown_ = ad;
    // Begin copied the same delay into the pending ad just before raising the event, so display
    // and provider count to the same end.
    delay_ = Ads::Delay();
    elapsed_ = 0;
    shownFrame_ = Engine::Time::frameCount;
    if (overlay_) {
        overlay_->SetActive(true);
        overlay_->transform()->SetAsLastSibling();
    }
    if (detail_) detail_->text = std::string(FormatName(ad.format)) + "  \xC2\xB7  " + ad.placement;
    Refresh();
}

void AdPanel::Hide() {
    // Emptying shown_ stops Update and blanks CountdownText. Running twice does no harm, which
    // matters because the end event arrives even after Dismiss.
    shown_.reset();
    if (overlay_) overlay_->SetActive(false);
}

void AdPanel::Dismiss() {
    Hide();
}

void AdPanel::Refresh() {
    if (countdown_) countdown_->text = CountdownText();
    // A zero delay, the default in headless runs, would divide by zero, so the bar is shown full
    // instead.
    if (progress_) progress_->fillAmount = delay_ > 0 ? Engine::Mathf::Clamp01(elapsed_ / delay_) : 1.0f;
}

void AdPanel::Update() {
    // Ads run on real time (slow motion never stretches one), counted as the provider counts:
    // from the frame after the show.
    if (!shown_ || Engine::Time::frameCount == shownFrame_) return;
    elapsed_ += Engine::Time::unscaledDeltaTime;
    Refresh();
}

void AdPanel::OnDestroy() {
    started_.Reset();
    ended_.Reset();
}

} // namespace OrvexSdk
