#pragma once
// The presentation assets the game database names (sprites, templates, environment pieces,
// outfit meshes), each with the field that names it, and their check against what the content
// provides. The game's code cannot know what content/ holds, so the content installs the
// resolver (how each kind of name resolves, by the rules of the code that draws it); the
// database the game loads at start is then checked once, and a name that does not resolve is
// reported as a warning naming its field. Play goes on: whoever draws the name falls back.
#include "game/DatabaseReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class GameDatabase;

enum class AssetKind {
    Sprite,       // a picture under content/art/ (board art look-up rules)
    CardTemplate, // a registered card template
    TextTemplate, // a registered floating text or coin template
    Backdrop,     // an environment's backdrop ("env/<folder>/backdrop")
    StreetChunk,  // an environment's street chunk ("env/<folder>/chunk_<n>")
    StartPiece,   // an environment's start piece ("env/<folder>/start")
    EndPiece,     // an environment's end piece ("env/<folder>/end")
    TorsoMesh,    // an outfit's meshes: folders of part pictures
    HeadMesh,
    HandsMesh,
    LegsMesh,
};

struct AssetName {
    std::string Field; // where the database names it: "Objects[0].ObjectIconography"
    AssetKind Kind = AssetKind::Sprite;
    std::string Name;

    bool operator==(const AssetName&) const = default;
};

class DatabaseAssets {
public:
    // True when content provides an asset of that kind under that name.
    using Resolver = std::function<bool(AssetKind kind, std::string_view name)>;

    // Every asset name the database holds, in document order; empty names (unassigned assets)
    // are left out. Skin names are not assets: the database itself checks them.
    static std::vector<AssetName> List(const GameDatabase& db);

    // Reports each listed name that does not resolve, once per field: "<field>: no <what> named
    // <name>". Returns the number of names that do not resolve.
    static int Check(const GameDatabase& db, const Resolver& resolves, DatabaseReport& report);

    // What a kind is called in messages ("art", "card template", "torso mesh").
    static std::string_view Describe(AssetKind kind);

    // The content's resolver (installed at start-up by the content library).
    static void SetResolver(Resolver resolves);
    static const Resolver& InstalledResolver();

    // The check of the database the game loaded: the first call in a process with a resolver
    // installed checks and logs; later calls do nothing.
    static void CheckLoaded(const GameDatabase& db);
    // Lets CheckLoaded check again (tests).
    static void ResetForTests();
};

} // namespace Belmaro
