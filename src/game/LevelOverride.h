#pragma once
// One remote replacement of level data: level LevelId plays the data at OverrideLevelId.
#include <ostream>
#include <string>

namespace Belmaro {

struct LevelOverride {
    int LevelId = 0;
    int OverrideLevelId = 0;

    LevelOverride() = default;
    LevelOverride(int levelId, int overrideLevelId) : LevelId(levelId), OverrideLevelId(overrideLevelId) {}

    // "(3 > 7)"
    std::string ToString() const {
        // Appended piece by piece: "(" + std::string trips a false -Wrestrict in GCC 12.
        std::string text("(");
        text += std::to_string(LevelId);
        text += " > ";
        text += std::to_string(OverrideLevelId);
        text += ')';
        return text;
    }

    bool operator==(const LevelOverride&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LevelOverride& entry) {
    return out << entry.ToString();
}

} // namespace Belmaro
