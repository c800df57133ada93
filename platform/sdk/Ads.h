#pragma once
// Rewarded and interstitial ads from a simulated provider. The mode says what the provider does:
// Reward (an ad is ready and watched to the end), Decline (ready, but closed early: no reward),
// Unavailable (no ad to show). A shown ad reports its result after a delay of unscaled time, on
// the main thread, from the loop's Update phase; nothing is ever reported inside the Show call.
// A window layer draws the ad full screen by watching the presentation events.
#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvexSdk {

enum class AdMode { Reward, Decline, Unavailable };
std::optional<AdMode> ParseAdMode(std::string_view text); // "reward", "decline", "unavailable"
const char* AdModeName(AdMode mode);

enum class AdFormat { Rewarded, Interstitial };

struct AdPresentation {
    AdFormat format;
    std::string placement;
    bool rewarded = false; // the result, once ended (rewarded ads)
};

class Ads {
public:
    static void SetMode(AdMode mode);
    static AdMode Mode();
    // Seconds from showing to the result; by default DefaultDelay, or 0 in headless runs.
    static void SetDelay(std::optional<float> seconds);
    static float Delay();
    static constexpr float DefaultDelay = 2.0f;

    // Ready when the SDK is initialised, the provider has ads and no ad is on screen.
    static bool IsRewardedReady(const std::string& placement);
    // Shows a rewarded ad when one is ready (false otherwise: then nothing is ever reported).
    // onResult(true) when it was watched to the end, onResult(false) when closed early.
    static bool ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
    // Shows an interstitial; onClosed runs when it closes, or on the next frame when there is
    // none to show (no ads, another ad on screen, SDK not initialised).
    static void ShowInterstitial(const std::string& placement, std::function<void()> onClosed);

    static bool IsShowing();
    static Engine::Event<const AdPresentation&> OnPresentationStarted;
    static Engine::Event<const AdPresentation&> OnPresentationEnded;
    // Every presentation that ended, oldest first.
    static const std::vector<AdPresentation>& History();

    // Advances the pending ads; runs once per frame (a loop hook calls it; more calls in the
    // same frame do nothing).
    static void Update();
    // Forgets pending ads, history, mode and delay (tests).
    static void ResetForTests();
};

} // namespace OrvexSdk
