/*
 * Holds one JSON document for the whole process and hands out parts of it. Loading picks a source
 * (replayed text, a set path or the default resource), and the text from any of them goes through
 * LoadText, which stores the result only when its checks pass. Each load starts by clearing, so a
 * refused document leaves an empty object rather than the previous one. The accessors do not check
 * types again; they rely on LoadText having done so.
 */
#include "sdk/RemoteConfig.h"

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"

namespace OrvexSdk {

namespace {

struct State {
    std::filesystem::path path;
    nlohmann::json document = nlohmann::json::object();
    bool has = false;
    bool replayed = false;
    // Empty while replayed is true means the recording had no document, which is why the flag is
    // kept apart from the text.
    std::optional<std::string> replayedText;
    std::string replayedOrigin;
};

State& S() {
    static State s;
    return s;
}

void Refuse(const std::string& origin, const std::string& why) {
    Engine::Debug::LogError("[sdk] Remote configuration " + origin + " ignored: " + why);
}

} // namespace

void RemoteConfig::SetReplayedText(std::optional<std::string> text, const std::string& origin) {
    S().replayed = true;
    S().replayedText = std::move(text);
    S().replayedOrigin = origin;
}

bool RemoteConfig::Load() {
    // Replayed text outranks both a set path and the default resource. Clear resets only the
    // document and its flag, so the text is still there to load.
    if (S().replayed) {
        Clear();
        return S().replayedText && LoadText(*S().replayedText, S().replayedOrigin);
    }
    if (!S().path.empty()) return LoadFile(S().path);
    Clear();
    std::optional<std::string> text = Engine::Resources::LoadText(DefaultResource);
    // Having no default resource is an ordinary case, so nothing is logged here; LoadFile does log
    // a missing file.
    if (!text) return false;
    return LoadText(*text, (Engine::Resources::DataRoot() / "remote_config.json").string());
}

bool RemoteConfig::LoadFile(const std::filesystem::path& path) {
    Clear();
    const std::string origin = path.string();
    std::string text, error;
    switch (Engine::RegularFile::Read(path, text, error, MaxSize)) {
    case Engine::RegularFile::Status::Ok:
        return LoadText(text, origin);
    case Engine::RegularFile::Status::Missing:
        Refuse(origin, "no such file");
        return false;
    case Engine::RegularFile::Status::NotRegular:
        Refuse(origin, "not a regular file (a " + Engine::RegularFile::KindName(path) + ")");
        return false;
    case Engine::RegularFile::Status::TooLarge:
        Refuse(origin, "too large");
        return false;
    default:
        Refuse(origin, error);
        return false;
    }
}

bool RemoteConfig::LoadText(const std::string& text, const std::string& origin) {
    Clear();
    if (text.size() > MaxSize) {
        Refuse(origin, "too large");
        return false;
    }
    std::string problem;
    std::optional<nlohmann::json> parsed = Engine::Resources::ParseJson(text, problem);
    if (!parsed) {
        Refuse(origin, "not valid JSON (" + problem + ")");
        return false;
    }
    nlohmann::json doc = std::move(*parsed);
    if (!doc.is_object()) {
        Refuse(origin, "the document is not an object");
        return false;
    }
    if (auto it = doc.find("game_settings"); it != doc.end() && !it->is_object()) {
        Refuse(origin, "\"game_settings\" is not an object");
        return false;
    }
    // A fraction such as 1.5 or a quoted number is refused here, so Timestamp can convert without
    // meeting another type.
    if (auto it = doc.find("timestamp"); it != doc.end() && !it->is_number_integer()) {
        Refuse(origin, "\"timestamp\" is not an integer");
        return false;
    }
    // Integers above INT64_MAX parse as unsigned and would turn negative in Timestamp:
    // 9223372036854775807 passes, 9223372036854775808 is refused.
    if (auto it = doc.find("timestamp");
        it != doc.end() && it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) {
        Refuse(origin, "\"timestamp\" is out of range");
        return false;
    }
    S().document = std::move(doc);
    S().has = true;
    return true;
}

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

// The pointer leads into the stored document, so it must not be kept across a later load or Clear.
const nlohmann::json* RemoteConfig::GameSettings() {
    auto it = S().document.find("game_settings");
    return it != S().document.end() ? &*it : nullptr;
}

int64_t RemoteConfig::Timestamp() {
    auto it = S().document.find("timestamp");
    return it != S().document.end() ? it->get<int64_t>() : 0;
}

// Tells a document whose timestamp is 0 from one without any, since Timestamp returns 0 for both.
bool RemoteConfig::HasTimestamp() {
    return S().document.contains("timestamp");
}

} // namespace OrvexSdk
