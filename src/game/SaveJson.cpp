/*
 * Converts save records between the binary format's object graph and a fixed JSON text. Printing
 * walks from the root through fighters to skins and appends to one string; parsing walks the JSON
 * in the same nesting and creates the objects in a new document. Both directions share the field
 * tables, which set the names, the types and the printing order. Helpers report errors by throwing
 * Failure, which Print and Parse turn into a false result with a message.
 */
#include "game/SaveJson.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace Belmaro {

using namespace Engine::Nrbf;

namespace {

// The kinds a table entry can have, stored as .NET Boolean, Int32, Single and String. PrintField
// and ParseField each switch over them, so a new kind needs a case in both.
enum class Field : std::uint8_t { Bool, Int, Float, Text };

struct FieldInfo {
    const char* name;
    Field kind;
};

// The order here is the order of the printed text. Parsing finds members by name, so their order
// in the input does not matter. Fighters is absent because an array does not fit a Field kind;
// PrintData and Parse handle it after the table.
constexpr FieldInfo kDataFields[] = {
    {"MusicEnabled", Field::Bool},
    {"SoundsEnabled", Field::Bool},
    {"HapticsEnabled", Field::Bool},
    {"LastTimeActive", Field::Text},
    {"Coins", Field::Int},
    {"CachedCoins", Field::Int},
    {"CurrentLevel", Field::Int},
    {"LevelHealth", Field::Int},
    {"LevelDamage", Field::Int},
    {"LevelCritical", Field::Int},
    {"CollectedVaultKeys", Field::Int},
    {"NextVaultEnemyInterval", Field::Int},
    {"CurrentlyUnlockedFighterId", Field::Int},
    {"CurrentFighter", Field::Int},
    {"CurrentFighterVisual", Field::Int},
    {"NextToUnlockOutfitId", Field::Int},
    {"NextToUnlockOutfitFighterId", Field::Int},
    {"OutfitProgress", Field::Float},
    {"FighterUnlockProgress", Field::Float},
    {"RateUsClicked", Field::Bool},
};

// OutfitType is handled apart from this table, since an enum value also needs its class name
// checked when printing and its layout when parsing.
constexpr FieldInfo kSkinFields[] = {
    {"Unlocked", Field::Bool},
    {"Id", Field::Int},
    {"Viewed", Field::Bool},
    {"Hidden", Field::Bool},
};

// Thrown by the helpers in this namespace and caught in Print and Parse, so it does not reach
// their callers.
struct Failure {
    std::string message;
};

// ---- printing -----------------------------------------------------------------------------------

std::string WrongType(const ClassObject& object, const char* member, const char* expected) {
    return object.ClassName() + "." + member + " is not " + expected;
}

// Separates the two ways a lookup can come back without a value: a member of the wrong type is an
// error, while a missing one yields `zero`. Pointer lookups name T explicitly at the call, because
// nullptr alone would not deduce to the same type.
template <class T>
T Checked(const Lookup<T>& lookup, T zero, const ClassObject& object, const char* member,
          const char* expected) {
    if (lookup.status == LookupStatus::WrongType) throw Failure{WrongType(object, member, expected)};
    return lookup.ValueOr(zero); // missing: what .NET leaves in the field
}

std::string PrintField(const ClassObject& object, const FieldInfo& field) {
    switch (field.kind) {
    case Field::Bool:
        return Checked(object.GetBool(field.name), false, object, field.name, "a Boolean") ? "true" : "false";
    case Field::Int:
        return std::to_string(Checked(object.GetInt32(field.name), 0, object, field.name, "an Int32"));
    case Field::Float:
        return SaveJson::FormatFloat(
            Checked(object.GetSingle(field.name), 0.0f, object, field.name, "a Single"));
    case Field::Text: {
        const std::string* text = Checked<const std::string*>(object.GetString(field.name), nullptr, object,
                                                              field.name, "a String");
        // The null literal is printed without quotes, so it stays distinct from an empty string,
        // which prints as "".
        return text == nullptr ? "null" : SaveJson::Quote(*text);
    }
    }
    return {};
}

// Writes one skin on a single line, without a line end; PrintFighter adds the comma or newline, as
// it knows whether another item follows.
void PrintSkin(std::string& out, const ClassObject& skin) {
    out += "        {";
    bool first = true;
    for (const FieldInfo& field : kSkinFields) {
        if (!first) out += ", ";
        first = false;
        out += '"';
        out += field.name;
        out += "\": ";
        out += PrintField(skin, field);
    }
    const auto outfit = skin.GetEnum("OutfitType", SaveClasses::OutfitTypeName);
    if (outfit.status == LookupStatus::WrongType) {
        throw Failure{WrongType(skin, "OutfitType", "an OutfitType enum value")};
    }
    // Accepts only an enum whose underlying type is Int32, read from the first member of its
    // layout. Ok() must be tested first: for a missing member Find has nothing to offer, and the
    // value prints as 0.
    if (outfit.Ok() && skin.Find("OutfitType")->EnumLayout()->Members()[0].type !=
                           TypeSpec::Primitive(PrimitiveType::Int32)) {
        throw Failure{"OutfitType is not an Int32 enum"};
    }
    out += ", \"OutfitType\": " + std::to_string(outfit.ValueOr(0)) + "}";
}

void PrintFighter(std::string& out, const ClassObject& fighter) {
    out += "    {\n      \"Unlocked\": " + PrintField(fighter, {"Unlocked", Field::Bool}) + ",\n";
    out += "      \"Id\": " + PrintField(fighter, {"Id", Field::Int}) + ",\n";
    out += "      \"Skins\": ";
    // Three cases stay apart in the text: a null or missing array prints as null, an empty one as
    // [], and a filled one with an item per entry.
    const Array* skins = Checked<const Array*>(fighter.GetArray("Skins", SaveClasses::SkinName), nullptr,
                                               fighter, "Skins", "a FighterInfo+Skin[]");
    if (skins == nullptr) {
        out += "null";
    } else if (skins->Size() == 0) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < skins->Size(); ++i) {
            const Value& item = skins->At(i);
            if (item.IsNull()) {
                out += "        null";
            } else if (const ClassObject* skin = item.AsObject(SaveClasses::SkinName)) {
                PrintSkin(out, *skin);
            } else {
                throw Failure{"a Skins item is not a FighterInfo+Skin"};
            }
            // JSON allows no comma after the last item: with three skins, items 0 and 1 end in
            // ",\n" and item 2 in "\n".
            out += i + 1 < skins->Size() ? ",\n" : "\n";
        }
        out += "      ]";
    }
    out += "\n    }";
}

void PrintData(std::string& out, const ClassObject& root) {
    out += "{\n  \"$type\": \"GameSaveData\",\n";
    for (const FieldInfo& field : kDataFields) {
        out += "  \"";
        out += field.name;
        // Each field can end in a comma without a check for the last one, because Fighters is
        // written after the table in every case.
        out += "\": " + PrintField(root, field) + ",\n";
    }
    out += "  \"Fighters\": ";
    const Array* fighters = Checked<const Array*>(root.GetArray("Fighters", SaveClasses::FighterInfoName),
                                                  nullptr, root, "Fighters", "a FighterInfo[]");
    if (fighters == nullptr) {
        out += "null";
    } else if (fighters->Size() == 0) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < fighters->Size(); ++i) {
            const Value& item = fighters->At(i);
            if (item.IsNull()) {
                out += "    null";
            } else if (const ClassObject* fighter = item.AsObject(SaveClasses::FighterInfoName)) {
                PrintFighter(out, *fighter);
            } else {
                throw Failure{"a Fighters item is not a FighterInfo"};
            }
            out += i + 1 < fighters->Size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += "\n}\n";
}

// ---- parsing ------------------------------------------------------------------------------------

using Json = nlohmann::json;

// nlohmann reads "-0" as the integer 0; make it a float token so the sign survives.
std::string KeepNegativeZero(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (inString) {
            // Copies the escaped character along with its backslash, so that \" does not end the
            // string and a "-0" inside a text stays untouched.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0') {
            // Looks at what follows the zero. "-0," becomes "-0.0,", while "-0.5" and "-0e1" are
            // float tokens already. "-01" is left as it is, so the parser still rejects it instead
            // of seeing a changed number.
            const char after = i + 2 < text.size() ? text[i + 2] : ' ';
            if (after != '.' && after != 'e' && after != 'E' && (after < '0' || after > '9')) {
                out += "0.0";
                ++i;
            }
        }
    }
    return out;
}

// Returns a reference into `object`, valid as long as that JSON value lives. `where` is the path
// shown in the message, such as Fighters[2].Skins[0].
const Json& Member(const Json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw Failure{where + ": missing \"" + name + "\""};
    return *it;
}

// Rejects any key that is neither in the table nor in `extra`, which names the members the caller
// parses itself. Together with Member, which rejects absent ones, this makes the accepted set of
// keys exact.
void CheckKeys(const Json& object, std::initializer_list<const char*> extra, const FieldInfo* fields,
               std::size_t fieldCount, const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::size_t i = 0; i < fieldCount && !known; ++i)
            known = it.key() == fields[i].name;
        for (const char* name : extra)
            known = known || it.key() == name;
        if (!known) throw Failure{where + ": unknown field \"" + it.key() + "\""};
    }
}

std::int32_t ParseInt(const Json& v, const std::string& what) {
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        // Values above the int64_t range wrap in `n`: 18446744073709551615 would turn into -1 and
        // pass the range test below. The unsigned value is therefore checked first.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
            throw Failure{what + " out of Int32 range"};
        }
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
            throw Failure{what + " out of Int32 range"};
        }
        return static_cast<std::int32_t>(n);
    }
    // Whole numbers in float form are accepted, so 5.0 and 1e3 give 5 and 1000, while 1.5 fails. A
    // plain -0 also arrives here, since KeepNegativeZero made it -0.0, and ends as 0.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == std::floor(d) && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(d);
        }
    }
    throw Failure{what + " is not an Int32"};
}

float ParseFloat(const Json& v, const std::string& what) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // FormatFloat prints every NaN as the same text, so the bits of the original are not kept;
        // this one pattern, with the sign bit set, stands in for them all.
        if (s == "NaN") return std::bit_cast<float>(0xffc00000u); // .NET's float.NaN
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    } else if (v.is_number()) {
        const double d = v.get<double>();
        // The comparison is made in double, before narrowing, because casting a double beyond the
        // float range is undefined. 3.40282347E+38 exceeds the maximum by roughly one part in
        // 10^9, inside the 1e-8 margin, and becomes the maximum with its sign kept; 3.5E+38 fails.
        const auto max = static_cast<double>(std::numeric_limits<float>::max());
        if (std::fabs(d) <= max) return static_cast<float>(d);
        // G9 text of float.MaxValue lies a little above it
        if (std::fabs(d) <= max * (1.0 + 1e-8)) return static_cast<float>(std::copysign(max, d));
    }
    throw Failure{what + " is not a Single"};
}

// Each kind accepts only its own JSON type, with the exceptions made in ParseInt and ParseFloat.
// Null is allowed for Text alone, the counterpart of the null that PrintField writes.
Value ParseField(const Json& object, const FieldInfo& field, const std::string& where) {
    const Json& v = Member(object, field.name, where);
    const std::string what = where + "." + field.name;
    switch (field.kind) {
    case Field::Bool:
        if (!v.is_boolean()) throw Failure{what + " is not a Boolean"};
        return Value::Bool(v.get<bool>());
    case Field::Int:
        return Value::Int32(ParseInt(v, what));
    case Field::Float:
        return Value::Single(ParseFloat(v, what));
    case Field::Text:
        if (v.is_null()) return Value::Null();
        if (!v.is_string()) throw Failure{what + " is not a string"};
        return Value::String(v.get<std::string>());
    }
    return {};
}

// Turns a refused Set into a Failure, so a field table that disagrees with the class layout stops
// the parse instead of leaving a member unset.
void Store(ClassObject& object, const char* member, Value value) {
    if (!object.Set(member, std::move(value)))
        throw Failure{"cannot store " + object.ClassName() + "." + member};
}

Value ParseSkins(const Json& v, const SaveClasses& classes, Document& doc, const std::string& where) {
    if (v.is_null()) return Value::Null();
    if (!v.is_array()) throw Failure{where + " is not an array"};
    // This reference is used again after further NewObject calls on the same document, so the code
    // relies on Document keeping its arrays and objects in place as it grows. ParseFighters and
    // Parse depend on the same.
    Array& skins = doc.NewArray(classes.skinItem, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& item = v[i];
        // The slot keeps what NewArray put there, and the index still advances, so later items
        // stay in their positions.
        if (item.is_null()) continue;
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!item.is_object()) throw Failure{at + " is not an object"};
        CheckKeys(item, {"OutfitType"}, kSkinFields, std::size(kSkinFields), at);
        ClassObject& skin = doc.NewObject(classes.skin);
        for (const FieldInfo& field : kSkinFields)
            Store(skin, field.name, ParseField(item, field, at));
        // The number is only checked to fit an Int32, not to be a named OutfitType, so 7 is stored
        // as 7.
        Store(skin, "OutfitType",
              Value::Enum(classes.outfitType, ParseInt(Member(item, "OutfitType", at), at + ".OutfitType")));
        skins.Set(i, Value::Ref(skin));
    }
    return Value::Ref(skins);
}

// Works like ParseSkins one level up. Each fighter's skins are parsed before the fighter is placed
// in the array, and the path grows with the nesting, so an error deep inside names both indices.
Value ParseFighters(const Json& v, const SaveClasses& classes, Document& doc) {
    if (v.is_null()) return Value::Null();
    if (!v.is_array()) throw Failure{"Fighters is not an array"};
    Array& fighters = doc.NewArray(classes.fighterItem, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& item = v[i];
        if (item.is_null()) continue;
        const std::string at = "Fighters[" + std::to_string(i) + "]";
        if (!item.is_object()) throw Failure{at + " is not an object"};
        static constexpr FieldInfo kFighterFields[] = {{"Unlocked", Field::Bool}, {"Id", Field::Int}};
        // Skins is passed as an extra key because ParseSkins reads it below; without it here,
        // every fighter would be rejected for an unknown field.
        CheckKeys(item, {"Skins"}, kFighterFields, std::size(kFighterFields), at);
        ClassObject& fighter = doc.NewObject(classes.fighterInfo);
        for (const FieldInfo& field : kFighterFields)
            Store(fighter, field.name, ParseField(item, field, at));
        Store(fighter, "Skins", ParseSkins(Member(item, "Skins", at), classes, doc, at + ".Skins"));
        fighters.Set(i, Value::Ref(fighter));
    }
    return Value::Ref(fighters);
}

} // namespace

bool SaveJson::Print(const Document& document, std::string& out, std::string& error) {
    out.clear();
    try {
        const ClassObject* root = document.Root();
        if (root == nullptr) throw Failure{"no root object"};
        if (root->ClassName() == SaveClasses::GameSaveDataName) {
            PrintData(out, *root);
        } else if (root->ClassName() == SaveClasses::GameSaveTimeDataName) {
            out += "{\n  \"$type\": \"GameSaveTimeData\",\n  \"LastActive\": ";
            out += PrintField(*root, {"LastActive", Field::Text});
            out += "\n}\n";
        } else {
            throw Failure{"root is a " + root->ClassName() + ", not a save record"};
        }
        return true;
    } catch (const Failure& f) {
        // Drops the text written before the failure, so a caller never gets half a record. On
        // success `error` is left as it was.
        out.clear();
        error = f.message;
        return false;
    }
}

bool SaveJson::Parse(std::string_view json, const SaveClasses& classes, Document& out, std::string& error) {
    try {
        // With exceptions turned off, malformed text yields a discarded value instead of a throw;
        // this matters because only Failure is caught below.
        const Json root = Json::parse(KeepNegativeZero(json), nullptr, false);
        if (root.is_discarded()) throw Failure{"not valid JSON"};
        if (!root.is_object()) throw Failure{"not a JSON object"};
        const Json& type = Member(root, "$type", "record");
        Document doc;
        // A "$type" that is not a string equals neither name and ends in the last branch with the
        // same error as an unknown name.
        if (type == SaveClasses::GameSaveDataName) {
            CheckKeys(root, {"$type", "Fighters"}, kDataFields, std::size(kDataFields), "GameSaveData");
            ClassObject& data = doc.NewObject(classes.gameSaveData);
            for (const FieldInfo& field : kDataFields)
                Store(data, field.name, ParseField(root, field, "GameSaveData"));
            Store(data, "Fighters", ParseFighters(Member(root, "Fighters", "GameSaveData"), classes, doc));
            doc.SetRoot(data);
        } else if (type == SaveClasses::GameSaveTimeDataName) {
            static constexpr FieldInfo kTimeFields[] = {{"LastActive", Field::Text}};
            CheckKeys(root, {"$type"}, kTimeFields, 1, "GameSaveTimeData");
            ClassObject& time = doc.NewObject(classes.gameSaveTimeData);
            Store(time, "LastActive", ParseField(root, kTimeFields[0], "GameSaveTimeData"));
            doc.SetRoot(time);
        } else {
            throw Failure{"\"$type\" must be \"GameSaveData\" or \"GameSaveTimeData\""};
        }
        // The document is built locally and moved out only once complete, so a failed parse leaves
        // the caller's `out` unchanged.
        out = std::move(doc);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
}

std::string SaveJson::FormatFloat(float value) {
    // JSON has no literals for NaN or the infinities, so the result includes its own quotes and
    // can be appended as it stands. ParseFloat recognises exactly these three strings.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    char buffer[32];
    // Nine significant digits are enough to get the same float back when parsed. %g drops trailing
    // zeros and picks the notation: 0.5 gives 0.5, and 1e9 gives 1e+09, which the loop below turns
    // into 1E+09.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    std::string text(buffer);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

std::string SaveJson::Quote(std::string_view text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test;
        // as unsigned they are copied unchanged, which keeps UTF-8 sequences whole.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += digits[u >> 4];
                out += digits[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace Belmaro
