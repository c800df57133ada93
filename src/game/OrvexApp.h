#pragma once
// The publisher SDK's side of the game: the ad placement identifiers and the start-up of the SDK.
// App keys, secrets and store identities are settings of the build ("app_settings" in the data
// folder, or the environment), never part of the code.
#include "engine/core/Application.h"

#include <string>

namespace Belmaro {

class OrvexApp {
public:
    static constexpr const char* AD_INTERSTITIAL_NEXT_LEVEL = "ad_interstitial_next_level";
    static constexpr const char* AD_INTERSTITIAL_RETRY_LEVEL = "ad_interstitial_retry_level";
    static constexpr const char* AD_INTERSTITIAL_FAIL_LEVEL = "ad_interstitial_fail_level";
    static constexpr const char* AD_INTERSTITIAL_MID_STAGE_COMPLETE = "ad_interstitial_mid_stage_complete";
    static constexpr const char* AD_REWARD_LEVEL_COMPLETE = "ad_rewarded_level_complete";
    static constexpr const char* AD_REWARD_COIN_GENERATOR = "ad_rewarded_coin_generator";
    static constexpr const char* AD_REWARD_REVIVE = "ad_rewarded_revive";
    static constexpr const char* AD_REWARD_FREE_UPGRADE = "ad_rewarded_free_upgrade";
    static constexpr const char* AD_REWARD_MORE_CHESTS = "ad_rewarded_chestroom_get_keys_1";
    static constexpr const char* AD_REWARD_CLAIM_OUTFIT = "ad_rewarded_claim_outfit";
    static constexpr const char* AD_REWARD_MORE_CHESTS2 = "ad_rewarded_chestroom_get_keys_2";

    // The data resource holding the SDK settings, and the variables that override its app key
    // and secret for the running platform.
    static constexpr const char* SettingsResource = "app_settings";
    static constexpr const char* AppKeyVariable = "ORVEX_APP_KEY";
    static constexpr const char* AppSecretVariable = "ORVEX_APP_SECRET";

    struct Settings {
        std::string appKeyAndroid;
        std::string appSecretAndroid;
        std::string appKeyIOS;
        std::string appSecretIOS;
        std::string appKeyDesktop; // desktop builds, the SDK stand-in's own platform
        std::string appSecretDesktop;
        std::string displayName;
        std::string bundleIdAndroid;
        std::string bundleIdIOS;
        bool notificationsEnabled = false;
    };

    // Read on first use: the resource, then the environment variables on top.
    static const Settings& GetSettings();
    // Replaces the settings (tests, tools); nothing is read afterwards.
    static void SetSettings(Settings settings);
    // Forgets the settings so that the next use reads them again.
    static void ReloadSettings();

    static std::string AppKey(Engine::RuntimePlatform platform);
    static std::string AppSecret(Engine::RuntimePlatform platform);

    // Run once at application start, before the first scene loads: starts the SDK with the
    // platform's app key, hides its banner and takes over the remote configuration.
    static void Init();
};

} // namespace Belmaro
