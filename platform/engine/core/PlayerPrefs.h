#pragma once
// The persistent key-value store: integers, floats and strings under string keys, kept in
// "playerprefs.json" in the persistent data folder. The file is read on first use (and again
// when the data folder changes) and replaced atomically on Save; changes are also saved at the
// end of the frame in which they were made, so a crash loses at most that frame.
#include <filesystem>
#include <string>

namespace Engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store now if it changed; false when the file could not be written.
    static bool Save();
    // Forgets unsaved changes and reads the file again.
    static void Reload();

    static std::filesystem::path FilePath();
    static constexpr const char* FileName = "playerprefs.json";
};

} // namespace Engine
