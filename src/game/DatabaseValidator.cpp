/*
 * Checks a loaded GameDatabase for values the game could not use, repairs in place those with a
 * ready substitute and reports the rest. Validate runs a Validator once; it goes through settings,
 * cards, skins, attack steps, fighters and environments, then the levels sets. The checks share
 * one database and one report. Levels are judged against the card template and environment lists,
 * whose sizes no check changes. The active levels set is compared with the other two before they
 * are repaired, and takes the repaired result of the one it equals.
 */
#include "game/DatabaseValidator.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <set>

namespace Belmaro {

namespace {

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Adds the quoted name when there is one, so label "skin 2" with name "Ninja" reads skin 2
// "Ninja", while an unnamed entry can still be found by its number.
std::string Named(std::string label, const std::string& name) {
    return name.empty() ? label : label + " " + Quote(name);
}

// Takes any number, since messages also name bad kinds: 2 gives Donut and 7 gives 7.
std::string KindName(int kind) {
    return kind >= 0 && kind < CardKindCount ? std::string(CellItemsNames[static_cast<size_t>(kind)])
                                             : std::to_string(kind);
}

// The attack numbers the regular combo pools draw from.
constexpr int PoolAttacks[] = {0, 1, 3, 4, 5};

// Holds references for the length of one run, so the database and the report must outlive it.
// Neither Warn nor Fail stops the run; a check that cannot go on returns by itself.
class Validator {
public:
    Validator(GameDatabase& db, DatabaseReport& report) : db_(db), report_(report) {}

    void Run() {
        CheckSettings();
        CheckCards();
        CheckSkins();
        CheckSteps();
        CheckFighters();
        CheckEnvironments();

        // Both comparisons go by content and have to come before CheckSet, because a repair would
        // make an equal set look different from the untouched active one.
        const bool activeIsOld = db_.ActiveLevelsSet == db_.OldLevelSet;
        const bool activeIsNew = db_.ActiveLevelsSet == db_.NewLevelSet;
        CheckSet(db_.OldLevelSet, "OldLevelSet");
        CheckSet(db_.NewLevelSet, "NewLevelSet");
        // The active set takes the repaired copy instead of being checked again, which would
        // report its problems a second time under another key. A set equal to neither is checked
        // on its own.
        if (activeIsNew) {
            db_.ActiveLevelsSet = db_.NewLevelSet;
        } else if (activeIsOld) {
            db_.ActiveLevelsSet = db_.OldLevelSet;
        } else {
            CheckSet(db_.ActiveLevelsSet, "ActiveLevelsSet");
        }
    }

private:
    void Warn(const std::string& m) { report_.Warning(m); }
    void Fail(const std::string& m) { report_.Error(m); }

    // Raises a value below the minimum to the minimum: RetriesPerLevel -2 becomes 0, while 0 and
    // above stay as they are.
    void AtLeast(int& value, int minimum, const char* field) {
        if (value < minimum) {
            Warn(std::string("GameDatabase.") + field + ": " + std::to_string(value) + " is below " +
                 std::to_string(minimum) + "; " + std::to_string(minimum) + " is used");
            value = minimum;
        }
    }

    void CheckSettings() {
        AtLeast(db_.SoftHapticsChainLength, 1, "SoftHapticsChainLength");
        AtLeast(db_.MaxPlayerShuffleMoves, 1, "MaxPlayerShuffleMoves");
        AtLeast(db_.RetriesPerLevel, 0, "RetriesPerLevel");
        if (db_.NoThanksDelay < 0.0f) {
            Warn("GameDatabase.NoThanksDelay: " + Engine::ToText(db_.NoThanksDelay) +
                 " is negative; 0 is used");
            db_.NoThanksDelay = 0.0f;
        }
    }

    // Reports and changes nothing. A template's position is the number of its card kind, so a list
    // of another length leaves kinds without a template or templates without a kind.
    void CheckCards() {
        const int templates = static_cast<int>(db_.CellItems.size());
        if (templates == 0) {
            Fail("GameDatabase.CellItems: no card templates; the board cannot be filled");
        } else if (templates != CardKindCount) {
            Warn("GameDatabase.CellItems: " + std::to_string(templates) + " card templates, expected " +
                 std::to_string(CardKindCount) + " (Pizza, Chips, Donut, HotDog, Energy, in this order)");
        }
        // An empty name still counts as a template in the size tests here and in CheckBoard, so it
        // gets a warning of its own.
        for (size_t i = 0; i < db_.CellItems.size(); ++i) {
            if (db_.CellItems[i].empty())
                Warn("GameDatabase.CellItems[" + std::to_string(i) + "]: no card template named");
        }
        if (db_.CellPowerupFinisher.empty()) Warn("GameDatabase.CellPowerupFinisher: no card template named");
        if (db_.Objects.size() != db_.CellItems.size()) {
            Warn("GameDatabase.Objects: " + std::to_string(db_.Objects.size()) + " entries for " +
                 std::to_string(templates) + " card kinds; one per card kind is expected");
        }
        for (size_t i = 0; i < db_.Objects.size(); ++i) {
            if (db_.Objects[i].ObjectIcon.empty()) {
                Warn("GameDatabase.Objects[" + std::to_string(i) + "]: no ObjectIcon named");
            }
        }
    }

    // Outfits and environments point to a skin by name, so a missing or repeated name is reported;
    // the skins themselves stay unchanged. Unnamed skins are not put into the set, so two of them
    // are not called duplicates of each other.
    void CheckSkins() {
        std::set<std::string> names;
        for (size_t i = 0; i < db_.Skins.size(); ++i) {
            const auto& skin = db_.Skins[i];
            const std::string where = Named("skin " + std::to_string(i), skin.skinName);
            if (skin.skinName.empty()) {
                Warn(where + ": no skinName; outfits and environments cannot refer to it");
            } else if (!names.insert(skin.skinName).second) {
                Warn(where + ": another skin has the same skinName; references get the first");
            }
            if (skin.eyes < 0 || skin.face < 0) Warn(where + ": eyes and face must not be negative");
        }
    }

    // An empty name and an unknown one get different messages. Either way the field keeps its
    // value, so after validation it can still hold a name that FindSkin does not find.
    void CheckSkinReference(const std::string& where, const std::string& field, const std::string& name) {
        if (name.empty()) {
            Warn(where + ": no " + field + " named");
        } else if (!db_.FindSkin(name)) {
            Warn(where + ": " + field + " " + Quote(name) + " is not a skin of GameDatabase.Skins");
        }
    }

    // i must be a valid index into CharacterAnimations; the callers test it first.
    std::string StepLabel(size_t i) const {
        return Named("CharacterAnimations[" + std::to_string(i) + "]",
                     db_.CharacterAnimations[i].AnimationName);
    }

    void CheckSteps() {
        auto& steps = db_.CharacterAnimations;
        // The highest attack number in the pools is 5, so six entries are needed even though
        // number 2 is in no pool. There is no return here, which is why the loop over PoolAttacks
        // tests the size again.
        if (steps.size() < 6) {
            Fail("GameDatabase.CharacterAnimations: " + std::to_string(steps.size()) +
                 " attack steps; the combo pools need attack numbers 0, 1, 3, 4 and 5");
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            auto& step = steps[i];
            // After this test MyID lies in 0 to ForceVariationCount - 1 for every step.
            if (step.MyID < 0 || step.MyID >= ForceVariationCount) {
                Warn(StepLabel(i) + ".MyID: " + std::to_string(step.MyID) +
                     " is not a force variation (0 to " + std::to_string(ForceVariationCount - 1) +
                     "); 0 (Punch) is used");
                step.MyID = 0;
            }
            if (step.DamageCritical || step.BlockAttack) {
                Warn(StepLabel(i) +
                     ": DamageCritical and BlockAttack are rolled per combo; the template's are cleared");
                step.DamageCritical = false;
                step.BlockAttack = false;
            }
        }
        for (int attack : PoolAttacks) {
            if (static_cast<size_t>(attack) < steps.size() &&
                steps[static_cast<size_t>(attack)].FinisherAttack) {
                Warn(StepLabel(static_cast<size_t>(attack)) +
                     ": is in the regular combo pools but marked FinisherAttack");
            }
        }
    }

    void CheckFighters() {
        auto& fighters = db_.Fighters;
        // The return also protects fighters.front() below, which needs at least one fighter.
        if (fighters.empty()) {
            Fail("GameDatabase.Fighters: no fighters; the player has nobody to fight with");
            return;
        }
        for (size_t i = 0; i < fighters.size(); ++i) {
            Fighter& fighter = fighters[i];
            const std::string where = Named("fighter " + std::to_string(i), fighter.FighterName);
            // A fighter's id is forced to its position, unlike an outfit's id, which is left
            // alone. With ids 0, 2, 1 the last two entries each draw a warning and end up as 1 and
            // 2.
            if (fighter.FighterId != static_cast<int>(i)) {
                Warn(where + ".FighterId: " + std::to_string(fighter.FighterId) + " is not its index; " +
                     std::to_string(i) + " is used");
                fighter.FighterId = static_cast<int>(i);
            }
            if (fighter.FighterName.empty()) Warn(where + ": no FighterName");
            CheckOutfits(fighter, where);
            CheckFinishers(fighter, where);
        }
        Fighter& first = fighters.front();
        // A fighter without outfits is tested on its own flag alone, since front() may not be
        // called on an empty list. Both flags are then set together, whichever was missing.
        if (!first.IsUnlocked ||
            (!first.FighterVisuals.empty() && !first.FighterVisuals.front().IsUnlocked)) {
            Warn(Named("fighter 0", first.FighterName) +
                 ": the first fighter and its outfit 0 must be unlocked for a new save; they are unlocked");
            first.IsUnlocked = true;
            if (!first.FighterVisuals.empty()) first.FighterVisuals.front().IsUnlocked = true;
        }
    }

    // Ids are compared within one fighter, so outfits of two different fighters may have the same
    // OutfitId.
    void CheckOutfits(Fighter& fighter, const std::string& where) {
        if (fighter.FighterVisuals.empty()) {
            Fail(where + ".FighterVisuals: no outfits; the fighter cannot be dressed");
            return;
        }
        // OutfitId is the outfit's lasting identity in saves (an outfit added in the middle of the
        // list gets a new id), so only its uniqueness matters.
        std::set<int> ids;
        for (size_t k = 0; k < fighter.FighterVisuals.size(); ++k) {
            FighterSkin& outfit = fighter.FighterVisuals[k];
            const std::string at = where + " " + Named("outfit " + std::to_string(k), outfit.SkinName);
            // The repeated id is reported but kept; a new one would cut the outfit off from state
            // saved under the old id.
            if (!ids.insert(outfit.OutfitId).second) {
                Warn(at + ".OutfitId: " + std::to_string(outfit.OutfitId) +
                     " is also the id of an earlier outfit; both would share one saved state");
            }
            if (outfit.Price < 0) {
                Warn(at + ".Price: " + std::to_string(outfit.Price) + " is negative; 0 is used");
                outfit.Price = 0;
            }
            CheckSkinReference(at, "TheSkin", outfit.TheSkin);
            if (outfit.SpriteUnlocked.empty() || outfit.SpriteLocked.empty()) {
                Warn(at + ": SpriteUnlocked and SpriteLocked must both name a sprite");
            }
        }
    }

    // Filters the list first, then judges whether what is left is enough. Numbers that are no
    // attack step are dropped, while a step not marked FinisherAttack draws a warning but stays
    // in.
    void CheckFinishers(Fighter& fighter, const std::string& where) {
        auto& finishers = fighter.FighterFinishers;
        const auto& steps = db_.CharacterAnimations;
        std::vector<int> kept;
        for (int attack : finishers) {
            if (attack < 0 || static_cast<size_t>(attack) >= steps.size()) {
                Warn(where + ".FighterFinishers: attack number " + std::to_string(attack) +
                     " is not an entry of CharacterAnimations; it is dropped");
                // Skipping the number here also keeps the look-up in steps below within bounds.
                continue;
            }
            if (!steps[static_cast<size_t>(attack)].FinisherAttack) {
                Warn(where + ".FighterFinishers: " + StepLabel(static_cast<size_t>(attack)) +
                     " is not marked FinisherAttack");
            }
            kept.push_back(attack);
        }
        finishers = kept;
        std::set<int> distinct(kept.begin(), kept.end());
        distinct.erase(0); // the first draw removes attack number 0
        // Repeats count once and 0 not at all: a kept list of 0, 7, 7 leaves just 7 and warns
        // although it has three entries, while 7, 8 passes. The fighter's list itself keeps its
        // repeats and its 0.
        if (distinct.size() < 2) {
            Warn(where +
                 ".FighterFinishers: fewer than two different finishers (other than 0); two finishers in a "
                 "row could find nothing to draw");
        }
    }

    // Reports and repairs nothing. With no environments the loop does not run, so the error needs
    // no return after it.
    void CheckEnvironments() {
        if (db_.Environments.empty()) {
            Fail("GameDatabase.Environments: no environments; levels have nowhere to be played");
        }
        for (size_t i = 0; i < db_.Environments.size(); ++i) {
            const auto& env = db_.Environments[i];
            const std::string where = Named("environment " + std::to_string(i), env.Name);
            if (env.Chunks.empty()) Warn(where + ".Chunks: no street chunks named");
            if (env.FieldBackgroundSprite.empty()) Warn(where + ": no FieldBackgroundSprite named");
            if (env.FieldBlockSprite.empty()) Warn(where + ": no FieldBlockSprite named");
            if (env.FieldBreakableSprites.empty()) Warn(where + ".FieldBreakableSprites: no sprites named");
            CheckSkinReference(where, "EnvironmentBossSkin", env.EnvironmentBossSkin);
            if (env.EnvironmentEnemySkins.empty())
                Warn(where + ".EnvironmentEnemySkins: no enemy skins named");
            for (const auto& skin : env.EnvironmentEnemySkins)
                CheckSkinReference(where, "enemy skin", skin);
        }
    }

    // Rebuilds the list from the objectives that ask for at least one card. Messages use the
    // positions in the list as it was: counts 3, 0, 5 give a warning for [1] and leave 3 and 5.
    void CheckObjectives(std::vector<ComboItems>& objectives, const std::string& where) {
        std::vector<ComboItems> kept;
        for (size_t i = 0; i < objectives.size(); ++i) {
            if (objectives[i].Count < 1) {
                Warn(where + "[" + std::to_string(i) + "]: a count of " +
                     std::to_string(objectives[i].Count) + " cannot be collected; the objective is dropped");
                continue;
            }
            kept.push_back(objectives[i]);
        }
        objectives = kept;
    }

    // Makes the layout usable by the board: a size in 1 .. MaxBoardSide, rows x cols tiles of
    // known kinds with indices in storage order.
    void CheckBoard(ScriptableTiles& tiles, const std::string& where) {
        // The order of the steps matters: a size below 1 is replaced first, then a size that is
        // too large is cut, then the tile list is made to fit, and after that single tiles are
        // judged by their position.
        if (tiles.rows < 1 || tiles.cols < 1) {
            Warn(where + ": a board of " + std::to_string(tiles.rows) + " rows and " +
                 std::to_string(tiles.cols) + " columns; a plain board of 5 rows and 7 columns is used");
            ScriptableTiles plain = ScriptableTiles::Plain(5, 7, tiles.Name);
            // Plain is given the name but not the objectives, so these are carried over before the
            // old layout is overwritten.
            plain.ComboItems = tiles.ComboItems;
            tiles = plain;
        }
        if (tiles.rows > DatabaseValidator::MaxBoardSide || tiles.cols > DatabaseValidator::MaxBoardSide) {
            // Each side is limited by itself, so a long, narrow board loses just the excess of its
            // long side.
            const int rows = std::min(tiles.rows, DatabaseValidator::MaxBoardSide);
            const int cols = std::min(tiles.cols, DatabaseValidator::MaxBoardSide);
            Warn(where + ": a board of " + std::to_string(tiles.rows) + " x " + std::to_string(tiles.cols) +
                 " is larger than " + std::to_string(DatabaseValidator::MaxBoardSide) +
                 " on a side; its top-left " + std::to_string(rows) + " x " + std::to_string(cols) +
                 " tiles are used");
            std::vector<ECell> cut;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    // Tiles are stored row by row, so the index needs the old column count: in a
                    // layout 20 columns wide, row 2, column 3 is tile 43. That is why tiles.cols
                    // gets its new value after the loops.
                    const size_t i =
                        static_cast<size_t>(r) * static_cast<size_t>(tiles.cols) + static_cast<size_t>(c);
                    // A layout may list fewer tiles than its size says. The index grows through
                    // the loops, so once one tile is absent all later ones are too, and the
                    // padding below lands in the right places.
                    if (i < tiles.variables.size()) cut.push_back(tiles.variables[i]);
                }
            }
            tiles.rows = rows;
            tiles.cols = cols;
            tiles.variables = cut;
        }
        const size_t expected = static_cast<size_t>(tiles.rows) * static_cast<size_t>(tiles.cols);
        if (tiles.variables.size() != expected) {
            Warn(where + ": " + std::to_string(tiles.variables.size()) + " tiles for " +
                 std::to_string(tiles.rows) + " rows x " + std::to_string(tiles.cols) + " columns (" +
                 std::to_string(expected) + "); " +
                 (tiles.variables.size() < expected ? "the missing ones are plain"
                                                    : "the extra ones are dropped"));
            // resize does both jobs: it cuts a long list and fills a short one with plain tiles of
            // health 1. The new tiles carry index 0 for the moment; the loop below gives them
            // their position.
            tiles.variables.resize(expected, ECell(0, 0, TileVariationPlain, 1));
        }
        const int templates = static_cast<int>(db_.CellItems.size());
        bool renumbered = false;
        for (size_t i = 0; i < tiles.variables.size(); ++i) {
            ECell& cell = tiles.variables[i];
            const std::string at = where + ".variables[" + std::to_string(i) + "]";
            // Wrong indices are corrected without a message for each tile; one warning per board
            // follows the loop. Tiles moved by the cut or added by the padding can set the flag
            // too.
            if (cell.index != static_cast<int>(i)) {
                renumbered = true;
                cell.index = static_cast<int>(i);
            }
            // The meaning of variation depends on type: with a type other than 0 it is a card kind
            // and must have a template, with type 0 it is one of the four tile variations. With
            // five templates, type 1 and variation 5 becomes a plain tile, while type 1 and
            // variation 4 stays.
            if (cell.type != 0 && (cell.variation < 0 || cell.variation >= templates)) {
                Warn(at + ": a designed card of kind " + std::to_string(cell.variation) +
                     ", which has no card template; the tile is plain");
                // The whole tile is replaced, so its health becomes 1 as well; the branch below
                // changes just the variation and leaves the health to the next test.
                cell = ECell(static_cast<int>(i), 0, TileVariationPlain, 1);
            } else if (cell.type == 0 &&
                       (cell.variation < TileVariationPlain || cell.variation > TileVariationHole)) {
                Warn(at + ": variation " + std::to_string(cell.variation) +
                     " is none of plain 0, blocking 1, breakable 2, hole 3; the tile is plain");
                cell.variation = TileVariationPlain;
            }
            if (cell.Health < 1) {
                Warn(at + ".Health: " + std::to_string(cell.Health) + " is below 1; 1 is used");
                cell.Health = 1;
            }
        }
        if (renumbered) Warn(where + ": tile indices are not their positions; they are renumbered");
        CheckObjectives(tiles.ComboItems, where + ".ComboItems");
    }

    // Reports and changes nothing, so a level without enemies or with a bad card kind is passed on
    // as it is.
    void CheckEnemies(Level& level, const std::string& where) {
        if (level.Enemies.empty()) {
            Warn(where + ": has no enemies");
            // Also keeps back() below from being called on an empty list.
            return;
        }
        for (size_t e = 0; e < level.Enemies.size(); ++e) {
            const EnemyStats& enemy = level.Enemies[e];
            const std::string at = where + " " + Named("enemy " + std::to_string(e), enemy.Name);
            // The card kinds matter for the other enemy types, so a Normal enemy may hold any
            // values there without a warning.
            if (enemy.EnemyType == EnemyType::Normal) continue;
            for (auto [field, kind] :
                 {std::pair<const char*, int>{"ExtraDamageItemID", enemy.ExtraDamageItemID},
                  {"ResistanceDamageItemID", enemy.ResistanceDamageItemID}}) {
                if (kind < 0 || kind >= CardKindCount) {
                    Warn(at + "." + field + ": " + std::to_string(kind) + " is not a card kind (0 to " +
                         std::to_string(CardKindCount - 1) + ")");
                }
            }
            // Compared even when both values are out of range, which is when KindName prints a
            // bare number.
            if (enemy.ExtraDamageItemID == enemy.ResistanceDamageItemID) {
                Warn(at + ": vulnerable and resistant to the same card kind " +
                     KindName(enemy.ExtraDamageItemID));
            }
        }
        if (level.LevelType == LevelType::Boss && level.Enemies.back().EnemyType == EnemyType::Normal) {
            Warn(where + ": a Boss level whose last enemy " + Quote(level.Enemies.back().Name) +
                 " is Normal");
        }
    }

    void CheckLevel(Level& level, const std::string& where) {
        CheckEnemies(level, where);
        const int environments = static_cast<int>(db_.Environments.size());
        const bool environmentValid = level.EnvironmentId >= 0 && level.EnvironmentId < environments;
        // The id is left as it is; the flag keeps the environment look-up below within bounds.
        if (!environmentValid) {
            Warn(where + ".EnvironmentId: " + std::to_string(level.EnvironmentId) +
                 " is not an environment (0 to " + std::to_string(environments - 1) + ")");
        }
        CheckObjectives(level.ComboItems, where + ".ComboItems");
        // Has to come before the health limit below, which relies on tiles that already have a
        // valid variation and a health of at least 1.
        CheckBoard(level.CellFieldData, where + ".CellFieldData");
        if (environmentValid) {
            const auto& env = db_.Environments[static_cast<size_t>(level.EnvironmentId)];
            const int looks = static_cast<int>(env.FieldBreakableSprites.size());
            for (size_t i = 0; i < level.CellFieldData.variables.size(); ++i) {
                ECell& cell = level.CellFieldData.variables[i];
                // The limit depends on the level's environment, so it is applied to the level's
                // own board and not to the shared layout. With three looks a health of 5 becomes
                // 3. Without the test looks > 0, an environment with no looks would bring the
                // health down to 0, below the minimum CheckBoard has just set.
                if (cell.type == 0 && cell.variation == TileVariationBreakable && looks > 0 &&
                    cell.Health > looks) {
                    Warn(where + ".CellFieldData.variables[" + std::to_string(i) + "].Health: " +
                         std::to_string(cell.Health) + " but environment " + Quote(env.Name) + " has " +
                         std::to_string(looks) + " breakable looks; " + std::to_string(looks) + " is used");
                    cell.Health = looks;
                }
            }
        }
    }

    void CheckSet(LevelsSet& set, const std::string& key) {
        if (set.Name.empty()) Warn(key + ".Name: the levels set has no name");
        // Shared layouts are checked once; levels holding an unchanged copy take the checked one.
        const std::vector<ScriptableTiles> original = set.Tiles;
        // original stays indexed like set.Tiles, since CheckBoard changes the layouts but not
        // their number.
        for (size_t t = 0; t < set.Tiles.size(); ++t) {
            CheckBoard(set.Tiles[t], Named(key + ".Tiles[" + std::to_string(t) + "]", set.Tiles[t].Name));
        }
        if (set.Levels.empty()) {
            Fail(key + ": the levels set has no levels");
            return;
        }
        bool anySequential = false;
        for (size_t i = 0; i < set.Levels.size(); ++i) {
            Level& level = set.Levels[i];
            anySequential = anySequential || level.AccessedSequentially;
            for (size_t t = 0; t < original.size(); ++t) {
                // Compared with the unrepaired copy, since the level's board has not been repaired
                // either; a comparison with set.Tiles would miss the layouts that needed a repair.
                if (level.CellFieldData == original[t]) {
                    // CheckLevel runs CheckBoard on this board again, but a repaired layout gives
                    // it nothing more to report, so a flaw in a layout used by ten levels is
                    // reported once.
                    level.CellFieldData = set.Tiles[t];
                    break;
                }
            }
            CheckLevel(level, Named(key + " level " + std::to_string(i), level.Name));
        }
        if (!anySequential)
            Warn(key + ": no level is AccessedSequentially; play always falls back to level 0");
    }

    GameDatabase& db_;
    DatabaseReport& report_;
};

} // namespace

// Repairs are written into database itself, so a caller that needs the values as read has to keep
// a copy.
void DatabaseValidator::Validate(GameDatabase& database, DatabaseReport& report) {
    Validator(database, report).Run();
}

} // namespace Belmaro
