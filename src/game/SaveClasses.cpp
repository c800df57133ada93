/*
 * Builds the member layouts of the two save records and of the objects nested in them, and reads a
 * byte stream back only when its root has the wanted class. The constructor uses one library name
 * throughout, so a layout and the type specs that refer to it agree. ReadRecord is static and
 * needs no layouts: it goes by class name alone.
 */
#include "game/SaveClasses.h"

namespace Belmaro {

using namespace Engine::Nrbf;

SaveClasses::SaveClasses(std::string_view libraryName) : library(libraryName) {
    const TypeSpec boolean = TypeSpec::Primitive(PrimitiveType::Boolean);
    const TypeSpec int32 = TypeSpec::Primitive(PrimitiveType::Int32);
    const TypeSpec single = TypeSpec::Primitive(PrimitiveType::Single);
    const std::string skinName(SkinName);
    const std::string fighterName(FighterInfoName);

    // These describe a single item, such as "FighterInfo", and are what Document::NewArray is
    // given; the members that hold the arrays are declared below with the array name,
    // "FighterInfo[]".
    fighterItem = TypeSpec::Class(fighterName, library);
    skinItem = TypeSpec::Class(skinName, library);
    outfitType = ClassLayout::MakeEnum(std::string(OutfitTypeName), library, PrimitiveType::Int32);
    // The OutfitType member refers to its enum by the same name and library that outfitType was
    // made with, so the two must change together.
    skin = ClassLayout::Make(skinName, library,
                             {{"Unlocked", boolean},
                              {"Id", int32},
                              {"Viewed", boolean},
                              {"Hidden", boolean},
                              {"OutfitType", TypeSpec::Class(std::string(OutfitTypeName), library)}});
    fighterInfo = ClassLayout::Make(
        fighterName, library,
        {{"Unlocked", boolean}, {"Id", int32}, {"Skins", TypeSpec::Class(skinName + "[]", library)}});
    // All of these but Fighters are listed again in kDataFields in SaveJson.cpp. A member added
    // here needs an entry there too, or the JSON text will neither print nor accept it.
    gameSaveData = ClassLayout::Make(std::string(GameSaveDataName), library,
                                     {{"MusicEnabled", boolean},
                                      {"SoundsEnabled", boolean},
                                      {"HapticsEnabled", boolean},
                                      {"LastTimeActive", TypeSpec::String()},
                                      {"Coins", int32},
                                      {"CachedCoins", int32},
                                      {"CurrentLevel", int32},
                                      {"LevelHealth", int32},
                                      {"LevelDamage", int32},
                                      {"LevelCritical", int32},
                                      {"CollectedVaultKeys", int32},
                                      {"NextVaultEnemyInterval", int32},
                                      {"CurrentlyUnlockedFighterId", int32},
                                      {"CurrentFighter", int32},
                                      {"CurrentFighterVisual", int32},
                                      {"NextToUnlockOutfitId", int32},
                                      {"NextToUnlockOutfitFighterId", int32},
                                      {"OutfitProgress", single},
                                      {"FighterUnlockProgress", single},
                                      {"RateUsClicked", boolean},
                                      {"Fighters", TypeSpec::Class(fighterName + "[]", library)}});
    gameSaveTimeData =
        ClassLayout::Make(std::string(GameSaveTimeDataName), library, {{"LastActive", TypeSpec::String()}});
}

std::optional<ReadResult> SaveClasses::ReadRecord(std::span<const std::uint8_t> bytes,
                                                  std::string_view className, std::string& error) {
    ReadOptions options;
    // The reader is told which root to expect, and the root is compared again below, so the
    // outcome does not rest on the reader's handling of this option alone.
    options.expectedRootClass = className;
    ReadResult result = NrbfReader::Read(bytes, options);
    if (!result.Ok()) {
        error = result.error;
        return std::nullopt;
    }
    const ClassObject* root = result.document.Root();
    // A stream without a root and one with a root of another class give the same message. On
    // success `error` keeps whatever it held before.
    if (!root || root->ClassName() != className) {
        error = "The file does not hold a " + std::string(className);
        return std::nullopt;
    }
    return result;
}

} // namespace Belmaro
