/*
 * Keeps the SDK's on/off state, banner flag and prompt count in one process-wide struct, while
 * consent lives in PlayerPrefs and so outlasts the run. Initialize comes first: a valid key turns
 * the SDK and banner on and loads the remote configuration. Update passes the frame's work on to
 * Ads.
 */
#include "sdk/Sdk.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "sdk/RemoteConfig.h"

namespace OrvexSdk {

namespace {

struct State {
    bool attempted = false;
    bool initialized = false;
    bool banner = false;
    int ratePrompts = 0;
};

State& S() {
    static State s;
    return s;
}

} // namespace

bool Sdk::IsValidAppKey(const std::string& key) {
    if (key.empty() || key.size() > 256) return false;
    // Accepts 0x21 to 0x7e only, so spaces, line ends and the bytes of non-ASCII characters are
    // refused.
    for (unsigned char c : key)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool Sdk::Initialize(const SdkConfiguration& configuration) {
    State& s = S();
    if (s.attempted) return s.initialized;
    // Set before the key check so that a failure sticks too: a later call with a good key still
    // returns false.
    s.attempted = true;
    // The key itself is never logged: it is a credential of the publisher account.
    if (!IsValidAppKey(configuration.appKey)) {
        Engine::Debug::LogError(configuration.appKey.empty()
                                    ? "[sdk] No app key is set; the SDK stays off"
                                    : "[sdk] The app key is malformed; the SDK stays off");
        return false;
    }
    s.initialized = true;
    s.banner = true;
    // The result is ignored because the SDK counts as initialised even without a document.
    RemoteConfig::Load();
    return true;
}

bool Sdk::IsInitialized() {
    return S().initialized;
}

void Sdk::HideBanner() {
    S().banner = false;
}
bool Sdk::IsBannerVisible() {
    return S().banner;
}

void Sdk::ShowRateAppPopup() {
    ++S().ratePrompts;
}
int Sdk::RateAppPopupCount() {
    return S().ratePrompts;
}

void Sdk::RevokeConsent() {
    Engine::PlayerPrefs::SetInt(ConsentKey, 1);
    Engine::PlayerPrefs::Save();
}

bool Sdk::IsConsentWithdrawn() {
    return Engine::PlayerPrefs::GetInt(ConsentKey, 0) == 1;
}

void Sdk::Update() {
    Ads::Update();
}

void Sdk::ResetForTests() {
    S() = State{};
    Ads::ResetForTests();
    Analytics::ResetForTests();
    RemoteConfig::Clear();
    RemoteConfig::SetPath({});
}

} // namespace OrvexSdk
