/*
 * Builds a GameDatabase by walking a parsed JSON document, with one small reader function for each
 * kind of object. Read parses the text and hands the root object to FromJson, which wraps it in a
 * Fields helper; nested objects get a Fields of their own, so a warning carries the path to its
 * field. Values are written over the defaults already in the target struct, which is how a missing
 * or refused field keeps its default. Finish has to come after the last read of an object, because
 * it reports the keys nobody asked for.
 */
#include "game/DatabaseReader.h"

#include "engine/core/Debug.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace Belmaro {

namespace {

using json = nlohmann::json;

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The separator goes before each name but the first, so two names give "Pizza, Chips" and an empty
// array gives an empty text.
template <size_t N> std::string Choices(const std::array<std::string_view, N>& names) {
    std::string list;
    for (size_t i = 0; i < N; ++i)
        list += (i ? ", " : "") + std::string(names[i]);
    return list;
}

// Reads the fields of one JSON object, remembering which keys it was asked for so that the
// rest can be reported as unknown.
class Fields {
public:
    // Keeps references to the value and the report, so both must outlive this object. A value that
    // is not an object is reported here once; after that Get returns null for every key and Finish
    // stays silent, so one bad value gives one warning.
    Fields(const json& value, std::string where, DatabaseReport& report)
        : value_(value), where_(std::move(where)), report_(report) {
        if (!value_.is_object())
            report_.Warning(where_ + ": expected an object, found " + value_.type_name() + "; ignored");
    }

    bool Ok() const { return value_.is_object(); }
    const std::string& Where() const { return where_; }
    std::string Path(std::string_view key) const { return where_ + "." + std::string(key); }
    DatabaseReport& Report() { return report_; }

    // The key is recorded even when it is absent or the value is not an object. A null in the
    // document is returned as a value, not as a missing key: a text field is then cleared, while a
    // number field warns and keeps its default.
    const json* Get(std::string_view key) {
        asked_.insert(std::string(key));
        if (!Ok()) return nullptr;
        auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }

    // An absent key leaves out as it was, without a warning; the same holds for the other readers
    // below that take a key.
    void Int(std::string_view key, int& out) {
        if (const json* v = Get(key)) ReadInt(*v, Path(key), out);
    }
    void Float(std::string_view key, float& out) {
        if (const json* v = Get(key)) ReadFloat(*v, Path(key), out);
    }
    void Bool(std::string_view key, bool& out) {
        const json* v = Get(key);
        if (!v) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            WrongType(Path(key), "true or false", *v, out ? "true" : "false");
        }
    }
    void String(std::string_view key, std::string& out) {
        if (const json* v = Get(key)) ReadString(*v, Path(key), out);
    }
    template <class E, size_t N>
    void Enum(std::string_view key, E& out, const std::array<std::string_view, N>& names) {
        if (const json* v = Get(key)) ReadEnum(*v, Path(key), out, names);
    }
    // A null entry is kept as an empty text, since ReadString accepts null; an entry of any other
    // wrong type is left out, which moves the later entries down.
    void StringList(std::string_view key, std::vector<std::string>& out) {
        List(key, out, [this](const json& v, const std::string& where, std::string& s) {
            return ReadString(v, where, s);
        });
    }
    // The last argument makes ReadInt say that the entry is dropped, because a list element has no
    // default worth naming: it starts from T{} in List.
    void IntList(std::string_view key, std::vector<int>& out) {
        List(key, out,
             [this](const json& v, const std::string& where, int& i) { return ReadInt(v, where, i, true); });
    }
    // read(value, where, element) -> keep the element
    template <class T, class F> void List(std::string_view key, std::vector<T>& out, F read) {
        const json* v = Get(key);
        if (!v) return;
        const std::string where = Path(key);
        // The type is checked before out is cleared, so a value that is not a list leaves the
        // default contents in place, whereas an empty list empties them.
        if (!v->is_array()) {
            report_.Warning(where + ": expected a list, found " + v->type_name() + "; ignored");
            return;
        }
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            // Warnings use the position in the document, while the kept elements close up: for the
            // integer list [3, "x", 5] the warning names [1] and out becomes 3, 5.
            T element{};
            if (read((*v)[i], where + "[" + std::to_string(i) + "]", element))
                out.push_back(std::move(element));
        }
    }

    // Must run after every key of the object has been read: a key asked for later would already
    // have been reported as unknown. A field added to the schema therefore needs its read before
    // this call.
    void Finish() {
        if (!Ok()) return;
        for (const auto& item : value_.items()) {
            if (!asked_.count(item.key()))
                report_.Warning(where_ + ": unknown field " + Quote(item.key()) + " ignored");
        }
    }

    // Writes out only on success. A number with a fraction part, even 3.0, is stored by the JSON
    // library as floating point and so is refused rather than rounded.
    bool ReadInt(const json& v, const std::string& where, int& out, bool dropping = false) {
        const std::string fallback =
            dropping ? "the entry is dropped" : "the default " + std::to_string(out) + " is kept";
        if (!v.is_number_integer()) {
            WrongType(where, "an integer", v, fallback, true);
            return false;
        }
        // The parser stores non-negative integers as unsigned 64-bit and negative ones as signed,
        // so each form is compared in its own type: 2147483647 passes and 2147483648 is out of
        // range. Without the split, 18446744073709551615 read as signed would become -1 and pass.
        bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                              : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (!inRange) {
            report_.Warning(where + ": " + v.dump() + " is out of range; " + fallback);
            return false;
        }
        out =
            v.is_number_unsigned() ? static_cast<int>(v.get<uint64_t>()) : static_cast<int>(v.get<int64_t>());
        return true;
    }
    bool ReadFloat(const json& v, const std::string& where, float& out) {
        if (!v.is_number()) {
            WrongType(where, "a number", v, Engine::ToText(out));
            return false;
        }
        // Integers are accepted here too. The size is tested as a double before the narrowing,
        // because converting a double beyond the float range is undefined behaviour; the largest
        // float is about 3.4e38, so 1e39 is refused.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            report_.Warning(where + ": " + v.dump() + " is out of range; the default " + Engine::ToText(out) +
                            " is kept");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    // Asset names: null is an unassigned asset.
    bool ReadString(const json& v, const std::string& where, std::string& out) {
        if (v.is_null()) {
            out.clear();
            return true;
        }
        if (!v.is_string()) {
            WrongType(where, "a text", v, Quote(out));
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    // By name, or by value.
    template <class E, size_t N>
    bool ReadEnum(const json& v, const std::string& where, E& out,
                  const std::array<std::string_view, N>& names) {
        // out must hold a value from 0 to N - 1 on entry, since it is used as an index to name the
        // fallback; a caller whose value may lie outside has to clamp it first, as ReadEnemy does.
        const std::string current(names[static_cast<size_t>(out)]);
        if (v.is_string()) {
            const auto& text = v.get_ref<const std::string&>();
            // The comparison is exact, case included, and the position of the name is the value:
            // with CellItemsNames, "Donut" gives 2 while "donut" is unknown.
            for (size_t i = 0; i < N; ++i) {
                if (names[i] == text) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            report_.Warning(where + ": unknown value " + Quote(text) + " (expected one of " + Choices(names) +
                            "); " + current + " is used");
            return false;
        }
        if (v.is_number_integer()) {
            // A document built in code can hold a non-negative integer in signed form, so both
            // forms are accepted. The range is checked in the wide type before the cast: with five
            // names 4 is taken, while 5 and -1 fall through to the warning.
            if (!v.is_number_unsigned() && v.get<int64_t>() >= 0 &&
                v.get<int64_t>() < static_cast<int64_t>(N)) {
                out = static_cast<E>(v.get<int64_t>());
                return true;
            }
            if (v.is_number_unsigned() && v.get<uint64_t>() < N) {
                out = static_cast<E>(v.get<uint64_t>());
                return true;
            }
            report_.Warning(where + ": value " + v.dump() + " is out of range (0 to " +
                            std::to_string(N - 1) + ": " + Choices(names) + "); " + current + " is used");
            return false;
        }
        WrongType(where, "one of " + Choices(names), v, current);
        return false;
    }

private:
    // ReadInt passes a whole clause as the fallback, because it may be dropping a list entry; the
    // other callers pass just the text of the default, which is put into the usual sentence.
    void WrongType(const std::string& where, const std::string& expected, const json& found,
                   const std::string& fallback, bool fallbackIsSentence = false) {
        report_.Warning(where + ": expected " + expected + ", found " + found.type_name() + "; " +
                        (fallbackIsSentence ? fallback : "the default " + fallback + " is kept"));
    }

    const json& value_;
    std::string where_;
    DatabaseReport& report_;
    std::set<std::string> asked_;
};

// An element reader for Fields::List: reads one object into `out`; drops non-objects.
template <class T, class F> auto ObjectElement(DatabaseReport& report, F readFields) {
    // The report is captured by reference and must outlive the returned reader, while readFields
    // is copied. An element whose fields drew warnings is still kept, with defaults in their
    // place.
    return [&report, readFields](const json& v, const std::string& where, T& out) {
        Fields f(v, where, report);
        if (!f.Ok()) return false;
        readFields(f, out);
        f.Finish();
        return true;
    };
}

// Any integer in range is taken as the count here; DatabaseValidator is what drops objectives that
// ask for less than one card.
void ReadComboItems(Fields& f, ComboItems& out) {
    f.Enum("Item", out.Item, CellItemsNames);
    f.Int("Count", out.Count);
}

void ReadECell(Fields& f, ECell& out) {
    f.Int("index", out.index);
    f.Int("type", out.type);
    f.Int("variation", out.variation);
    f.Int("Health", out.Health);
}

// The number of tiles is not compared with rows times cols here; DatabaseValidator pads or cuts
// the list to fit.
void ReadTiles(Fields& f, ScriptableTiles& out) {
    auto& report = f.Report();
    f.String("Name", out.Name);
    f.Int("rows", out.rows);
    f.Int("cols", out.cols);
    f.List("variables", out.variables, ObjectElement<ECell>(report, ReadECell));
    f.List("ComboItems", out.ComboItems, ObjectElement<ComboItems>(report, ReadComboItems));
}

void ReadEnemy(Fields& f, EnemyStats& out) {
    f.String("Name", out.Name);
    f.Enum("EnemyType", out.EnemyType, EnemyTypeNames);
    // Card kinds are ints; their names are accepted too.
    for (auto [key, field] : {std::pair<std::string_view, int*>{"ExtraDamageItemID", &out.ExtraDamageItemID},
                              {"ResistanceDamageItemID", &out.ResistanceDamageItemID}}) {
        const json* v = f.Get(key);
        if (!v) continue;
        if (v->is_string()) {
            // ReadEnum indexes the name table with the current value, so a default outside 0 to 4
            // is replaced by 0 for the call. The field is written only when a name matched:
            // "HotDog" stores 3, and an unknown name leaves the field as it was.
            CellItems kind = static_cast<CellItems>(*field >= 0 && *field < CardKindCount ? *field : 0);
            if (f.ReadEnum(*v, f.Path(key), kind, CellItemsNames)) *field = static_cast<int>(kind);
        } else {
            // A number does not go through the range check that ReadEnum would make;
            // DatabaseValidator warns about values that are no card kind for enemies other than
            // Normal.
            f.ReadInt(*v, f.Path(key), *field);
        }
    }
}

// set must already hold its Tiles, because a level may name one of them as its board; setKey is
// used just in the message about a name that is not found.
void ReadLevel(Fields& f, Level& out, const LevelsSet& set, const std::string& setKey) {
    auto& report = f.Report();
    f.String("Name", out.Name);
    f.Bool("AccessedSequentially", out.AccessedSequentially);
    if (const json* board = f.Get("CellFieldData")) {
        const std::string where = f.Path("CellFieldData");
        // A board is either the name of a shared layout or a layout written out in place. Anything
        // else, null included, draws the warning from Fields and leaves the level its default
        // board.
        if (board->is_string()) {
            const auto& name = board->get_ref<const std::string&>();
            if (const ScriptableTiles* shared = set.FindTiles(name)) {
                // The level gets a copy, so a later change to its board does not reach the shared
                // layout or the other levels that name it.
                out.CellFieldData = *shared;
            } else {
                report.Warning(where + ": no layout named " + Quote(name) + " in " + setKey +
                               ".Tiles; a plain 7 x 5 board is used");
                out.CellFieldData = ScriptableTiles::Plain(5, 7);
            }
        } else {
            Fields tiles(*board, where, report);
            if (tiles.Ok()) {
                ReadTiles(tiles, out.CellFieldData);
                tiles.Finish();
            }
        }
    }
    f.Int("EnvironmentId", out.EnvironmentId);
    f.Enum("LevelType", out.LevelType, LevelTypeNames);
    f.List("Enemies", out.Enemies, ObjectElement<EnemyStats>(report, ReadEnemy));
    f.List("ComboItems", out.ComboItems, ObjectElement<ComboItems>(report, ReadComboItems));
    f.Enum("EnvironmentType", out.EnvironmentType, EnvironmentTypeNames);
}

void ReadLevelsSet(Fields& f, LevelsSet& out, const std::string& setKey) {
    auto& report = f.Report();
    f.String("Name", out.Name);
    // Layouts first: levels refer to them by name.
    f.List("Tiles", out.Tiles, ObjectElement<ScriptableTiles>(report, ReadTiles));
    std::set<std::string> names;
    for (const auto& tiles : out.Tiles) {
        // insert reports failure for a name already seen. Unnamed layouts are passed over, so
        // several of them draw no warning.
        if (!tiles.Name.empty() && !names.insert(tiles.Name).second) {
            report.Warning(f.Path("Tiles") + ": two layouts are named " + Quote(tiles.Name) +
                           "; levels that name it get the first");
        }
    }
    // The reader below looks up layouts in out.Tiles while List is filling out.Levels; that works
    // because Tiles is complete by then and is not touched again.
    const LevelsSet& layouts = out;
    f.List("Levels", out.Levels, [&](const json& v, const std::string& where, Level& level) {
        // Tested before Fields is built, so a null gives this error instead of the general warning
        // about a value that is not an object.
        if (v.is_null()) {
            report.Error(where + ": the level is unassigned (null); an empty level stands in");
            return true; // keeps the numbering of the levels after it
        }
        Fields lf(v, where, report);
        // Unlike ObjectElement, this keeps a default level for a value that is not an object.
        // Levels go by position: if entry 2 were dropped, entry 3 would become level 2.
        if (!lf.Ok()) return true;
        ReadLevel(lf, level, layouts, setKey);
        lf.Finish();
        return true;
    });
}

void ReadObjectInformation(Fields& f, ObjectInformation& out) {
    f.String("ObjectName", out.ObjectName);
    f.String("ObjectIcon", out.ObjectIcon);
    f.String("ObjectGlow", out.ObjectGlow);
    f.String("ObjectShadow", out.ObjectShadow);
    f.String("ObjectIconography", out.ObjectIconography);
}

void ReadOutfit(Fields& f, FighterSkin& out) {
    f.Int("OutfitId", out.OutfitId);
    f.String("SkinName", out.SkinName);
    f.Bool("IsUnlocked", out.IsUnlocked);
    f.Bool("IsViewed", out.IsViewed);
    f.Bool("IsHidden", out.IsHidden);
    f.Int("Price", out.Price);
    f.Enum("OutfitType", out.OutfitType, OutfitTypeNames);
    f.String("SpriteUnlocked", out.SpriteUnlocked);
    f.String("SpriteLocked", out.SpriteLocked);
    f.String("TheSkin", out.TheSkin);
}

// FighterId and the finisher numbers are taken as written; DatabaseValidator makes the id match
// the position and drops finishers that are no entry of CharacterAnimations.
void ReadFighter(Fields& f, Fighter& out) {
    f.Int("FighterId", out.FighterId);
    f.String("FighterName", out.FighterName);
    f.Bool("IsUnlocked", out.IsUnlocked);
    f.List("FighterVisuals", out.FighterVisuals, ObjectElement<FighterSkin>(f.Report(), ReadOutfit));
    f.IntList("FighterFinishers", out.FighterFinishers);
    f.Float("XPositionOffset", out.XPositionOffset);
    f.Float("ScaleOffset", out.ScaleOffset);
    f.Float("VaultXPositionOffset", out.VaultXPositionOffset);
    f.Float("VaultScaleOffset", out.VaultScaleOffset);
}

void ReadSkin(Fields& f, SkinThemes& out) {
    f.String("skinName", out.skinName);
    f.String("torso", out.torso);
    f.String("head", out.head);
    f.String("hands", out.hands);
    f.String("legs", out.legs);
    f.Int("eyes", out.eyes);
    f.Int("face", out.face);
}

void ReadStep(Fields& f, AnimationStep& out) {
    f.String("AnimationName", out.AnimationName);
    f.Int("AnimationID", out.AnimationID);
    f.Int("AnimationHitType", out.AnimationHitType);
    f.Int("DamageAmmount", out.DamageAmmount);
    f.Bool("FinisherAttack", out.FinisherAttack);
    f.Enum("DamageEffectID", out.DamageEffectID, DamageEffectEnumNames);
    f.Enum("EffectLimb", out.EffectLimb, EffectLimbEnumNames);
    f.Bool("DamageCritical", out.DamageCritical);
    f.Bool("BlockAttack", out.BlockAttack);
    f.Int("BlockID", out.BlockID);
    f.Int("MyID", out.MyID);
}

// Skin names are stored as plain text and not looked up here; DatabaseValidator compares them with
// the Skins list.
void ReadEnvironment(Fields& f, EnvironmentData& out) {
    f.String("Name", out.Name);
    f.String("NonMovableTemplate", out.NonMovableTemplate);
    f.StringList("Chunks", out.Chunks);
    f.String("StartChunk", out.StartChunk);
    f.String("EndChunk", out.EndChunk);
    f.String("FieldBackgroundSprite", out.FieldBackgroundSprite);
    f.String("FieldBlockSprite", out.FieldBlockSprite);
    f.StringList("FieldBreakableSprites", out.FieldBreakableSprites);
    f.String("EnvironmentBossSkin", out.EnvironmentBossSkin);
    f.StringList("EnvironmentEnemySkins", out.EnvironmentEnemySkins);
}

// A missing key leaves the set at its defaults without a warning; DatabaseValidator reports a set
// that has no levels as an error.
void ReadSet(Fields& f, std::string_view key, LevelsSet& out) {
    if (const json* v = f.Get(key)) {
        Fields set(*v, f.Path(key), f.Report());
        if (!set.Ok()) return;
        ReadLevelsSet(set, out, std::string(key));
        set.Finish();
    }
}

} // namespace

GameDatabase DatabaseReader::Read(std::string_view text, DatabaseReport& report, std::string_view sourceName,
                                  bool* readable) {
    // Cleared first, so both early returns leave it false; it turns true once the root is known to
    // be an object.
    if (readable) *readable = false;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        report.Error("<b>" + std::string(sourceName) + "</b> is not a valid JSON document (" + e.what() +
                     "); the database is empty");
        return GameDatabase{};
    }
    // Texts such as 42 or [1, 2] are valid JSON and get past the parser, so the type of the root
    // needs its own test.
    if (!document.is_object()) {
        report.Error("<b>" + std::string(sourceName) + "</b> must hold one object, found " +
                     document.type_name() + "; the database is empty");
        return GameDatabase{};
    }
    if (readable) *readable = true;
    return FromJson(document, report);
}

GameDatabase DatabaseReader::FromJson(const json& document, DatabaseReport& report) {
    GameDatabase db;
    Fields f(document, "GameDatabase", report);
    // FromJson can be called without Read, so the root is tested again; here a root that is not an
    // object gives a default database and a warning.
    if (!f.Ok()) return db;

    // Stays in force when the field is absent or not a text. A null clears it to an empty text,
    // which the check at the end reports and replaces.
    std::string active = "NewLevelSet";
    f.String("ActiveLevelsSet", active);
    // Both sets are read whichever is active, so problems in the other one are reported as well.
    ReadSet(f, "OldLevelSet", db.OldLevelSet);
    ReadSet(f, "NewLevelSet", db.NewLevelSet);
    f.Int("SoftHapticsChainLength", db.SoftHapticsChainLength);
    f.Int("MaxPlayerShuffleMoves", db.MaxPlayerShuffleMoves);
    f.Int("RetriesPerLevel", db.RetriesPerLevel);
    f.Float("NoThanksDelay", db.NoThanksDelay);
    f.StringList("CellItems", db.CellItems);
    f.String("CellPowerupFinisher", db.CellPowerupFinisher);
    f.List("Objects", db.Objects, ObjectElement<ObjectInformation>(report, ReadObjectInformation));
    f.String("TileLockedSprite", db.TileLockedSprite);
    f.String("TileUnlockedSprite", db.TileUnlockedSprite);
    f.String("TileBreakableSprite", db.TileBreakableSprite);
    f.String("TileEmptyField", db.TileEmptyField);
    f.StringList("ObjectTextures", db.ObjectTextures);
    f.String("TileLockedTexture", db.TileLockedTexture);
    f.String("TileBreakableTexture", db.TileBreakableTexture);
    f.String("TileEmptyFieldTexture", db.TileEmptyFieldTexture);
    f.String("ScrollingDamageTemplate", db.ScrollingDamageTemplate);
    f.String("ScrollingCoinTemplate", db.ScrollingCoinTemplate);
    f.String("ScrollingFailTemplate", db.ScrollingFailTemplate);
    f.List("Fighters", db.Fighters, ObjectElement<Fighter>(report, ReadFighter));
    f.Int("ActiveSkinID", db.ActiveSkinID);
    f.List("Skins", db.Skins, ObjectElement<SkinThemes>(report, ReadSkin));
    f.List("CharacterAnimations", db.CharacterAnimations, ObjectElement<AnimationStep>(report, ReadStep));
    f.List("Environments", db.Environments, ObjectElement<EnvironmentData>(report, ReadEnvironment));
    f.Finish();

    if (active != "NewLevelSet" && active != "OldLevelSet") {
        report.Warning("GameDatabase.ActiveLevelsSet: " + Quote(active) +
                       " is neither \"NewLevelSet\" nor \"OldLevelSet\"; NewLevelSet is used");
        active = "NewLevelSet";
    }
    // Comes after both sets are read, since it selects between them; true stands for OldLevelSet.
    db.SelectActiveLevelsSet(active == "OldLevelSet");
    return db;
}

} // namespace Belmaro
