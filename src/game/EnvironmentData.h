#pragma once
// The description of one environment (art names resolved against content/ by the scene builder):
// its street chunks, start and end pieces, the board's looks and the enemies' outfits.
#include <string>
#include <vector>

namespace Belmaro {

struct EnvironmentData {
    std::string Name = "Untitled Environment";
    std::string NonMovableTemplate;
    std::vector<std::string> Chunks;
    std::string StartChunk;
    std::string EndChunk;
    std::string FieldBackgroundSprite;
    std::string FieldBlockSprite;
    std::vector<std::string> FieldBreakableSprites; // by remaining cell health - 1
    std::string EnvironmentBossSkin;                // skinName of an entry of GameDatabase::Skins
    std::vector<std::string> EnvironmentEnemySkins; // skinNames of entries of GameDatabase::Skins

    bool operator==(const EnvironmentData&) const = default;
};

} // namespace Belmaro
