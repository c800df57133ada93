/*
 * Holds the player's running progress in one static state object and carries out the rules that
 * change it: coins, offline awards, upgrades, fighter and outfit unlocks, vault keys and saves.
 * Several setters bring bad values back into range, and the adders go through them or saturate,
 * because loaded saves may hold any number. Progress reaches disk as two records, one for the game
 * and one for time, written aside and then swapped in. Loading falls back to defaults, but first
 * keeps an unreadable file, or blocks later writes to it if that fails.
 */
#include "game/Game.h"

#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "flow/MainManager.h"
#include "framework/Log.h"
#include "framework/Saturating.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "screens/CoinWidget.h"
#include "serialization/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace Belmaro {

using SystemLog::Log;

// The named statics below are references into this object, so code may use either form and see the
// same value. It must keep its identity for the whole run: assign new contents to it, as
// ResetForTests does, and the references stay valid.
GameState Game::State;
bool& Game::DataSaveRequested = Game::State.DataSaveRequested;
bool& Game::TimeSaveRequested = Game::State.TimeSaveRequested;
int& Game::Coins = Game::State.Coins;
int& Game::TimeoutCoins = Game::State.TimeoutCoins;
int& Game::CurrentLevel = Game::State.CurrentLevel;
int& Game::CurrentEnemy = Game::State.CurrentEnemy;
int& Game::LevelHealth = Game::State.LevelHealth;
int& Game::LevelDamage = Game::State.LevelDamage;
int& Game::LevelCritical = Game::State.LevelCritical;
int& Game::RetriesPerLevelLeft = Game::State.RetriesPerLevelLeft;
int& Game::AdaptiveFailureCount = Game::State.AdaptiveFailureCount;
bool& Game::AdUpgradeReady = Game::State.AdUpgradeReady;
bool& Game::TimeoutCoinsReady = Game::State.TimeoutCoinsReady;
bool& Game::UpgradeAffordable = Game::State.UpgradeAffordable;
bool& Game::RateUsClicked = Game::State.RateUsClicked;
int& Game::CurrentFighterId = Game::State.CurrentFighterId;
int& Game::CurrentFighterVisual = Game::State.CurrentFighterVisual;
int& Game::CurrentlyUnlockedFighterId = Game::State.CurrentlyUnlockedFighterId;
float& Game::FighterUnlockProgress = Game::State.FighterUnlockProgress;
float& Game::OutfitProgress = Game::State.OutfitProgress;
int& Game::NextToUnlockOutfitId = Game::State.NextToUnlockOutfitId;
int& Game::NextToUnlockOutfitFighterId = Game::State.NextToUnlockOutfitFighterId;
std::vector<FighterInfo>& Game::Fighters = Game::State.Fighters;
int& Game::CollectedVaultKeys = Game::State.CollectedVaultKeys;
int& Game::NextEnemyWithVaultKey = Game::State.NextEnemyWithVaultKey;
Engine::DateTime& Game::LastTimeActive = Game::State.LastTimeActive;
Engine::Event<int, int> Game::OnCoinChange;

namespace {

// Floats in log lines: up to 7 significant digits, no trailing zeros ("9.5", "10").
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// NaN (a damaged save, a bad division) must not survive a clamp.
float ClampFloat(float v, float lo, float hi) {
    // A NaN compares false with both bounds and would come back unchanged from the line below,
    // then spread through each later sum. It becomes the lower bound instead.
    if (std::isnan(v)) return lo;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Converting a double outside the int range is undefined behaviour, so both ends are tested before
// the cast. NaN becomes 0, 3e9 becomes 2147483647, and an in-range fraction is cut toward zero,
// which is why callers round first where that matters.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool SkinIndexValid(const FighterInfo& f, int k) {
    return k >= 0 && k < static_cast<int>(f.Skins.size());
}

// Unreadable files that could not be moved aside: nothing is written over them in this run, so
// what is left of the player's progress is never replaced by defaults.
std::vector<std::filesystem::path>& Unkept() {
    // The list lasts for the whole process. DeserializeTypeFile fills it through KeepAside,
    // SerializeTypeFile consults it, and ResetForTests empties it so that one test cannot block
    // the saves of the next.
    static std::vector<std::filesystem::path> paths;
    return paths;
}

// Writes a record aside and then replaces the file, so a crash never leaves a damaged save.
// A failure is only reported: the state stays in memory and the next save tries again.
template <class T> void SerializeTypeFile(const std::filesystem::path& path, const T& record) {
    // This check must stay ahead of the write. The comparison is on the exact path, so loading and
    // saving have to build it the same way, which they do through GetSaveFilePath and
    // GetTimeSaveFilePath.
    const std::vector<std::filesystem::path>& unkept = Unkept();
    if (std::find(unkept.begin(), unkept.end(), path) != unkept.end()) {
        Engine::Debug::LogWarning("Not saved: the unreadable " + path.string() +
                                  " could not be kept aside, so it is not written over");
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The record is turned into bytes completely before the file is touched; if that fails, the
    // write is not attempted and the existing file stays as it was.
    if (!record.Serialize(bytes, error) || !Engine::AtomicFile::Write(path, bytes, error))
        Engine::Debug::LogWarning(error);
}

// Moves a file that exists but cannot be fully read out of the way before defaults are saved over
// its name, and says where it went.
void KeepAside(const std::filesystem::path& path, std::string_view typeName) {
    std::filesystem::path kept;
    std::string error;
    if (Engine::AtomicFile::KeepAside(path, kept, error)) {
        Engine::Debug::LogWarning("The unreadable <b>" + std::string(typeName) + "</b> file was kept as <b>" +
                                  kept.string() + "</b> (savetool show / repair read it)");
    } else {
        // From here on SerializeTypeFile refuses this path until the process ends or ResetForTests
        // runs.
        Unkept().push_back(path);
        Engine::Debug::LogWarning("The unreadable <b>" + std::string(typeName) +
                                  "</b> file could not be kept aside (" + error +
                                  "); it is left in place and not written over");
    }
}

// The file's record, or a new record with the defaults when it is missing, damaged or of
// another class. A file that exists and is not read whole is kept aside first.
template <class T> T DeserializeTypeFile(const std::filesystem::path& path) {
    // A write killed before its rename leaves its temporary behind; the file itself is whole.
    Engine::AtomicFile::RemoveStaleTemporary(path);
    // Saves are a few kilobytes; anything far larger is not one of ours.
    constexpr std::size_t maxBytes = std::size_t{4} << 20;
    // A limit of 4 MiB applies to the read. The missing flag separates a first run, where there is
    // nothing to preserve, from a file that is there but cannot be read.
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool missing = false;
    if (Engine::AtomicFile::Read(path, bytes, error, maxBytes, &missing)) {
        std::vector<std::string> absent;
        // Three outcomes follow: a whole record is returned as it is, a record with absent fields
        // is returned with defaults in those places, and a failed parse falls through to the
        // defaults at the end with the reason in error.
        if (std::optional<T> record = T::Deserialize(bytes, error, &absent)) {
            if (!absent.empty()) {
                std::string names;
                for (const std::string& name : absent)
                    names += (names.empty() ? "" : ", ") + name;
                Engine::Debug::LogWarning(
                    "<b>" + std::string(T::TypeName) + "</b> in " + path.string() + " lacks " + names + "; " +
                    (absent.size() == 1 ? "its default is" : "their defaults are") + " used");
                // The next save drops whatever the stream held under another name (a damaged one).
                KeepAside(path, T::TypeName);
            }
            return *record;
        }
    } else if (missing) {
        // Replaces the reader's message, so that the warning below names the path.
        error = "Could not find file \"" + path.string() + "\"";
    }
    Engine::Debug::LogWarning("<color=#FFFF00>" + error + "</color> Defaults for the type <b>" +
                              std::string(T::TypeName) + "</b> will be used.");
    // Covers both a failed read and a failed parse. It has to happen before returning, because the
    // caller may save the defaults under the same name soon after.
    if (!missing) KeepAside(path, T::TypeName);
    return T{};
}

} // namespace

int Game::CombatPower() {
    return Balance::CalculateCombatPower(LevelDamage, LevelHealth);
}

// Only the value 1 turns preset rooms on; any other number in the configuration counts as off.
bool Game::UsePresetChestRoomsInLevels() {
    return Balance::Config.UsePresetChestRooms == 1;
}

// ---- Coins -------------------------------------------------------------------------------------

void Game::SetCoins(int value) {
    // The old count is taken before the new one is stored, and listeners run only after the store
    // and the correction to 0, so a listener that reads Coins sees the final balance.
    int oldCount = Coins;
    Coins = value;
    if (Coins < 0) {
        Coins = 0;
        Engine::Debug::LogWarning("Negative amount of coins set. Reverting to default value");
    }
    if (!OnCoinChange.Empty()) OnCoinChange.Invoke(value, oldCount);
    // Taken from the stored balance, not from the argument: with 30 coins, a request for -5 stores
    // 0 and logs -30. The wider type keeps the subtraction from overflowing.
    long long difference = static_cast<long long>(Coins) - oldCount;
    Engine::Debug::Log("<color=#FFFF00>$<b>" + std::to_string(Coins) + "</b></color> <i>(" +
                       (difference > 0 ? "+" : "") + std::to_string(difference) + ")</i>");
}

void Game::AddCoins(int value) {
    // Summed in 64 bits and cut at the int maximum: 2000000000 plus 500000000 gives 2147483647
    // instead of wrapping to a negative balance. A sum below zero needs no test here, since
    // SetCoins stores 0 for it.
    long long sum = static_cast<long long>(Coins) + value;
    SetCoins(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

bool Game::SpendCoins(int sum) {
    // Zero and negative prices are refused, because subtracting a negative sum would hand out
    // coins.
    if (sum < 1) return false;
    if (Coins >= sum) {
        SetCoins(Coins - sum);
        Log::Message("Spent <b>" + std::to_string(sum) + "</b> coins. " + std::to_string(Coins) +
                     " coins left");
        // The coin counter is optional: with no main manager or widget present the purchase still
        // succeeds, just without the bounce.
        if (MainManager* main = MainManager::Inst.get())
            if (CoinWidget* counter = main->CoinWidget.get()) counter->Bounce();
        return true;
    }
    Log::Message("Not enough coins to spend. Requested <b>" + std::to_string(sum) + "</b>, got <b>" +
                 std::to_string(Coins) + "</b>");
    return false;
}

// ---- Offline coins -----------------------------------------------------------------------------

void Game::SetTimeoutCoins(int value) {
    TimeoutCoins = value;
}

void Game::AddTimeoutCoins(int value) {
    // The sum of two ints is exact in 64 bits and also in a double, so SaturateToInt loses nothing
    // on the way and limits it at both ends.
    long long sum = static_cast<long long>(TimeoutCoins) + value;
    TimeoutCoins = SaturateToInt(static_cast<double>(sum));
}

int Game::CalculateTimeoutAward(Engine::TimeSpan timePassed) {
    // The hourly rate comes from the LevelCritical upgrade and partial hours count in proportion.
    // At a rate of 100, 5400 seconds are 1.5 hours and give 150; an award of 2.5 rounds to 2 and
    // one of 3.5 to 4.
    float hours = static_cast<float>(timePassed.TotalSeconds()) / 60.0f / 60.0f;
    float award = hours * static_cast<float>(Balance::IdleCoinsPerHour(LevelCritical));
    // Round to nearest, halves to even, as the award always was.
    return SaturateToInt(std::nearbyint(static_cast<double>(award)));
}

int Game::CalculateTimeoutAward() {
    return CalculateTimeoutAward(Engine::DateTime::Now() - LastTimeActive);
}

void Game::UpdateLastActiveTime() {
    LastTimeActive = Engine::DateTime::Now();
}

void Game::SetLastTimeActive(Engine::DateTime time) {
    LastTimeActive = time;
}

void Game::HandleWakeup() {
    HandleWakeup(Engine::DateTime::Now() - LastTimeActive);
}

void Game::HandleWakeup(Engine::TimeSpan timeAway) {
    // The wait is a threshold, not a deduction. With a wait of 60 seconds, 60 seconds away pay
    // nothing, while 61 seconds are paid in full. The award goes to TimeoutCoins, not to the
    // balance, and LastTimeActive is left for the caller to move.
    if (timeAway.TotalSeconds() > static_cast<double>(Balance::Config.WaitBeforeGeneratingCoins)) {
        AddTimeoutCoins(CalculateTimeoutAward(timeAway));
        TimeoutCoinsReady = true;
    }
}

// ---- Upgrades ----------------------------------------------------------------------------------

void Game::SetLevelHealth(int value) {
    LevelHealth = value;
    // Upgrade levels start at 1, and the same floor holds in the two setters that follow. Zero or
    // a negative value is replaced by 1 with a warning.
    if (LevelHealth <= 0) {
        LevelHealth = 1;
        Engine::Debug::LogWarning("Resulting `LevelHealth` was less than 1. Reverting to default value");
    }
}

void Game::SetLevelDamage(int value) {
    LevelDamage = value;
    if (LevelDamage <= 0) {
        LevelDamage = 1;
        Engine::Debug::LogWarning("Resulting `LevelDamage` was less than 1. Reverting to default value");
    }
}

void Game::SetLevelCritical(int value) {
    LevelCritical = value;
    if (LevelCritical <= 0) {
        LevelCritical = 1;
        Engine::Debug::LogWarning("Resulting `LevelCritical` was less than 1. Reverting to default value");
    }
}

// ---- Fighters and outfits ----------------------------------------------------------------------

bool Game::AreAllFightersUnlocked() {
    // An empty roster counts as fully unlocked, which also stops vault keys from being handed out
    // in NextEnemyHasVaultKey.
    for (const FighterInfo& f : Fighters)
        if (!f.Unlocked) return false;
    return true;
}

// Roster order is unlock order: the result is the index of the first locked fighter, or -1 when
// none is left.
int Game::GetFighterToUnlock() {
    for (size_t i = 0; i < Fighters.size(); ++i)
        if (!Fighters[i].Unlocked) return static_cast<int>(i);
    return -1;
}

// The progress needed grows with the position of the first locked fighter: index 1 needs 10, index
// 3 needs 30. With everyone unlocked it stays at 10, so the limit and the logged ratio keep a
// usable value.
float Game::CurrentFighterUnlockProgressCount() {
    for (size_t i = 0; i < Fighters.size(); ++i)
        if (!Fighters[i].Unlocked) return 10.0f * static_cast<float>(i);
    return 10.0f;
}

void Game::SetFighterUnlockProgress(float progress) {
    FighterUnlockProgress = ClampFloat(progress, 0.0f, CurrentFighterUnlockProgressCount());
}

bool Game::AddFighterUnlockProgress(float progress) {
    // The setter cuts the total at the amount needed, so surplus is not carried over: 25 plus 10
    // against a need of 30 stores 30 and returns true. The caller does the unlocking, and
    // UnlockFighter then sets progress back to 0.
    SetFighterUnlockProgress(FighterUnlockProgress + progress);
    float needed = CurrentFighterUnlockProgressCount();
    Log::Message("Progress is <b>" + FloatText(FighterUnlockProgress) + "/" + FloatText(needed) + "</b>");
    return FighterUnlockProgress >= needed;
}

void Game::UnlockFighter(FighterInfo& fighter) {
    fighter.Unlocked = true;
    // The default outfit opens together with its fighter. The guard is for a saved fighter without
    // any skins.
    if (!fighter.Skins.empty()) fighter.Skins[0].Unlocked = true;
    FighterUnlockProgress = 0.0f;
    // Data returns null when the database has no fighter with this id; the log line then shows the
    // number instead of a name.
    const Fighter* data = fighter.Data();
    Log::Message("<color=#00FF00>Fighter <b>" + (data ? data->FighterName : std::to_string(fighter.Id)) +
                 "</b> unlocked!</color>");
}

void Game::SetOutfitProgress(float progress) {
    OutfitProgress = ClampFloat(progress, 0.0f, 1.0f);
}

void Game::AddOutfitProgress(float progress) {
    SetOutfitProgress(OutfitProgress + progress);
}

// Gives the index of the first outfit at or after starterSkin that can be offered, or -1 for an
// unknown fighter or no match. If skin 1 is unlocked, skin 2 hidden and skin 3 locked and Normal,
// a search from 1 returns 3. A negative start counts as 0.
int Game::NextLockedFighterOutfit(int fighterID, int starterSkin) {
    if (fighterID < 0 || fighterID >= static_cast<int>(Fighters.size())) return -1;
    const FighterInfo& f = Fighters[static_cast<size_t>(fighterID)];
    for (int k = std::max(starterSkin, 0); k < static_cast<int>(f.Skins.size()); ++k) {
        const FighterInfo::Skin& s = f.Skins[static_cast<size_t>(k)];
        // A Special outfit is the player's already: offering it would give nothing.
        if (!s.Unlocked && !s.Hidden && s.OutfitType != OutfitType::Special) return k;
    }
    return -1;
}

bool Game::AreAllOutfitsUnlocked() {
    const GameDatabase& db = GameDatabase::Global();
    for (size_t i = 0; i < Fighters.size(); ++i) {
        // The database decides how many outfits count, and the loop also stops at the end of the
        // saved skins, so either list may be the shorter one. A fighter beyond the database adds
        // nothing.
        int outfits = i < db.Fighters.size() ? static_cast<int>(db.Fighters[i].FighterVisuals.size()) : 0;
        const FighterInfo& f = Fighters[i];
        // Skin 0 is the fighter's default outfit and never counts.
        for (int k = 1; k < outfits && SkinIndexValid(f, k); ++k) {
            const FighterInfo::Skin& s = f.Skins[static_cast<size_t>(k)];
            // Hidden outfits are not excluded here, unlike in NextLockedFighterOutfit. A locked,
            // hidden Normal outfit therefore makes the answer false though it can't be offered,
            // and loops relying on this answer need their own limit.
            if (!s.Unlocked && s.OutfitType == OutfitType::Normal) return false;
        }
    }
    return true;
}

void Game::SetNextFighterAndOutfitID(int /*fighterID*/, int outfitID) {
    if (AreAllOutfitsUnlocked()) return;
    const int count = static_cast<int>(Fighters.size());
    // The search starts at the fighter in play, whatever fighter was passed in, and tests every
    // fighter from the same outfit index. With fighter 1 in play and outfitID 2, it looks at
    // fighter 1 from skin 2 up, then fighter 2 from skin 2 up, and so on round the roster.
    int f = CurrentFighterId;
    // A locked Normal outfit that is also hidden keeps AreAllOutfitsUnlocked false without ever
    // being offered: after one full cycle without a find the offer stays as it was.
    int tried = 0;
    while (NextLockedFighterOutfit(f, outfitID) == -1) {
        // Allows one more attempt than there are fighters, so that a start outside the roster,
        // which fails at once and moves to fighter 0, still leaves a turn for each of them.
        if (++tried > count) return;
        f = (f < 0 || f + 1 >= count) ? 0 : f + 1;
    }
    NextToUnlockOutfitFighterId = f;
    NextToUnlockOutfitId = NextLockedFighterOutfit(f, outfitID);
}

void Game::SetNextOutfitToUnlock(bool LoseIt) {
    if (Fighters.empty()) return;
    const int lastF = static_cast<int>(Fighters.size()) - 1;
    const int lastS = static_cast<int>(Fighters.back().Skins.size()) - 1;
    // Local copies, because SetNextFighterAndOutfitID below may overwrite both fields while the
    // scan must still begin at the outfit that was on offer.
    int s = NextToUnlockOutfitId;
    int f = NextToUnlockOutfitFighterId;

    if (LoseIt) {
        SetNextFighterAndOutfitID(f, s);
        if (f == lastF && s == lastS) {
            if (AreAllOutfitsUnlocked()) return;
            f = 0;
            s = 1;
        }
    }

    // Fighters from f upward, skins from s upward; every later fighter starts at skin 1.
    int fi = std::max(f, 0);
    // Saved positions may be negative, so both are raised to 0 before they are used as indices.
    // Positions past the end need no such step: the loop condition and the size test below handle
    // them.
    int si = std::max(s, 0);
    bool skippedDeclined = false;
    // The scan only wraps while a locked Normal outfit exists, so one wrap always reaches it.
    int wraps = 0;
    while (fi <= lastF) {
        const FighterInfo& fighter = Fighters[static_cast<size_t>(fi)];
        // This fighter has no more skins, so the scan goes on with the next one. It restarts at 1
        // because skin 0 is the default outfit that UnlockFighter opens.
        if (si >= static_cast<int>(fighter.Skins.size())) {
            ++fi;
            si = 1;
            continue;
        }
        const FighterInfo::Skin& skin = fighter.Skins[static_cast<size_t>(si)];
        // Hidden outfits are never offered: the offer would stay on the outfit just claimed.
        if (skin.Unlocked || skin.OutfitType == OutfitType::Special || skin.Hidden) {
            if (fi == lastF && si == lastS) {
                if (AreAllOutfitsUnlocked() || ++wraps > 1) return;
                fi = 0;
                si = 1;
                continue;
            }
            ++si;
            continue;
        }
        if (LoseIt && !skippedDeclined) {
            // The outfit just declined.
            skippedDeclined = true;
            ++si;
            continue;
        }
        // The scan proves that something can be offered and supplies the skin index to search
        // from; the final choice of fighter and outfit, and the storing of it, are left to this
        // call.
        SetNextFighterAndOutfitID(fi, si);
        return;
    }
}

void Game::SetNextOutfitId(int value) {
    NextToUnlockOutfitId = value;
}
void Game::SetCurrentFighterId(int value) {
    CurrentFighterId = value;
}
void Game::SetCurrentFighterVisual(int value) {
    CurrentFighterVisual = value;
}
void Game::SetNextOutfitFighterId(int value) {
    NextToUnlockOutfitFighterId = value;
}
void Game::SetFighterToUnlock(int value) {
    CurrentlyUnlockedFighterId = value;
}
void Game::SetRateUsClicked(bool value) {
    RateUsClicked = value;
}

// ---- Vault keys --------------------------------------------------------------------------------

bool Game::NextEnemyHasVaultKey() {
    // This question changes state: each call that gets past the first test counts one enemy, so
    // ask once per enemy. With an interval of 3, the calls after a key give false, false, true,
    // and the counter is back at 3. While enough keys are held, or no fighter is locked, the
    // counter stands still.
    if (CollectedVaultKeys >= Balance::Config.GrantedVaultKeys || AreAllFightersUnlocked()) return false;
    // A damaged save may hold the lowest int, where a plain decrement would overflow.
    NextEnemyWithVaultKey = Keel::Saturating::Sub(NextEnemyWithVaultKey, 1);
    if (NextEnemyWithVaultKey > 0) return false;
    NextEnemyWithVaultKey = Balance::Config.VaultKeyEnemyInterval;
    return true;
}

void Game::CollectVaultKey() {
    CollectedVaultKeys = Keel::Saturating::Add(CollectedVaultKeys, 1);
    Log::Message("<b>[VAULT]</b> Collected a key from enemy! <i>(" + std::to_string(CollectedVaultKeys) +
                 ")</i>");
    if (CollectedVaultKeys >= Balance::Config.GrantedVaultKeys)
        Log::Message("<b>[VAULT]</b> Vault will be opened after this level!");
}

void Game::SetCollectedVaultKeys(int value) {
    CollectedVaultKeys = value;
}
void Game::SetNextEnemyWithVaultKey(int value) {
    NextEnemyWithVaultKey = value;
}

// ---- Level and fight ---------------------------------------------------------------------------

int Game::CurrentEnemyLevel() {
    return Balance::EnemyLevel(CurrentLevel, CurrentEnemy);
}

int Game::CurrentChainFinisherPower() {
    // Any link may be absent, for instance before the board exists; the chain then counts as
    // length 0.
    const MainManager* main = MainManager::Inst.get();
    const CellField* field = main ? main->Field.get() : nullptr;
    const CollectionChain* chain = field ? field->Chain.get() : nullptr;
    return CurrentChainFinisherPower(chain ? chain->CurrentChainLength() : 0);
}

int Game::CurrentChainFinisherPower(int chainLength) {
    const OrvexGameConfig& c = Balance::Config;
    // Tested from the highest threshold down, since a long chain meets the lower ones too. With
    // thresholds 4, 6 and 8, a length of 7 gives 2 and a length of 3 gives 0. The configuration
    // must keep them in rising order.
    if (chainLength >= c.HighFinisherChainCount) return 3;
    if (chainLength >= c.MedFinisherChainCount) return 2;
    if (chainLength >= c.LowFinisherChainCount) return 1;
    return 0;
}

// The award grows with CurrentLevel, not with the argument: a draw of 20 at level 9 gives 20 times
// 10, or 200. The second value of the pair is a constant 1.
std::pair<int, float> Game::CalculateRandomChestboxAward(int /*playerLevel*/) {
    // A save can hold any level: the product saturates like the other sums; a negative level counts as 0.
    return {Keel::Saturating::Mul(Engine::Random::Range(15, 60),
                                  Keel::Saturating::Add(std::max(CurrentLevel, 0), 1)),
            1.0f};
}

bool Game::RollChance(int chance) {
    return Engine::Random::Range(0, 100) < chance;
}

// ---- Saving ------------------------------------------------------------------------------------

void Game::SaveData(bool saveData, bool saveTime) {
    // Only records the requests; the writing is done by the Immediate methods. Both flags are
    // assigned, not merged, so a call with false withdraws a request that was still waiting.
    DataSaveRequested = saveData;
    TimeSaveRequested = saveTime;
}

void Game::SaveDataImmediate(bool saveTime, const GameSaveData* customData) {
    if (customData)
        SerializeTypeFile(GetSaveFilePath(), *customData);
    else
        SerializeTypeFile(GetSaveFilePath(), GameSaveData::Collect());
    // Cleared whether or not the write succeeded. After a failure nothing retries by itself; the
    // progress stays in memory until the next save is asked for.
    DataSaveRequested = false;
    Log::FileOp("<i><b>GameSaveData</b> saved</i>");
    if (saveTime) SaveTimeDataImmediate(nullptr);
}

void Game::SaveTimeDataImmediate(const GameSaveTimeData* customData) {
    if (customData)
        SerializeTypeFile(GetTimeSaveFilePath(), *customData);
    else
        SerializeTypeFile(GetTimeSaveFilePath(), GameSaveTimeData::Collect());
    TimeSaveRequested = false;
    Log::FileOp("<i><b>GameSaveTimeData</b> saved</i>");
}

GameSaveData Game::LoadData() {
    return DeserializeTypeFile<GameSaveData>(GetSaveFilePath());
}

GameSaveTimeData Game::LoadTimeData() {
    return DeserializeTypeFile<GameSaveTimeData>(GetTimeSaveFilePath());
}

void Game::DeleteSaveFile() {
    std::error_code ec;
    // A file that is already gone is not an error for remove, so only real failures are logged.
    // The time save and the state in memory are left alone; the unlock flags in the database are
    // reset as well.
    std::filesystem::remove(GetSaveFilePath(), ec);
    if (ec) Engine::Debug::LogWarning(ec.message());
    GameDatabase::Global().ResetUnlockedOutfitAndFighters();
}

std::filesystem::path Game::GetSaveFilePath() {
    return Engine::Application::persistentDataPath() / std::string(SaveFileName);
}

std::filesystem::path Game::GetTimeSaveFilePath() {
    return Engine::Application::persistentDataPath() / std::string(SaveTimeFileName);
}

bool Game::SaveFileExist() {
    std::error_code ec;
    // With the error code overload a failed lookup doesn't throw and reads as no save.
    return std::filesystem::exists(GetSaveFilePath(), ec);
}

// ---- Debug -------------------------------------------------------------------------------------

void Game::CheatTime() {
    // The clock is set back first because the award is worked out from LastTimeActive. At 50 coins
    // an hour this adds 1200, and it skips the minimum wait that HandleWakeup applies.
    LastTimeActive = Engine::DateTime::Now() - Engine::TimeSpan::FromHours(24);
    AddTimeoutCoins(CalculateTimeoutAward());
    TimeoutCoinsReady = true;
}

void Game::ResetForTests() {
    Unkept().clear();
    // Assigned in place so that the static references declared at the top keep pointing at live
    // fields. Listeners are dropped separately because they are not part of the state.
    State = GameState{};
    OnCoinChange.Clear();
}

} // namespace Belmaro
