#pragma once
// The main save record, "app.dat": the player's progress as MS-NRBF (the .NET binary format), so
// files move both ways between this build and the earlier ones.
#include "game/FighterInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

struct GameSaveData {
    static constexpr std::string_view TypeName = "GameSaveData";

    bool MusicEnabled = true;
    bool SoundsEnabled = true;
    bool HapticsEnabled = true;
    std::string LastTimeActive; // local time in the culture's general pattern
    int Coins = 0;
    int CachedCoins = 0;
    int CurrentLevel = 0;
    int LevelHealth = 1;
    int LevelDamage = 1;
    int LevelCritical = 1;
    int CollectedVaultKeys = 0;
    int NextVaultEnemyInterval = 2;
    int CurrentlyUnlockedFighterId = 1;
    int CurrentFighter = 0;
    int CurrentFighterVisual = 0;
    int NextToUnlockOutfitId = 1;
    int NextToUnlockOutfitFighterId = 0;
    float OutfitProgress = 0.0f;
    float FighterUnlockProgress = 0.0f;
    bool RateUsClicked = false;
    std::vector<FighterInfo> Fighters;

    // A record of the game state as it is now.
    static GameSaveData Collect();

    // The record as a stream; false with a message when it cannot be encoded.
    bool Serialize(std::vector<std::uint8_t>& out, std::string& error) const;
    // A stream back as a record; nothing (with a message) when the stream is damaged or holds
    // another class. Members the stream lacks keep the defaults above; null texts and arrays read
    // as empty, null fighters and skins are dropped. `missing`, when given, lists the members the
    // stream lacks ("Coins", "FighterInfo+Skin.Hidden"), each once.
    static std::optional<GameSaveData> Deserialize(std::span<const std::uint8_t> bytes, std::string& error,
                                                   std::vector<std::string>* missing = nullptr);
    // The same through the general record graph alone. The two above take the direct path
    // (GameSaveStream) for the layout this build writes; tests hold them to these.
    bool SerializeGeneral(std::vector<std::uint8_t>& out, std::string& error) const;
    static std::optional<GameSaveData> DeserializeGeneral(std::span<const std::uint8_t> bytes,
                                                          std::string& error,
                                                          std::vector<std::string>* missing = nullptr);

    bool operator==(const GameSaveData&) const = default;
};

} // namespace Belmaro
