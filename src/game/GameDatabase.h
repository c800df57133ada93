#pragma once
// The designers' data of the game: levels sets, card templates and pictures, fighters with their
// outfits, attack steps and environments. Loaded by name ("GameDatabase", data/GameDatabase.json)
// and checked at load: every problem is reported once and play goes on with what is usable.
// Presentation assets are names, resolved against content/ by whoever draws them; the first
// database loaded is checked against the content once (DatabaseAssets).
#include "game/AnimationStep.h"
#include "game/EnvironmentData.h"
#include "game/Fighter.h"
#include "game/FighterInfo.h"
#include "game/LevelsSet.h"
#include "game/ObjectInformation.h"
#include "game/SkinThemes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class GameDatabase {
public:
    static constexpr std::string_view ResourceName = "GameDatabase";

    LevelsSet ActiveLevelsSet; // a copy of the set in use, chosen at start (Balance)
    LevelsSet OldLevelSet;
    LevelsSet NewLevelSet;
    int SoftHapticsChainLength = 5;
    int MaxPlayerShuffleMoves = 10;
    int RetriesPerLevel = 1;
    float NoThanksDelay = 1.5f;
    std::vector<std::string> CellItems; // card templates, index = card kind
    std::string CellPowerupFinisher;    // card template
    std::vector<ObjectInformation> Objects;
    std::string TileLockedSprite;
    std::string TileUnlockedSprite;
    std::string TileBreakableSprite;
    std::string TileEmptyField;
    std::vector<std::string> ObjectTextures; // derived by GenerateObjectIcons
    std::string TileLockedTexture;
    std::string TileBreakableTexture;
    std::string TileEmptyFieldTexture;
    std::string ScrollingDamageTemplate;
    std::string ScrollingCoinTemplate;
    std::string ScrollingFailTemplate;
    std::vector<Fighter> Fighters; // FighterId == index
    int ActiveSkinID = 0;          // not read by the game
    std::vector<SkinThemes> Skins;
    std::vector<AnimationStep> CharacterAnimations; // by attack number
    std::vector<EnvironmentData> Environments;

    // The loaded database: loaded (Load()) on first access and again after Release().
    // References stay valid until Release() or SetGlobal().
    static GameDatabase& Global();
    static void Release();
    static bool IsLoaded();
    // Replaces the held database (tests, tools).
    static void SetGlobal(GameDatabase database);

    // Reads data/<name>.json through the resources. A missing or unreadable document gives an
    // empty database and an error.
    static GameDatabase Load(std::string_view name = ResourceName);
    // Reads and checks a document. A malformed one gives an empty database and an error;
    // nothing throws. `sourceName` names the document in messages.
    static GameDatabase LoadFromJson(std::string_view text, std::string_view sourceName = ResourceName);

    // ActiveLevelsSet = OldLevelSet when useOldSet, else NewLevelSet.
    void SelectActiveLevelsSet(bool useOldSet);

    // Clears IsUnlocked of every fighter and outfit, then sets it for fighter 0 and its outfit 0.
    void ResetUnlockedOutfitAndFighters();

    // Fighters[id], or nullptr.
    const Fighter* GetFighter(int id) const;
    // Outfit `outfitId` of fighter `fighterId`, or nullptr.
    const FighterSkin* GetOutfit(int fighterId, int outfitId) const;
    // The entry of Skins with this skinName, or nullptr.
    const SkinThemes* FindSkin(std::string_view skinName) const;
    // CharacterAnimations[attackNumber], or nullptr.
    const AnimationStep* GetAnimationStep(int attackNumber) const;

    // The saved fighters reconciled with this database: one entry per database fighter in
    // database order; a saved fighter keeps its Id and Unlocked, each outfit keeps its saved
    // state when the save has a skin with its OutfitId, and everything new takes the database's
    // defaults. Saved entries the database no longer has are dropped.
    std::vector<FighterInfo> ReconcileFighterInfo(const std::vector<FighterInfo>& saved) const;

    // Authoring operations (tools/dbtool), not called by the game.
    // Rebuilds ObjectTextures from the ObjectIcon of each Objects entry and the three tile
    // textures from their sprites.
    void GenerateObjectIcons();
    // Every sprite is its own picture in content/, covering its texture in full, so its texture
    // is the picture of the same name.
    static std::string ConvertSpriteToTexture(std::string_view sprite);
    // Sets each CharacterAnimations entry's MyID to its index.
    void ReadIDs();

    bool operator==(const GameDatabase&) const = default;

private:
    static std::unique_ptr<GameDatabase>& Held();
};

} // namespace Belmaro
