/*
 * Flattens the names a game database holds into a list of field, kind and name, and runs that list
 * through a resolver function so that a name it rejects becomes a warning with its field. List
 * walks the database and collects into a Lister; Check asks the resolver about each entry and
 * counts the failures. CheckLoaded wraps Check for one run per process, using the resolver and the
 * flag kept behind Held(), so SetResolver has to come first for it to do anything.
 */
#include "game/DatabaseAssets.h"

#include "game/GameDatabase.h"

#include <map>
#include <utility>

namespace Belmaro {

namespace {

class Lister {
public:
    std::vector<AssetName> out;

    void Add(std::string field, AssetKind kind, const std::string& name) {
        // Unassigned names are dropped here, so callers can pass each field without testing it.
        if (!name.empty()) out.push_back({std::move(field), kind, name});
    }
    void AddAll(const std::string& field, AssetKind kind, const std::vector<std::string>& names) {
        // The index is the position in the source vector, not in the result: {"a", "", "b"} under
        // CellItems gives CellItems[0] and CellItems[2].
        for (size_t i = 0; i < names.size(); ++i)
            Add(Index(field, i), kind, names[i]);
    }
    static std::string Index(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }
};

struct Installed {
    DatabaseAssets::Resolver resolver;
    bool checked = false;
};

Installed& Held() {
    // Built on the first call, so a resolver can be installed even while other static objects are
    // still being initialised.
    static Installed held;
    return held;
}

} // namespace

std::vector<AssetName> DatabaseAssets::List(const GameDatabase& db) {
    using K = AssetKind;
    Lister l;
    l.AddAll("CellItems", K::CardTemplate, db.CellItems);
    l.Add("CellPowerupFinisher", K::CardTemplate, db.CellPowerupFinisher);
    for (size_t i = 0; i < db.Objects.size(); ++i) {
        const ObjectInformation& o = db.Objects[i];
        const std::string at = Lister::Index("Objects", i) + ".";
        l.Add(at + "ObjectName", K::Sprite, o.ObjectName);
        l.Add(at + "ObjectIcon", K::Sprite, o.ObjectIcon);
        l.Add(at + "ObjectGlow", K::Sprite, o.ObjectGlow);
        l.Add(at + "ObjectShadow", K::Sprite, o.ObjectShadow);
        l.Add(at + "ObjectIconography", K::Sprite, o.ObjectIconography);
    }
    l.Add("TileLockedSprite", K::Sprite, db.TileLockedSprite);
    l.Add("TileUnlockedSprite", K::Sprite, db.TileUnlockedSprite);
    l.Add("TileBreakableSprite", K::Sprite, db.TileBreakableSprite);
    l.Add("TileEmptyField", K::Sprite, db.TileEmptyField);
    // A texture is the picture of its sprite's name (GameDatabase::ConvertSpriteToTexture).
    l.AddAll("ObjectTextures", K::Sprite, db.ObjectTextures);
    l.Add("TileLockedTexture", K::Sprite, db.TileLockedTexture);
    l.Add("TileBreakableTexture", K::Sprite, db.TileBreakableTexture);
    l.Add("TileEmptyFieldTexture", K::Sprite, db.TileEmptyFieldTexture);
    l.Add("ScrollingDamageTemplate", K::TextTemplate, db.ScrollingDamageTemplate);
    l.Add("ScrollingCoinTemplate", K::TextTemplate, db.ScrollingCoinTemplate);
    l.Add("ScrollingFailTemplate", K::TextTemplate, db.ScrollingFailTemplate);
    for (size_t f = 0; f < db.Fighters.size(); ++f) {
        const auto& outfits = db.Fighters[f].FighterVisuals;
        for (size_t k = 0; k < outfits.size(); ++k) {
            // Nested paths are built from the inside out, giving for example
            // Fighters[1].FighterVisuals[0].SpriteUnlocked.
            const std::string at = Lister::Index(Lister::Index("Fighters", f) + ".FighterVisuals", k) + ".";
            l.Add(at + "SpriteUnlocked", K::Sprite, outfits[k].SpriteUnlocked);
            l.Add(at + "SpriteLocked", K::Sprite, outfits[k].SpriteLocked);
        }
    }
    for (size_t i = 0; i < db.Skins.size(); ++i) {
        const SkinThemes& s = db.Skins[i];
        const std::string at = Lister::Index("Skins", i) + ".";
        l.Add(at + "torso", K::TorsoMesh, s.torso);
        l.Add(at + "head", K::HeadMesh, s.head);
        l.Add(at + "hands", K::HandsMesh, s.hands);
        l.Add(at + "legs", K::LegsMesh, s.legs);
    }
    for (size_t i = 0; i < db.Environments.size(); ++i) {
        const EnvironmentData& e = db.Environments[i];
        const std::string at = Lister::Index("Environments", i) + ".";
        l.Add(at + "NonMovableTemplate", K::Backdrop, e.NonMovableTemplate);
        l.AddAll(at + "Chunks", K::StreetChunk, e.Chunks);
        l.Add(at + "StartChunk", K::StartPiece, e.StartChunk);
        l.Add(at + "EndChunk", K::EndPiece, e.EndChunk);
        l.Add(at + "FieldBackgroundSprite", K::Sprite, e.FieldBackgroundSprite);
        l.Add(at + "FieldBlockSprite", K::Sprite, e.FieldBlockSprite);
        l.AddAll(at + "FieldBreakableSprites", K::Sprite, e.FieldBreakableSprites);
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // vector would be copied.
    return std::move(l.out);
}

std::string_view DatabaseAssets::Describe(AssetKind kind) {
    switch (kind) {
    case AssetKind::Sprite:
        return "art";
    case AssetKind::CardTemplate:
        return "card template";
    case AssetKind::TextTemplate:
        return "template";
    case AssetKind::Backdrop:
        return "backdrop";
    case AssetKind::StreetChunk:
        return "street chunk";
    case AssetKind::StartPiece:
        return "start piece";
    case AssetKind::EndPiece:
        return "end piece";
    case AssetKind::TorsoMesh:
        return "torso mesh";
    case AssetKind::HeadMesh:
        return "head mesh";
    case AssetKind::HandsMesh:
        return "hands mesh";
    case AssetKind::LegsMesh:
        return "legs mesh";
    }
    // Reached only by a value outside the enumerators; with no default label in the switch,
    // compilers can warn when a new kind has no case.
    return "asset";
}

int DatabaseAssets::Check(const GameDatabase& db, const Resolver& resolves, DatabaseReport& report) {
    // Calling an empty std::function throws, so without a resolver nothing counts as missing.
    if (!resolves) return 0;
    // Many fields share a name (textures repeat their sprites); each is looked up once.
    std::map<std::pair<AssetKind, std::string>, bool> known;
    int missing = 0;
    for (const AssetName& a : List(db)) {
        // The false is stored only when the pair is new, and fresh then says the resolver still
        // has to be asked.
        auto [it, fresh] = known.try_emplace({a.Kind, a.Name}, false);
        if (fresh) it->second = resolves(a.Kind, a.Name);
        if (it->second) continue;
        // Counts fields, not distinct names: one missing sprite named by two fields adds 2 and
        // warns twice, though the resolver ran once.
        ++missing;
        report.Warning(a.Field + ": no " + std::string(Describe(a.Kind)) + " named " + a.Name);
    }
    return missing;
}

void DatabaseAssets::SetResolver(Resolver resolves) {
    Held().resolver = std::move(resolves);
}

const DatabaseAssets::Resolver& DatabaseAssets::InstalledResolver() {
    return Held().resolver;
}

void DatabaseAssets::CheckLoaded(const GameDatabase& db) {
    Installed& held = Held();
    // Returning before the flag is set matters: a call made without a resolver does not use up the
    // single check.
    if (held.checked || !held.resolver) return;
    held.checked = true;
    DatabaseReport report;
    Check(db, held.resolver, report);
}

void DatabaseAssets::ResetForTests() {
    // Clears only the flag; the installed resolver stays in place.
    Held().checked = false;
}

} // namespace Belmaro
