/*
 * Simulates an ad provider: a show request becomes an entry in a pending list, and its result is
 * delivered in a later frame. Begin marks an ad as on screen, queues it and raises the start
 * event; an interstitial with nothing to show is only queued. The loop hook then calls Update,
 * which ages the entries and reports those that are due. Mode and delay are copied into an entry
 * when its ad is shown.
 */
#include "sdk/Ads.h"
#include "sdk/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "sdk/Sdk.h"

namespace OrvexSdk {

Engine::Event<const AdPresentation&> Ads::OnPresentationStarted;
Engine::Event<const AdPresentation&> Ads::OnPresentationEnded;

namespace {

struct Pending {
    AdPresentation ad;
    bool presented = false; // false: an interstitial with nothing to show, closed next frame
    std::function<void(bool)> onResult;
    std::function<void()> onClosed;
    AdMode mode = AdMode::Reward; // the provider's mode when it was shown
    float delay = 0;
    float elapsed = 0;
    int requestFrame = 0;
};

struct State {
    AdMode mode = AdMode::Reward;
    std::optional<float> delay;
    std::vector<Pending> pending;
    bool showing = false;
    std::vector<AdPresentation> history;
    int lastUpdateFrame = -1;
    int hook = 0;
};

State& S() {
    static State s;
    return s;
}

// The result must come on the main loop, so a hook is in place before anything is pending.
void EnsureHook() {
    // 0 stands for no hook yet, so repeated requests share a single hook.
    if (!S().hook) S().hook = Engine::Loop::AddHook(Engine::FramePhase::Update, [] { Ads::Update(); });
}

bool ProviderHasAd() {
    return Sdk::IsInitialized() && S().mode != AdMode::Unavailable && !S().showing;
}

void Queue(Pending p) {
    EnsureHook();
    p.requestFrame = Engine::Time::frameCount;
    S().pending.push_back(std::move(p));
}

void Begin(AdPresentation ad, std::function<void(bool)> onResult, std::function<void()> onClosed) {
    State& s = S();
    // Set before the start event, so a listener that asks for another ad finds none ready and
    // cannot nest a second presentation.
    s.showing = true;
    Pending p;
    p.ad = ad;
    p.presented = true;
    p.onResult = std::move(onResult);
    p.onClosed = std::move(onClosed);
    p.mode = s.mode;
    p.delay = Ads::Delay();
    Queue(std::move(p));
    Ads::OnPresentationStarted(ad);
}

} // namespace

std::optional<AdMode> ParseAdMode(std::string_view text) {
    if (text == "reward") return AdMode::Reward;
    if (text == "decline") return AdMode::Decline;
    if (text == "unavailable") return AdMode::Unavailable;
    return std::nullopt;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
    case AdMode::Reward:
        return "reward";
    case AdMode::Decline:
        return "decline";
    case AdMode::Unavailable:
        return "unavailable";
    }
    return "reward";
}

void Ads::SetMode(AdMode mode) {
    S().mode = mode;
}
AdMode Ads::Mode() {
    return S().mode;
}

void Ads::SetDelay(std::optional<float> seconds) {
    if (seconds && !(*seconds >= 0)) seconds = 0.0f; // negative or NaN: at once
    S().delay = seconds;
}

float Ads::Delay() {
    if (S().delay) return *S().delay;
    return Engine::Application::isHeadless() ? 0.0f : DefaultDelay;
}

bool Ads::IsRewardedReady(const std::string& /*placement*/) {
    return ProviderHasAd();
}

bool Ads::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    const bool ready = IsRewardedReady(placement);
    Analytics::AdRequested("rewarded", placement, ready);
    if (!ready) return false;
    Begin({AdFormat::Rewarded, placement, false}, std::move(onResult), nullptr);
    return true;
}

void Ads::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
    Analytics::AdRequested("interstitial", placement, ProviderHasAd());
    if (ProviderHasAd()) {
        Begin({AdFormat::Interstitial, placement, false}, nullptr, std::move(onClosed));
        return;
    }
    // With presented false and the delay left at 0, this entry falls due on the next frame and
    // runs only onClosed: no events, no history, and the showing flag of another ad stays
    // untouched.
    Pending p;
    p.ad = {AdFormat::Interstitial, placement, false};
    p.onClosed = std::move(onClosed);
    Queue(std::move(p));
}

bool Ads::IsShowing() {
    return S().showing;
}

const std::vector<AdPresentation>& Ads::History() {
    return S().history;
}

void Ads::Update() {
    State& s = S();
    int frame = Engine::Time::frameCount;
    // A second pass in one frame would add the same delta time twice and end ads early.
    if (frame == s.lastUpdateFrame) return;
    s.lastUpdateFrame = frame;

    // Results are taken out first: a callback may show the next ad.
    std::vector<Pending> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        // Time counts from the frame after the request, whatever phase it came in.
        if (frame != it->requestFrame) it->elapsed += Engine::Time::unscaledDeltaTime;
        // With a delay of 2 and frames of 0.5 seconds, an ad requested in frame 10 is due in frame
        // 14. A delay of 0 still waits for frame 11, which keeps results out of the Show call; the
        // tolerance absorbs rounding in the sum.
        bool ready = frame != it->requestFrame && it->elapsed >= it->delay - 1e-4f;
        if (ready) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        if (p.presented) {
            // Uses the mode saved at the start, so SetMode during an ad changes only later ones.
            // Interstitials are never rewarded.
            p.ad.rewarded = p.ad.format == AdFormat::Rewarded && p.mode == AdMode::Reward;
            // The order matters: with the flag cleared and the end event raised before the
            // callbacks, a callback can show the next ad at once, and the panel's Hide cannot take
            // away the new overlay.
            s.showing = false;
            s.history.push_back(p.ad);
            OnPresentationEnded(p.ad);
        }
        if (p.onResult) p.onResult(p.ad.rewarded);
        if (p.onClosed) p.onClosed();
    }
}

void Ads::ResetForTests() {
    State& s = S();
    s.mode = AdMode::Reward;
    s.delay.reset();
    s.pending.clear();
    s.showing = false;
    s.history.clear();
    // The loop hook stays registered, and its id is kept so that no second one is added; -1 lets
    // Update run again even in the current frame.
    s.lastUpdateFrame = -1;
    OnPresentationStarted.Clear();
    OnPresentationEnded.Clear();
}

} // namespace OrvexSdk
