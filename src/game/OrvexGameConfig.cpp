/*
 * Converts the game's configuration to and from JSON through one table that pairs each key with a
 * pointer to its member. FromJson starts from the built-in defaults and walks the table, letting
 * the member's type choose the reader and writing a member once its value has passed. It then
 * walks the document to report keys the table lacks. ToJson and Keys use the same table, so a
 * setting left out of it is not read, written or listed.
 */
#include "game/OrvexGameConfig.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

namespace Belmaro {

namespace {

using Config = OrvexGameConfig;
using Member =
    std::variant<int Config::*, float Config::*, std::string Config::*, std::vector<LevelOverride> Config::*>;

// The alternative held by Pointer tells FromJson and ToJson which type to handle. The Key is the
// member's own spelling, so renaming a member also renames its key in the remote document.
struct Field {
    const char* Key;
    Member Pointer;
};

// The key of every field is its name, so the table is written through one macro.
#define SB_CONFIG_FIELD(name)                                                                                \
    Field {                                                                                                  \
#name, &Config::name                                                                                 \
    }

// The order here is the order of Keys and ToJson, which the header promises to be declaration
// order, so a new member goes in the same place in both.
const std::array kFields = {
    SB_CONFIG_FIELD(BaseEnemyDamage),
    SB_CONFIG_FIELD(EnemyDamageIncrimentMultiplier),
    SB_CONFIG_FIELD(EnemyOverKillRewardMultiplier),
    SB_CONFIG_FIELD(EnemyDefeatRewardCoins),
    SB_CONFIG_FIELD(BaseEnemyHealth),
    SB_CONFIG_FIELD(EnemyHealthMultiplier),
    SB_CONFIG_FIELD(EnemyMajorDamageCoinMultiplier),
    SB_CONFIG_FIELD(MinimumEnemyCombo),
    SB_CONFIG_FIELD(MaximumEnemyCombo),
    SB_CONFIG_FIELD(EnemyLevelAddition),
    SB_CONFIG_FIELD(EnemyCoinBossMultiplier),
    SB_CONFIG_FIELD(EnemyCoinWorldBossMultiplier),
    SB_CONFIG_FIELD(BossDamageMultiplier),
    SB_CONFIG_FIELD(BossHealthMultiplier),
    SB_CONFIG_FIELD(BossMaximumCombo),
    SB_CONFIG_FIELD(BasePlayerDamage),
    SB_CONFIG_FIELD(BasePlayerHealth),
    SB_CONFIG_FIELD(PlayerHealthMultiplier),
    SB_CONFIG_FIELD(BasePlayerDamageCost),
    SB_CONFIG_FIELD(BasePlayerHealthCost),
    SB_CONFIG_FIELD(BasePlayerGeneratorCost),
    SB_CONFIG_FIELD(BasePlayerBlockChance),
    SB_CONFIG_FIELD(BasePlayerBlockPercent),
    SB_CONFIG_FIELD(AdaptiveCriticalChance),
    SB_CONFIG_FIELD(AdaptiveBlockChance),
    SB_CONFIG_FIELD(MaximumAdaptiveLevel),
    SB_CONFIG_FIELD(RewardMultiplyLevelComplete),
    SB_CONFIG_FIELD(RewardMultiplyCoinGenerator),
    SB_CONFIG_FIELD(LevelCompleteBonusMultiplier),
    SB_CONFIG_FIELD(CriticalDamageMultiplier),
    SB_CONFIG_FIELD(CPHealthMultiplier),
    SB_CONFIG_FIELD(CPDamageMultiplier),
    SB_CONFIG_FIELD(BaseCoinGeneratorValue),
    SB_CONFIG_FIELD(CoinGeneratorMultiplier),
    SB_CONFIG_FIELD(MajorDamageMultiplier),
    SB_CONFIG_FIELD(HealthUpOnEnemyWon),
    SB_CONFIG_FIELD(UseOldEnemyGrowthFormula),
    SB_CONFIG_FIELD(StopUsingPremadeFieldValues),
    SB_CONFIG_FIELD(InterstitialShowLevel),
    SB_CONFIG_FIELD(UseOrvexTimestamp),
    SB_CONFIG_FIELD(WaitBeforeGeneratingCoins),
    SB_CONFIG_FIELD(EnableDebug),
    SB_CONFIG_FIELD(CharacterEyes),
    SB_CONFIG_FIELD(InterstitialsMiddleLevel),
    SB_CONFIG_FIELD(BaseLevelSkinProgress),
    SB_CONFIG_FIELD(ObjectiveCardsInField),
    SB_CONFIG_FIELD(TracingFinisherPowerups),
    SB_CONFIG_FIELD(BaseLevelOutfitProgress),
    SB_CONFIG_FIELD(ShowRateAfterLevel),
    SB_CONFIG_FIELD(BeginngingJsonLevels),
    SB_CONFIG_FIELD(OldSystemEnabled),
    SB_CONFIG_FIELD(LevelOverrides),
    SB_CONFIG_FIELD(LowFinisherChainCount),
    SB_CONFIG_FIELD(MedFinisherChainCount),
    SB_CONFIG_FIELD(HighFinisherChainCount),
    SB_CONFIG_FIELD(LowFinisherMultiplier),
    SB_CONFIG_FIELD(MedFinisherMultiplier),
    SB_CONFIG_FIELD(HighFinisherMultiplier),
    SB_CONFIG_FIELD(ChanceToReceiveShardInChest),
    SB_CONFIG_FIELD(GrantedVaultKeys),
    SB_CONFIG_FIELD(VaultKeyEnemyInterval),
    SB_CONFIG_FIELD(FoodLimiter),
    SB_CONFIG_FIELD(UsePresetChestRooms),
};

#undef SB_CONFIG_FIELD

// Logs and nothing more: the default survives because the readers return false and FromJson then
// leaves the member alone.
void Reject(const std::string& key, const std::string& reason) {
    Engine::Debug::LogWarning("Remote config `" + key + "` " + reason + ". Reverting to default value");
}

// Gives texts such as "expects int, got string". JSON has one number kind, so 5.0 for an int reads
// "expects int, got number".
std::string WrongType(const char* expected, const nlohmann::json& value) {
    return std::string("expects ") + expected + ", got " + value.type_name();
}

// Why the value is not an int, or empty when it is one. Floats such as 5.0 are refused
// like any other type: the document is written by tools that know the field types.
std::string IntProblem(const nlohmann::json& value) {
    if (!value.is_number_integer()) return WrongType("int", value);
    bool fits;
    // Unsigned values are compared as unsigned, since 18446744073709551615 read as int64_t would
    // turn into -1 and pass the range test. 3000000000 is refused here too, being above
    // 2147483647.
    if (value.is_number_unsigned()) {
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    } else {
        const int64_t v = value.get<int64_t>();
        fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return fits ? std::string() : "is out of the int range";
}

// Leaves out untouched on failure. IntProblem has to run first, because the conversion to int does
// no range check of its own.
bool ReadInt(const nlohmann::json& value, const std::string& key, int& out) {
    const std::string problem = IntProblem(value);
    if (!problem.empty()) {
        Reject(key, problem);
        return false;
    }
    out = value.get<int>();
    return true;
}

bool ReadFloat(const nlohmann::json& value, const std::string& key, float& out) {
    // Whole numbers are accepted as well, so 3 in the document becomes 3.0f.
    if (!value.is_number()) {
        Reject(key, WrongType("float", value));
        return false;
    }
    const double v = value.get<double>();
    // A double beyond the float range would become infinite (or undefined) as a float.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        // A value such as 1e39 ends here, since the largest float is about 3.4e38.
        Reject(key, "is not a finite float");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadString(const nlohmann::json& value, const std::string& key, std::string& out) {
    if (!value.is_string()) {
        Reject(key, WrongType("text", value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// The index is the position in the received list, counting dropped entries. Reject would not fit
// here, as its message says the whole setting goes back to its default.
void SkipOverride(size_t index, const std::string& reason) {
    Engine::Debug::LogWarning("Remote config `LevelOverrides[" + std::to_string(index) + "]` " + reason +
                              ". Entry ignored");
}

// The list is taken entry by entry: a bad entry is dropped and the others stay.
bool ReadOverrides(const nlohmann::json& value, const std::string& key, std::vector<LevelOverride>& out) {
    if (!value.is_array()) {
        Reject(key, WrongType("list", value));
        return false;
    }
    // Gathered aside and moved into out at the end. An empty list, or one whose entries were all
    // dropped, still counts as read and replaces the value with an empty list.
    std::vector<LevelOverride> result;
    for (size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        if (!entry.is_object()) {
            SkipOverride(i, WrongType("object", entry));
            continue;
        }
        int ids[2] = {0, 0};
        const char* names[2] = {"LevelId", "OverrideLevelId"};
        bool valid = true;
        // Stops at the first bad member, so an entry gets one warning even when both ids are
        // wrong.
        for (int k = 0; k < 2 && valid; ++k) {
            const auto it = entry.find(names[k]);
            const std::string problem = it == entry.end() ? "is missing" : IntProblem(*it);
            if (!problem.empty()) {
                SkipOverride(i, std::string("\"") + names[k] + "\" " + problem);
                valid = false;
            } else {
                // The iterator is followed only on this branch, where the key was found and its
                // value fits an int.
                ids[k] = it->get<int>();
            }
        }
        if (!valid) continue;
        LevelOverride parsed(ids[0], ids[1]);
        // Level indices count from 0, and -1 already means "no override".
        if (parsed.LevelId < 0 || parsed.OverrideLevelId < 0) {
            // An entry with LevelId 3 and OverrideLevelId -1 is reported as "(3 > -1) is out of
            // range".
            SkipOverride(i, parsed.ToString() + " is out of range");
            continue;
        }
        // Repeated LevelIds are kept, in the order received, and the lookup decides between them.
        result.push_back(parsed);
    }
    out = std::move(result);
    return true;
}

// Shortest text of the float, so 0.05f is written as 0.05 rather than 0.05000000074505806.
double ShortestDouble(float value) {
    // Room enough for a float in its shortest form, such as -1.1754944e-38. The float itself is
    // passed, because widening it first would bring the extra digits back.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    // from_chars leaves result alone when it fails, so the plain widened value set above is the
    // fallback.
    std::from_chars(text, written.ptr, result);
    return result;
}

} // namespace

// Searches from the front, so with (3 > 7) and (3 > 9) in the list level 3 gets 7.
int OrvexGameConfig::GetLevelOverrideIndex(int levelId) const {
    for (const LevelOverride& entry : LevelOverrides) {
        if (entry.LevelId == levelId) return entry.OverrideLevelId;
    }
    return -1;
}

OrvexGameConfig OrvexGameConfig::FromJson(const nlohmann::json& gameSettings) {
    OrvexGameConfig config;
    // Anything but an object yields the complete set of defaults and a single warning.
    if (!gameSettings.is_object()) {
        Reject("game_settings", WrongType("object", gameSettings));
        return config;
    }
    // Goes by the table and not by the document, so an absent key simply leaves its default in
    // place.
    for (const Field& field : kFields) {
        const auto it = gameSettings.find(field.Key);
        if (it == gameSettings.end()) continue;
        const std::string key = field.Key;
        std::visit(
            [&](auto member) {
                auto& target = config.*member;
                using T = std::decay_t<decltype(target)>;
                // The reader works on a copy, and the member is assigned only after success, so a
                // refused value cannot leave it half changed.
                T parsed = target;
                bool ok;
                if constexpr (std::is_same_v<T, int>) {
                    ok = ReadInt(*it, key, parsed);
                } else if constexpr (std::is_same_v<T, float>) {
                    ok = ReadFloat(*it, key, parsed);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    ok = ReadString(*it, key, parsed);
                } else {
                    // Takes the one type left, the override list. A new type added to Member would
                    // end up here and not compile until it has a branch of its own.
                    ok = ReadOverrides(*it, key, parsed);
                }
                if (ok) target = std::move(parsed);
            },
            field.Pointer);
    }
    // Keys come from outside: printed escaped, and after a few only counted.
    const auto& keys = Keys();
    std::size_t unknown = 0;
    // A nlohmann::json object iterates in key order, so the keys named one by one are the first in
    // sorted order, not the first in the document.
    for (const auto& [key, value] : gameSettings.items()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        // Counts before comparing, so the total includes the named keys. With 8 unknown keys, 5
        // are named and the last line says "3 more unknown keys ignored (8 in all)".
        if (++unknown <= UnknownKeysNamed)
            Engine::Debug::LogWarning("Remote config `" + Engine::Debug::Printable(key, 80) +
                                      "` is not a known key. Ignored");
    }
    if (unknown > UnknownKeysNamed)
        Engine::Debug::LogWarning("Remote config: " + std::to_string(unknown - UnknownKeysNamed) +
                                  " more unknown keys ignored (" + std::to_string(unknown) + " in all)");
    return config;
}

nlohmann::ordered_json OrvexGameConfig::ToJson() const {
    // The ordered variant keeps insertion order, where plain nlohmann::json would sort the keys
    // and lose the table's order.
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const Field& field : kFields) {
        std::visit(
            [&](auto member) {
                const auto& value = this->*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>) {
                    settings[field.Key] = ShortestDouble(value);
                } else if constexpr (std::is_same_v<T, std::vector<LevelOverride>>) {
                    // Created as an array so that a list without entries is written as [] and not
                    // as null.
                    nlohmann::ordered_json list = nlohmann::ordered_json::array();
                    for (const LevelOverride& entry : value) {
                        // The nested braces form an object, because each inner pair starts with a
                        // text that serves as the key.
                        list.push_back(
                            {{"LevelId", entry.LevelId}, {"OverrideLevelId", entry.OverrideLevelId}});
                    }
                    settings[field.Key] = std::move(list);
                } else {
                    settings[field.Key] = value;
                }
            },
            field.Pointer);
    }
    return settings;
}

const std::vector<std::string>& OrvexGameConfig::Keys() {
    // Built once, on the first call, and kept for the rest of the program, so callers may hold on
    // to the reference.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> result;
        for (const Field& field : kFields)
            result.emplace_back(field.Key);
        return result;
    }();
    return keys;
}

} // namespace Belmaro
