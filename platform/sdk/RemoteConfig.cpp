/*
 * Loads a JSON document and keeps it only when it passes every check. Load picks the source: a set
 * path goes through LoadFile, otherwise the default resource is used, and both end in LoadText,
 * which parses and validates. Each load clears the previous document first, so after a refusal
 * there is none rather than an old one. The getters rely on those checks and don't test types
 * again.
 */
#include "sdk/RemoteConfig.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace OrvexSdk {

namespace {

struct State {
    std::filesystem::path path;
    // Starts as an empty object and goes back to one in Clear, so lookups work without asking
    // whether a document was loaded.
    nlohmann::json document = nlohmann::json::object();
    bool has = false;
};

State& S() {
    static State s;
    return s;
}

void Refuse(const std::string& origin, const std::string& why) {
    Engine::Debug::LogError("[sdk] Remote configuration " + origin + " ignored: " + why);
}

} // namespace

bool RemoteConfig::Load() {
    if (!S().path.empty()) return LoadFile(S().path);
    Clear();
    std::optional<std::string> text = Engine::Resources::LoadText(DefaultResource);
    // The default file is optional, so its absence returns false without an error in the log.
    if (!text) return false;
    return LoadText(*text, (Engine::Resources::DataRoot() / "remote_config.json").string());
}

bool RemoteConfig::LoadFile(const std::filesystem::path& path) {
    Clear();
    std::string origin = path.string();
    std::error_code ec;
    // With the error code overload a failed lookup doesn't throw; a folder is refused here as
    // well.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Refuse(origin, "no such file");
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file never gets into memory. On failure file_size
    // gives the largest possible value, so ec decides which reason is logged.
    if (ec || size > MaxSize) {
        Refuse(origin, ec ? ec.message() : "too large");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file isn't refused here; it goes on to LoadText, where parsing fails on it.
    if (!in && size > 0) {
        Refuse(origin, "cannot be read");
        return false;
    }
    return LoadText(std::move(text).str(), origin);
}

bool RemoteConfig::LoadText(const std::string& text, const std::string& origin) {
    Clear();
    // Repeated here for text that didn't come through LoadFile. Exactly 4194304 bytes still
    // passes.
    if (text.size() > MaxSize) {
        Refuse(origin, "too large");
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Refuse(origin, "not valid JSON at byte " + std::to_string(e.byte));
        return false;
    }
    if (!doc.is_object()) {
        Refuse(origin, "the document is not an object");
        return false;
    }
    // The key may be absent, but if present it must be an object: null or a list refuses the whole
    // document.
    if (auto it = doc.find("game_settings"); it != doc.end() && !it->is_object()) {
        Refuse(origin, "\"game_settings\" is not an object");
        return false;
    }
    if (auto it = doc.find("timestamp"); it != doc.end() && !it->is_number_integer()) {
        Refuse(origin, "\"timestamp\" is not an integer");
        return false;
    }
    // The parser stores large positive integers as unsigned. 9223372036854775807 passes, while one
    // more would not fit the int64_t that Timestamp() returns.
    if (auto it = doc.find("timestamp");
        it != doc.end() && it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) {
        Refuse(origin, "\"timestamp\" is out of range");
        return false;
    }
    S().document = std::move(doc);
    S().has = true;
    return true;
}

// Leaves the path alone, so a later Load still reads the chosen file.
void RemoteConfig::Clear() {
    S().document = nlohmann::json::object();
    S().has = false;
}

void RemoteConfig::SetPath(const std::filesystem::path& path) {
    S().path = path;
}
const std::filesystem::path& RemoteConfig::Path() {
    return S().path;
}

bool RemoteConfig::HasDocument() {
    return S().has;
}
const nlohmann::json& RemoteConfig::Document() {
    return S().document;
}

// The pointer refers into the stored document, so it must not be kept across a load or Clear.
const nlohmann::json* RemoteConfig::GameSettings() {
    auto it = S().document.find("game_settings");
    return it != S().document.end() ? &*it : nullptr;
}

int64_t RemoteConfig::Timestamp() {
    auto it = S().document.find("timestamp");
    return it != S().document.end() ? it->get<int64_t>() : 0;
}

// Tells a stored timestamp of 0 from a missing one, which Timestamp() alone can't.
bool RemoteConfig::HasTimestamp() {
    return S().document.contains("timestamp");
}

} // namespace OrvexSdk
