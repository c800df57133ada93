#pragma once
// The publisher SDK stand-in: initialisation with an app key, the banner, the store's
// rate-the-game prompt and privacy consent. Ads, analytics and the remote configuration have
// their own classes (Ads.h, Analytics.h, RemoteConfig.h).
#include <string>

namespace OrvexSdk {

struct SdkConfiguration {
    // A setting of the build or the environment, never written in code.
    std::string appKey;
};

class Sdk {
public:
    // Checks the key, reads the remote configuration (RemoteConfig::Load) and shows the banner.
    // A missing or malformed key is an error: the SDK stays uninitialised (no ads, no analytics,
    // no remote configuration). A second call does nothing and returns the first one's result.
    static bool Initialize(const SdkConfiguration& configuration);
    static bool IsInitialized();
    static bool IsValidAppKey(const std::string& key);

    static void HideBanner();
    static bool IsBannerVisible();

    // The store's rate-the-game prompt (on phones the store draws it; here it is recorded).
    static void ShowRateAppPopup();
    static int RateAppPopupCount();

    // Withdraws the user's consent to data processing: analytics stop, now and in later runs.
    static void RevokeConsent();
    static bool IsConsentWithdrawn();
    static constexpr const char* ConsentKey = "OrvexSdk.ConsentWithdrawn"; // in PlayerPrefs

    // The SDK's per-frame work (ads); registered on the loop by the SDK itself.
    static void Update();

    // Back to the state before Initialize, for tests (ads, analytics and configuration too).
    static void ResetForTests();
};

} // namespace OrvexSdk
