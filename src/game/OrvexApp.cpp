/*
 * Holds one process-wide copy of the app settings and starts the publisher SDK from it. The
 * settings are read lazily: the first caller of GetSettings fills the held copy from the data
 * resource and the environment, and later callers share it until it is replaced or reset. Init
 * picks the running platform's key from that copy, so settings meant to affect the start must be
 * in place before it runs.
 */
#include "game/OrvexApp.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/Balance.h"
#include "sdk/Sdk.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

namespace Belmaro {

namespace {

// An empty optional means "not read yet". As a local static it is built on the first call, so it
// does not depend on the initialization order of other globals.
std::optional<OrvexApp::Settings>& Held() {
    static std::optional<OrvexApp::Settings> settings;
    return settings;
}

// A missing key leaves the out value as it was without a message, while a value of another type is
// also left out but logged.
void ReadText(const nlohmann::json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Engine::Debug::LogWarning(std::string("App settings: \"") + key + "\" is not a text; ignored");
}

OrvexApp::Settings ReadSettings() {
    OrvexApp::Settings s;
    if (std::optional<nlohmann::json> doc = Engine::Resources::LoadJson(OrvexApp::SettingsResource)) {
        if (doc->is_object()) {
            ReadText(*doc, "appKeyAndroid", s.appKeyAndroid);
            ReadText(*doc, "appSecretAndroid", s.appSecretAndroid);
            ReadText(*doc, "appKeyIOS", s.appKeyIOS);
            ReadText(*doc, "appSecretIOS", s.appSecretIOS);
            ReadText(*doc, "appKeyDesktop", s.appKeyDesktop);
            ReadText(*doc, "appSecretDesktop", s.appSecretDesktop);
            ReadText(*doc, "displayName", s.displayName);
            ReadText(*doc, "bundleIdAndroid", s.bundleIdAndroid);
            ReadText(*doc, "bundleIdIOS", s.bundleIdIOS);
            auto it = doc->find("notificationsEnabled");
            // Unlike the texts, a value that is not a boolean is passed over silently and the flag
            // stays false.
            if (it != doc->end() && it->is_boolean()) s.notificationsEnabled = it->get<bool>();
        } else {
            Engine::Debug::LogWarning("App settings: the document is not an object; ignored");
        }
    }
    // The environment names the key of the platform being run.
    Engine::RuntimePlatform p = Engine::Application::platform();
    // The test is for null, which getenv returns for an unset variable, so a variable set to an
    // empty text still replaces the key. Platforms other than Android and iPhone share the desktop
    // fields.
    if (const char* key = std::getenv(OrvexApp::AppKeyVariable)) {
        std::string& target = p == Engine::RuntimePlatform::Android        ? s.appKeyAndroid
                              : p == Engine::RuntimePlatform::IPhonePlayer ? s.appKeyIOS
                                                                           : s.appKeyDesktop;
        target = key;
    }
    if (const char* secret = std::getenv(OrvexApp::AppSecretVariable)) {
        std::string& target = p == Engine::RuntimePlatform::Android        ? s.appSecretAndroid
                              : p == Engine::RuntimePlatform::IPhonePlayer ? s.appSecretIOS
                                                                           : s.appSecretDesktop;
        target = secret;
    }
    return s;
}

} // namespace

const OrvexApp::Settings& OrvexApp::GetSettings() {
    std::optional<Settings>& held = Held();
    if (!held) held = ReadSettings();
    return *held;
}

void OrvexApp::SetSettings(Settings settings) {
    // If settings are already held they are assigned over in place, so references from GetSettings
    // then show the new values.
    Held() = std::move(settings);
}

void OrvexApp::ReloadSettings() {
    // Destroys the held copy, so a reference kept from GetSettings must not be used after this.
    Held().reset();
}

// Returns a copy, which stays valid across ReloadSettings.
std::string OrvexApp::AppKey(Engine::RuntimePlatform platform) {
    const Settings& s = GetSettings();
    if (platform == Engine::RuntimePlatform::Android) return s.appKeyAndroid;
    if (platform == Engine::RuntimePlatform::IPhonePlayer) return s.appKeyIOS;
    return s.appKeyDesktop;
}

std::string OrvexApp::AppSecret(Engine::RuntimePlatform platform) {
    const Settings& s = GetSettings();
    if (platform == Engine::RuntimePlatform::Android) return s.appSecretAndroid;
    if (platform == Engine::RuntimePlatform::IPhonePlayer) return s.appSecretIOS;
    return s.appSecretDesktop;
}

void OrvexApp::Init() {
    OrvexSdk::SdkConfiguration configuration;
    configuration.appKey = AppKey(Engine::Application::platform());
    OrvexSdk::Sdk::Initialize(configuration);
    OrvexSdk::Sdk::HideBanner();
    Balance::RetrieveConfigVariables();
}

} // namespace Belmaro
