#pragma once
// The class layouts of the two save records exactly as the game's classes declare them:
// GameSaveData (app.dat) with FighterInfo, FighterInfo+Skin and the enum OutfitType, and
// GameSaveTimeData (app.time). Build values with these and NrbfWriter writes what .NET writes.
#include "serialization/NrbfReader.h"
#include "serialization/NrbfTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Belmaro {

struct SaveClasses {
    // The library name recorded for the classes; a .NET reader without a custom binder loads the
    // classes through it.
    static constexpr std::string_view DefaultLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view GameSaveDataName = "GameSaveData";
    static constexpr std::string_view GameSaveTimeDataName = "GameSaveTimeData";
    static constexpr std::string_view FighterInfoName = "FighterInfo";
    static constexpr std::string_view SkinName = "FighterInfo+Skin";
    static constexpr std::string_view OutfitTypeName = "OutfitType";

    explicit SaveClasses(std::string_view library = DefaultLibrary);

    // The document of a saved record whose root is an object of `className`; nothing, with
    // `error` set, for any other stream.
    static std::optional<Engine::Nrbf::ReadResult> ReadRecord(std::span<const std::uint8_t> bytes,
                                                              std::string_view className, std::string& error);

    std::string library;
    Engine::Nrbf::LayoutPtr gameSaveData;     // 21 members, Fighters is "FighterInfo[]"
    Engine::Nrbf::LayoutPtr fighterInfo;      // Unlocked, Id, Skins ("FighterInfo+Skin[]")
    Engine::Nrbf::LayoutPtr skin;             // Unlocked, Id, Viewed, Hidden, OutfitType
    Engine::Nrbf::LayoutPtr outfitType;       // enum, value__ Int32
    Engine::Nrbf::LayoutPtr gameSaveTimeData; // LastActive
    Engine::Nrbf::TypeSpec fighterItem;       // item type of the Fighters array
    Engine::Nrbf::TypeSpec skinItem;          // item type of a Skins array
};

} // namespace Belmaro
