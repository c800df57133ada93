// Any bytes as the app settings document in the data folder, read the way the game reads it at
// start (OrvexApp's settings through Resources): never a crash or an escaping exception, and the
// keys are only ever texts taken from the document.
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/OrvexApp.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

using Belmaro::OrvexApp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        Engine::Debug::SetConsoleMode(Engine::Debug::ConsoleMode::Off);
        unsetenv(OrvexApp::AppKeyVariable);
        unsetenv(OrvexApp::AppSecretVariable);
        std::string pattern = (std::filesystem::temp_directory_path() / "sb-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Engine::Resources::SetDataRoot(pattern);
        return std::filesystem::path(pattern);
    }();
    {
        std::ofstream out(folder / "app_settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    OrvexApp::ReloadSettings();
    const OrvexApp::Settings& s = OrvexApp::GetSettings();
    // The oracle: a text member of a valid object document is taken as it is, anything else
    // leaves the setting empty (the environment is empty here).
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    const auto expected = [&](const char* key) {
        if (doc.is_discarded() || !doc.is_object()) return std::string();
        const auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (s.appKeyDesktop != expected("appKeyDesktop") || s.appSecretAndroid != expected("appSecretAndroid") ||
        s.displayName != expected("displayName") || s.bundleIdIOS != expected("bundleIdIOS"))
        std::abort();
    OrvexApp::AppKey(Engine::RuntimePlatform::LinuxPlayer);
    OrvexApp::AppSecret(Engine::RuntimePlatform::Android);
    return 0;
}
