/*
 * Keeps the process's one game database behind a pointer filled on first access, and builds it
 * from a JSON document: text is read, parsed, validated and summed up in the log. A failed load
 * still returns a database object, so callers of Global get a reference and never a load error.
 * Choosing the active levels set is a separate call. The remaining methods look up entries with
 * range checks, merge saved fighters into the database's list, and rebuild derived fields for
 * tools.
 */
#include "game/GameDatabase.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "framework/Log.h"
#include "game/DatabaseAssets.h"
#include "game/DatabaseReader.h"
#include "game/DatabaseValidator.h"

namespace Belmaro {

// The pointer lives in a function-local static, so it exists from the first call on, even one made
// during static initialisation. It is returned by reference because Global, Release and SetGlobal
// must all replace the same pointer.
std::unique_ptr<GameDatabase>& GameDatabase::Held() {
    static std::unique_ptr<GameDatabase> held;
    return held;
}

// An empty database from a failed load is held like any other, so later calls neither retry nor
// log again until Release. One given to SetGlobal skips the content check made here.
GameDatabase& GameDatabase::Global() {
    auto& held = Held();
    if (!held) {
        held = std::make_unique<GameDatabase>(Load());
        // The first database a process plays with is checked against the content it draws from.
        DatabaseAssets::CheckLoaded(*held);
    }
    return *held;
}

void GameDatabase::Release() {
    Held().reset();
}

bool GameDatabase::IsLoaded() {
    return Held() != nullptr;
}

void GameDatabase::SetGlobal(GameDatabase database) {
    Held() = std::make_unique<GameDatabase>(std::move(database));
}

GameDatabase GameDatabase::Load(std::string_view name) {
    std::optional<std::string> text = Engine::Resources::LoadText(name);
    if (!text) {
        Engine::Debug::LogError(
            std::string(DatabaseReport::Prefix) + "Game database <b>" + std::string(name) +
            "</b> could not be loaded from the data folder; the game has no levels or fighters");
        return GameDatabase{};
    }
    return LoadFromJson(*text, name);
}

GameDatabase GameDatabase::LoadFromJson(std::string_view text, std::string_view sourceName) {
    DatabaseReport report;
    // Starts false, so a read that gives up without setting it counts as unreadable.
    bool readable = false;
    GameDatabase database = DatabaseReader::Read(text, report, sourceName, &readable);
    if (!readable) return database;
    // Reader and validator add to the same report, so the counts logged below cover both and must
    // be taken after this call.
    DatabaseValidator::Validate(database, report);
    size_t levels = database.OldLevelSet.Levels.size() + database.NewLevelSet.Levels.size();
    SystemLog::Log::Message("Game database <b>" + std::string(sourceName) + "</b> loaded: " +
                            std::to_string(levels) + " levels, " + std::to_string(database.Fighters.size()) +
                            " fighters, " + std::to_string(report.WarningCount()) + " warnings, " +
                            std::to_string(report.ErrorCount()) + " errors");
    return database;
}

void GameDatabase::SelectActiveLevelsSet(bool useOldSet) {
    // Copies the whole set: later edits to OldLevelSet or NewLevelSet reach the active one only
    // through another call.
    ActiveLevelsSet = useOldSet ? OldLevelSet : NewLevelSet;
}

void GameDatabase::ResetUnlockedOutfitAndFighters() {
    for (auto& fighter : Fighters) {
        fighter.IsUnlocked = false;
        for (auto& outfit : fighter.FighterVisuals)
            outfit.IsUnlocked = false;
    }
    // front() needs at least one element, so a database without fighters stops here with nothing
    // unlocked.
    if (Fighters.empty()) return;
    Fighters.front().IsUnlocked = true;
    if (!Fighters.front().FighterVisuals.empty()) Fighters.front().FighterVisuals.front().IsUnlocked = true;
}

// The id is used as an index. With 3 fighters, 0 to 2 give a pointer into Fighters, while -1 and 3
// give nullptr.
const Fighter* GameDatabase::GetFighter(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= Fighters.size()) return nullptr;
    return &Fighters[static_cast<size_t>(id)];
}

const FighterSkin* GameDatabase::GetOutfit(int fighterId, int outfitId) const {
    const Fighter* fighter = GetFighter(fighterId);
    // outfitId is a position in FighterVisuals here, whereas ReconcileFighterInfo matches outfits
    // by their OutfitId value.
    if (!fighter || outfitId < 0 || static_cast<size_t>(outfitId) >= fighter->FighterVisuals.size())
        return nullptr;
    return &fighter->FighterVisuals[static_cast<size_t>(outfitId)];
}

const SkinThemes* GameDatabase::FindSkin(std::string_view skinName) const {
    // The comparison is exact, and the first of several entries with the same name wins.
    for (const auto& skin : Skins) {
        if (skin.skinName == skinName) return &skin;
    }
    return nullptr;
}

const AnimationStep* GameDatabase::GetAnimationStep(int attackNumber) const {
    if (attackNumber < 0 || static_cast<size_t>(attackNumber) >= CharacterAnimations.size()) return nullptr;
    return &CharacterAnimations[static_cast<size_t>(attackNumber)];
}

namespace {

FighterInfo::Skin SkinFromOutfit(const FighterSkin& outfit) {
    return FighterInfo::Skin{outfit.IsUnlocked, outfit.OutfitId, outfit.IsViewed, outfit.IsHidden,
                             outfit.OutfitType};
}

} // namespace

// Walks the database, not the save, which fixes the order and length of the result. With database
// fighters 0 and 1 and saved fighters 7 and 0, the result is 0 with its saved state, then 1 with
// defaults; 7 is dropped.
std::vector<FighterInfo> GameDatabase::ReconcileFighterInfo(const std::vector<FighterInfo>& saved) const {
    std::vector<FighterInfo> result;
    result.reserve(Fighters.size());
    for (const Fighter& fighter : Fighters) {
        FighterInfo info = static_cast<FighterInfo>(fighter);
        const FighterInfo* stored = nullptr;
        // If the save holds the same Id twice, the first entry counts.
        for (const auto& entry : saved) {
            if (entry.Id == fighter.FighterId) {
                stored = &entry;
                break;
            }
        }
        if (stored) {
            info.Id = stored->Id;
            info.Unlocked = stored->Unlocked;
        }
        for (const FighterSkin& outfit : fighter.FighterVisuals) {
            const FighterInfo::Skin* storedSkin = nullptr;
            if (stored) {
                for (const auto& skin : stored->Skins) {
                    if (skin.Id == outfit.OutfitId) {
                        storedSkin = &skin;
                        break;
                    }
                }
            }
            // A saved skin is taken whole, including Hidden and OutfitType, so changing those in
            // the database does not alter an outfit already in a save.
            info.Skins.push_back(storedSkin ? *storedSkin : SkinFromOutfit(outfit));
        }
        result.push_back(std::move(info));
    }
    return result;
}

void GameDatabase::GenerateObjectIcons() {
    // Cleared first, so that a repeated run does not append a second set and each texture keeps
    // the index of its object.
    ObjectTextures.clear();
    for (const auto& object : Objects)
        ObjectTextures.push_back(ConvertSpriteToTexture(object.ObjectIcon));
    TileLockedTexture = ConvertSpriteToTexture(TileLockedSprite);
    TileBreakableTexture = ConvertSpriteToTexture(TileBreakableSprite);
    TileEmptyFieldTexture = ConvertSpriteToTexture(TileEmptyField);
}

std::string GameDatabase::ConvertSpriteToTexture(std::string_view sprite) {
    return std::string(sprite);
}

void GameDatabase::ReadIDs() {
    for (size_t i = 0; i < CharacterAnimations.size(); ++i)
        CharacterAnimations[i].MyID = static_cast<int>(i);
}

} // namespace Belmaro
