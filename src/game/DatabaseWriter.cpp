/*
 * Turns a GameDatabase into JSON and lays that JSON out as text. DatabaseWriter::ToJson builds the
 * document from the ToJson overloads, one per structure, with List applying them to vectors. The
 * ordered JSON type keeps keys in the order they are assigned, so moving a line here moves the
 * field in the output. Pretty then passes the document to Emit, which takes the one-line form from
 * Compact and spreads a value over several lines only when that form does not fit.
 */
#include "game/DatabaseWriter.h"

namespace Belmaro {

namespace {

using ojson = nlohmann::ordered_json;

// A value beyond the table is written as its number in a string, so it is not lost and the table
// is not read past its end: with 5 names, value 7 gives "7".
template <class E, size_t N> std::string Name(E value, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<size_t>(value);
    return i < N ? std::string(names[i]) : std::to_string(i);
}

// These must stand before List: its call ToJson(item) finds only overloads declared by then, since
// lookup through the argument's namespace does not reach into an unnamed one. A new type passed to
// List needs a line here.
ojson ToJson(const ComboItems& c);
ojson ToJson(const ECell& c);
ojson ToJson(const ScriptableTiles& t);
ojson ToJson(const EnemyStats& e);
ojson ToJson(const ObjectInformation& o);
ojson ToJson(const FighterSkin& s);
ojson ToJson(const Fighter& f);
ojson ToJson(const SkinThemes& s);
ojson ToJson(const AnimationStep& s);
ojson ToJson(const EnvironmentData& e);

template <class T> ojson List(const std::vector<T>& items) {
    // Starting from array() makes an empty vector come out as [] and not as null.
    ojson list = ojson::array();
    for (const auto& item : items)
        list.push_back(ToJson(item));
    return list;
}

ojson ToJson(const ComboItems& c) {
    return ojson{{"Item", Name(c.Item, CellItemsNames)}, {"Count", c.Count}};
}

ojson ToJson(const ECell& c) {
    return ojson{{"index", c.index}, {"type", c.type}, {"variation", c.variation}, {"Health", c.Health}};
}

ojson ToJson(const ScriptableTiles& t) {
    ojson j;
    j["Name"] = t.Name;
    j["rows"] = t.rows;
    j["cols"] = t.cols;
    j["variables"] = List(t.variables);
    j["ComboItems"] = List(t.ComboItems);
    return j;
}

ojson ToJson(const EnemyStats& e) {
    ojson j;
    j["Name"] = e.Name;
    j["EnemyType"] = Name(e.EnemyType, EnemyTypeNames);
    j["ExtraDamageItemID"] = e.ExtraDamageItemID;
    j["ResistanceDamageItemID"] = e.ResistanceDamageItemID;
    return j;
}

ojson ToJson(const Level& level, const LevelsSet& set) {
    ojson j;
    j["Name"] = level.Name;
    j["AccessedSequentially"] = level.AccessedSequentially;
    // A layout without a name cannot be referred to, so it is not looked up and will be written in
    // full.
    const ScriptableTiles* shared =
        level.CellFieldData.Name.empty() ? nullptr : set.FindTiles(level.CellFieldData.Name);
    // The name alone is not enough. If the level's copy differs from the shared layout, for
    // instance because the validator lowered a tile's Health for its environment, writing the name
    // would lose the difference, so the whole layout is written.
    if (shared && *shared == level.CellFieldData) {
        j["CellFieldData"] = level.CellFieldData.Name;
    } else {
        j["CellFieldData"] = ToJson(level.CellFieldData);
    }
    j["EnvironmentId"] = level.EnvironmentId;
    j["LevelType"] = Name(level.LevelType, LevelTypeNames);
    j["Enemies"] = List(level.Enemies);
    j["ComboItems"] = List(level.ComboItems);
    j["EnvironmentType"] = Name(level.EnvironmentType, EnvironmentTypeNames);
    return j;
}

ojson ToJson(const LevelsSet& set) {
    ojson j;
    j["Name"] = set.Name;
    // Set before the loop so that a set without levels still has an array. List cannot be used,
    // because a level needs its set to find the shared layouts.
    j["Levels"] = ojson::array();
    for (const auto& level : set.Levels)
        j["Levels"].push_back(ToJson(level, set));
    j["Tiles"] = List(set.Tiles);
    return j;
}

ojson ToJson(const ObjectInformation& o) {
    ojson j;
    j["ObjectName"] = o.ObjectName;
    j["ObjectIcon"] = o.ObjectIcon;
    j["ObjectGlow"] = o.ObjectGlow;
    j["ObjectShadow"] = o.ObjectShadow;
    j["ObjectIconography"] = o.ObjectIconography;
    return j;
}

ojson ToJson(const FighterSkin& s) {
    ojson j;
    j["OutfitId"] = s.OutfitId;
    j["SkinName"] = s.SkinName;
    j["IsUnlocked"] = s.IsUnlocked;
    j["IsViewed"] = s.IsViewed;
    j["IsHidden"] = s.IsHidden;
    j["Price"] = s.Price;
    j["OutfitType"] = Name(s.OutfitType, OutfitTypeNames);
    j["SpriteUnlocked"] = s.SpriteUnlocked;
    j["SpriteLocked"] = s.SpriteLocked;
    j["TheSkin"] = s.TheSkin;
    return j;
}

ojson ToJson(const Fighter& f) {
    ojson j;
    j["FighterId"] = f.FighterId;
    j["FighterName"] = f.FighterName;
    j["IsUnlocked"] = f.IsUnlocked;
    j["FighterVisuals"] = List(f.FighterVisuals);
    j["FighterFinishers"] = f.FighterFinishers;
    j["XPositionOffset"] = f.XPositionOffset;
    j["ScaleOffset"] = f.ScaleOffset;
    j["VaultXPositionOffset"] = f.VaultXPositionOffset;
    j["VaultScaleOffset"] = f.VaultScaleOffset;
    return j;
}

ojson ToJson(const SkinThemes& s) {
    ojson j;
    j["skinName"] = s.skinName;
    j["torso"] = s.torso;
    j["head"] = s.head;
    j["hands"] = s.hands;
    j["legs"] = s.legs;
    j["eyes"] = s.eyes;
    j["face"] = s.face;
    return j;
}

ojson ToJson(const AnimationStep& s) {
    ojson j;
    j["AnimationName"] = s.AnimationName;
    j["AnimationID"] = s.AnimationID;
    j["AnimationHitType"] = s.AnimationHitType;
    j["DamageAmmount"] = s.DamageAmmount;
    j["FinisherAttack"] = s.FinisherAttack;
    j["DamageEffectID"] = Name(s.DamageEffectID, DamageEffectEnumNames);
    j["EffectLimb"] = Name(s.EffectLimb, EffectLimbEnumNames);
    j["DamageCritical"] = s.DamageCritical;
    j["BlockAttack"] = s.BlockAttack;
    j["BlockID"] = s.BlockID;
    j["MyID"] = s.MyID;
    return j;
}

ojson ToJson(const EnvironmentData& e) {
    ojson j;
    j["Name"] = e.Name;
    j["NonMovableTemplate"] = e.NonMovableTemplate;
    j["Chunks"] = e.Chunks;
    j["StartChunk"] = e.StartChunk;
    j["EndChunk"] = e.EndChunk;
    j["FieldBackgroundSprite"] = e.FieldBackgroundSprite;
    j["FieldBlockSprite"] = e.FieldBlockSprite;
    j["FieldBreakableSprites"] = e.FieldBreakableSprites;
    j["EnvironmentBossSkin"] = e.EnvironmentBossSkin;
    j["EnvironmentEnemySkins"] = e.EnvironmentEnemySkins;
    return j;
}

// One line: {"a": 1, "b": [2, 3]}
std::string Compact(const ojson& v) {
    // Recurses through objects and arrays and leaves the rest to dump(). It exists because dump()
    // puts no spaces after commas and colons on one line.
    if (v.is_object()) {
        if (v.empty()) return "{}";
        std::string s = "{";
        bool first = true;
        for (const auto& item : v.items()) {
            // Making a JSON value of the key and dumping it adds the quotes and escapes special
            // characters.
            s += (first ? "" : ", ") + ojson(item.key()).dump() + ": " + Compact(item.value());
            first = false;
        }
        return s + "}";
    }
    if (v.is_array()) {
        if (v.empty()) return "[]";
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + Compact(v[i]);
        return s + "]";
    }
    return v.dump();
}

// `column` is where the value starts on its line.
void Emit(const ojson& v, int indent, int column, int width, std::string& out) {
    std::string compact = Compact(v);
    // Plain values and empty containers cannot be split, so they are written whole even past
    // `width`. For the others the limit is inclusive: at column 12 with width 100, 88 bytes stay
    // on the line and 89 are split. A comma that follows is not counted.
    if (!v.is_structured() || v.empty() || column + static_cast<int>(compact.size()) <= width) {
        out += compact;
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (v.is_object()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& item : v.items()) {
            const std::string key = ojson(item.key()).dump() + ": ";
            out += pad + key;
            // The value starts after its key, so the key's length is part of the column: at indent
            // 0, "rows": takes 8 characters with its space and the value starts at column 10. The
            // nested indent grows by 2 only.
            Emit(item.value(), indent + 2, indent + 2 + static_cast<int>(key.size()), width, out);
            // `i` counts the members already written, so the last one gets no comma.
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<size_t>(indent), ' ') + "}";
    } else {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Emit(v[i], indent + 2, indent + 2, width, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<size_t>(indent), ' ') + "]";
    }
}

} // namespace

ojson DatabaseWriter::ToJson(const GameDatabase& db) {
    ojson j;
    // Sets are compared by content. The old one is named only when the active set equals it and
    // differs from the new one, so a tie goes to the new set, as in the validator.
    const bool oldActive = db.ActiveLevelsSet == db.OldLevelSet && !(db.ActiveLevelsSet == db.NewLevelSet);
    j["ActiveLevelsSet"] = oldActive ? "OldLevelSet" : "NewLevelSet";
    // The namespace is needed: inside this class the plain name ToJson finds the member function,
    // which hides the free overloads.
    j["OldLevelSet"] = Belmaro::ToJson(db.OldLevelSet);
    j["NewLevelSet"] = Belmaro::ToJson(db.NewLevelSet);
    j["SoftHapticsChainLength"] = db.SoftHapticsChainLength;
    j["MaxPlayerShuffleMoves"] = db.MaxPlayerShuffleMoves;
    j["RetriesPerLevel"] = db.RetriesPerLevel;
    j["NoThanksDelay"] = db.NoThanksDelay;
    j["CellItems"] = db.CellItems;
    j["CellPowerupFinisher"] = db.CellPowerupFinisher;
    j["Objects"] = List(db.Objects);
    j["TileLockedSprite"] = db.TileLockedSprite;
    j["TileUnlockedSprite"] = db.TileUnlockedSprite;
    j["TileBreakableSprite"] = db.TileBreakableSprite;
    j["TileEmptyField"] = db.TileEmptyField;
    j["ObjectTextures"] = db.ObjectTextures;
    j["TileLockedTexture"] = db.TileLockedTexture;
    j["TileBreakableTexture"] = db.TileBreakableTexture;
    j["TileEmptyFieldTexture"] = db.TileEmptyFieldTexture;
    j["ScrollingDamageTemplate"] = db.ScrollingDamageTemplate;
    j["ScrollingCoinTemplate"] = db.ScrollingCoinTemplate;
    j["ScrollingFailTemplate"] = db.ScrollingFailTemplate;
    j["Fighters"] = List(db.Fighters);
    j["ActiveSkinID"] = db.ActiveSkinID;
    j["Skins"] = List(db.Skins);
    j["CharacterAnimations"] = List(db.CharacterAnimations);
    j["Environments"] = List(db.Environments);
    return j;
}

std::string DatabaseWriter::Pretty(const ojson& document, int width) {
    std::string out;
    Emit(document, 0, 0, width, out);
    // Emit ends without a line break, so the one that closes the text is added here.
    return out + "\n";
}

} // namespace Belmaro
