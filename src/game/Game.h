#pragma once
// The player's progress and the run in hand, one static model for the whole process. Filled from
// the save files at start (App::Initialize), changed by the level flow and the screens, written
// back when a save is requested.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/FighterInfo.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace Belmaro {

struct GameSaveData;
struct GameSaveTimeData;

// The player's progress and the run in hand with their start values, in one record: a reset is
// one assignment, so a field added here can never be missed by it. Game names each field.
struct GameState {
    // Pending saves, performed by the main scene at its next frame.
    bool DataSaveRequested = false;
    bool TimeSaveRequested = false;

    int Coins = 0;        // never below 0
    int TimeoutCoins = 0; // offline coins not yet claimed
    int CurrentLevel = 0; // counted from 0
    int CurrentEnemy = 0; // within the level
    int LevelHealth = 1;  // upgrade levels, at least 1
    int LevelDamage = 1;
    int LevelCritical = 1; // the offline coin generator
    int RetriesPerLevelLeft = 0;
    int AdaptiveFailureCount = 0; // 0 .. MaximumAdaptiveLevel
    bool AdUpgradeReady = true;
    bool TimeoutCoinsReady = true;
    bool UpgradeAffordable = false;
    bool RateUsClicked = false;
    int CurrentFighterId = 0;
    int CurrentFighterVisual = 0;
    int CurrentlyUnlockedFighterId = 1;
    float FighterUnlockProgress = 0.0f; // shards toward the next locked fighter
    float OutfitProgress = 0.0f;        // 0 .. 1
    int NextToUnlockOutfitId = 1;
    int NextToUnlockOutfitFighterId = 0;
    std::vector<FighterInfo> Fighters{}; // one per database fighter, in database order
    int CollectedVaultKeys = 0;
    int NextEnemyWithVaultKey = 0;     // enemies until the next one carrying a key
    Engine::DateTime LastTimeActive{}; // local time; the smallest date until restored
};

class Game {
public:
    static GameState State;

    static constexpr std::string_view SaveFileName = "app.dat";
    static constexpr std::string_view SaveTimeFileName = "app.time";

    // The fields of State, by their names.
    // Pending saves, performed by the main scene at its next frame.
    static bool& DataSaveRequested;
    static bool& TimeSaveRequested;

    static int& Coins;        // never below 0
    static int& TimeoutCoins; // offline coins not yet claimed
    static int& CurrentLevel; // counted from 0
    static int& CurrentEnemy; // within the level
    static int& LevelHealth;  // upgrade levels, at least 1
    static int& LevelDamage;
    static int& LevelCritical; // the offline coin generator
    static int& RetriesPerLevelLeft;
    static int& AdaptiveFailureCount; // 0 .. MaximumAdaptiveLevel
    static bool& AdUpgradeReady;
    static bool& TimeoutCoinsReady;
    static bool& UpgradeAffordable;
    static bool& RateUsClicked;
    static int& CurrentFighterId;
    static int& CurrentFighterVisual;
    static int& CurrentlyUnlockedFighterId;
    static float& FighterUnlockProgress; // shards toward the next locked fighter
    static float& OutfitProgress;        // 0 .. 1
    static int& NextToUnlockOutfitId;
    static int& NextToUnlockOutfitFighterId;
    static std::vector<FighterInfo>& Fighters; // one per database fighter, in database order
    static int& CollectedVaultKeys;
    static int& NextEnemyWithVaultKey;       // enemies until the next one carrying a key
    static Engine::DateTime& LastTimeActive; // local time; the smallest date until restored

    // (value as passed to SetCoins, old count)
    static Engine::Event<int, int> OnCoinChange;

    static int CombatPower();
    static bool UsePresetChestRoomsInLevels();

    // Coins
    static void SetCoins(int value);
    static void AddCoins(int value);
    static bool SpendCoins(int sum);

    // Offline coins
    static void SetTimeoutCoins(int value);
    static void AddTimeoutCoins(int value);
    static int CalculateTimeoutAward(Engine::TimeSpan timePassed);
    static int CalculateTimeoutAward();
    static void UpdateLastActiveTime();
    static void SetLastTimeActive(Engine::DateTime time);
    // Pays the offline coins when the player was away long enough.
    static void HandleWakeup();
    static void HandleWakeup(Engine::TimeSpan timeAway);

    // Upgrades
    static void SetLevelHealth(int value);
    static void SetLevelDamage(int value);
    static void SetLevelCritical(int value);

    // Fighters and outfits
    static bool AreAllFightersUnlocked();
    static int GetFighterToUnlock();
    static float CurrentFighterUnlockProgressCount();
    static void SetFighterUnlockProgress(float progress);
    static bool AddFighterUnlockProgress(float progress);
    static void UnlockFighter(FighterInfo& fighter);
    static void SetOutfitProgress(float progress);
    static void AddOutfitProgress(float progress);
    static int NextLockedFighterOutfit(int fighterID, int starterSkin);
    static bool AreAllOutfitsUnlocked();
    static void SetNextFighterAndOutfitID(int fighterID, int outfitID);
    static void SetNextOutfitToUnlock(bool LoseIt);
    static void SetNextOutfitId(int value);
    static void SetCurrentFighterId(int value);
    static void SetCurrentFighterVisual(int value);
    static void SetNextOutfitFighterId(int value);
    static void SetFighterToUnlock(int value);
    static void SetRateUsClicked(bool value);

    // Vault keys
    static bool NextEnemyHasVaultKey();
    static void CollectVaultKey();
    static void SetCollectedVaultKeys(int value);
    static void SetNextEnemyWithVaultKey(int value);

    // Level and fight
    static int CurrentEnemyLevel();
    // 0..3 from the length of the chain being collected on the main board (0 without one).
    static int CurrentChainFinisherPower();
    static int CurrentChainFinisherPower(int chainLength);
    static std::pair<int, float> CalculateRandomChestboxAward(int playerLevel);
    static bool RollChance(int chance);

    // Saving
    static void SaveData(bool saveData, bool saveTime);
    // Writes customData, or a freshly collected record when there is none.
    static void SaveDataImmediate(bool saveTime, const GameSaveData* customData = nullptr);
    static void SaveTimeDataImmediate(const GameSaveTimeData* customData = nullptr);
    // The file's record, or a record with the defaults (and a warning) when it cannot be read.
    static GameSaveData LoadData();
    static GameSaveTimeData LoadTimeData();
    static void DeleteSaveFile();
    static std::filesystem::path GetSaveFilePath();
    static std::filesystem::path GetTimeSaveFilePath();
    static bool SaveFileExist();

    // Development panel only.
    static void CheatTime();

    // Every member back to its initial value and no coin handlers (tests).
    static void ResetForTests();
};

} // namespace Belmaro
