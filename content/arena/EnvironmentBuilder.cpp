/*
 * Turns the database's environment records into inactive object trees for the arena. BuildArena
 * walks the records and calls BuildEnvironment for each, which splits every art name into folder
 * and piece, finds the folder's style in one constant table and lets the style's functions build
 * the piece. HasEnvironmentPiece asks the same table without building anything. Names that cannot
 * be resolved are logged and left out, so one bad name does not stop the rest. Cloud layers from
 * all environments gather in one list, which the arena takes over at the end.
 */
#include "arena/EnvironmentBuilder.h"

#include "arena/EnvironmentKit.h"
#include "board/BoardArt.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/GameDatabase.h"
#include "scenery/EnvironmentWorld.h"
#include "scenery/PropsAnimation.h"

#include <charconv>

namespace ArenaContent {

namespace {

// "env/<folder>/<piece>" split in two; empty parts when the name has another shape.
std::pair<std::string, std::string> SplitArtName(std::string_view name) {
    constexpr std::string_view prefix = "env/";
    if (!name.starts_with(prefix)) return {};
    name.remove_prefix(prefix.size());
    const size_t slash = name.find('/');
    // Rejects an empty folder ("env//x") and an empty piece ("env/a/"). Only the first slash
    // splits, so "env/a/b/c" gives "a" and "b/c".
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= name.size()) return {};
    return {std::string(name.substr(0, slash)), std::string(name.substr(slash + 1))};
}

// The chunk number of "chunk_<n>", or -1.
int ChunkIndex(std::string_view piece) {
    constexpr std::string_view prefix = "chunk_";
    if (!piece.starts_with(prefix)) return -1;
    piece.remove_prefix(prefix.size());
    int n = -1;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
    // The number must use up the whole rest: "chunk_12" gives 12, while "chunk_", "chunk_2b",
    // "chunk_-1" and a number too large for int give -1. There is no upper limit here, so the
    // style's Chunk function receives any index from 0 up.
    return ec == std::errc() && end == piece.data() + piece.size() && n >= 0 ? n : -1;
}

void Unknown(const std::string& environment, const std::string& artName) {
    Engine::Debug::LogWarning("The arena has no piece <b>" + artName + "</b> for the environment <b>" +
                              environment + "</b>; it is left out");
}

// Sets piece on every call, to empty when the name has the wrong shape, so callers can reuse one
// string without seeing an earlier name's piece. The pointer is null for a malformed name or an
// unknown folder.
const EnvironmentStyle* StyleOf(std::string_view artName, std::string& piece) {
    auto [folder, rest] = SplitArtName(artName);
    piece = rest;
    return folder.empty() ? nullptr : FindEnvironmentStyle(folder);
}

} // namespace

// Built on the first call and constant afterwards, so pointers to its elements stay valid until
// the program ends.
const std::vector<EnvironmentStyle>& EnvironmentStyles() {
    static const std::vector<EnvironmentStyle> styles{DesertStyle(), OfficeStyle(), StationStyle()};
    return styles;
}

const EnvironmentStyle* FindEnvironmentStyle(std::string_view folder) {
    for (const EnvironmentStyle& style : EnvironmentStyles())
        if (style.folder == folder) return &style;
    return nullptr;
}

// Uses the same name tests as BuildEnvironment, and the two must change together. For start and
// end pieces true is not a promise that they appear: building also needs a chunk with the matching
// plain piece.
bool HasEnvironmentPiece(std::string_view artName, PieceKind kind) {
    std::string piece;
    const EnvironmentStyle* style = StyleOf(artName, piece);
    if (!style) return false;
    switch (kind) {
    case PieceKind::Backdrop:
        return style->Backdrop && piece == "backdrop";
    case PieceKind::Chunk:
        return style->Chunk && ChunkIndex(piece) >= 0;
    case PieceKind::Start:
        return style->StartPiece && piece == "start";
    case PieceKind::End:
        return style->EndPiece && piece == "end";
    }
    return false;
}

// Appends this environment's cloud layers to clouds and leaves what is already there. The root is
// switched off before anything is added below it and is returned that way.
Belmaro::EnvironmentItems BuildEnvironment(const Belmaro::EnvironmentData& data, Engine::Transform* parent,
                                           std::vector<Belmaro::Clouds*>& clouds) {
    using namespace Belmaro;
    EnvironmentItems items;
    items.EnvironmentName = data.Name;
    Engine::GameObject* root = Group(parent, data.Name);
    root->SetActive(false);
    items.environment.Reset(root);

    std::string piece;
    if (!data.NonMovableTemplate.empty()) {
        const EnvironmentStyle* style = StyleOf(data.NonMovableTemplate, piece);
        if (style && style->Backdrop && piece == "backdrop") {
            EnvironmentPieces pieces{root->transform(), {}};
            style->Backdrop(Group(root->transform(), "Backdrop")->transform(), pieces);
            clouds.insert(clouds.end(), pieces.clouds.begin(), pieces.clouds.end());
        } else {
            Unknown(data.Name, data.NonMovableTemplate);
        }
    }

    // Every chunk is searched for the plain pieces, so when several have one, the last chunk in
    // the list wins.
    Engine::GameObject* startPlain = nullptr;
    Engine::GameObject* endPlain = nullptr;
    for (const std::string& name : data.Chunks) {
        const EnvironmentStyle* style = StyleOf(name, piece);
        const int index = ChunkIndex(piece);
        if (!style || !style->Chunk || index < 0) {
            Unknown(data.Name, name);
            continue;
        }
        // The place comes from the chunks kept so far, not from the number in the name, so a
        // skipped name leaves no gap. With chunk_0, an unknown name and chunk_3, the last stands
        // at ChunkStart + ChunkLength and is built with index 3.
        const size_t i = items.groundsItems.size();
        Engine::GameObject* chunk =
            Group(root->transform(), "Chunk " + std::to_string(index),
                  {Environment::ChunkStart + Environment::ChunkLength * static_cast<float>(i), 0, 0});
        style->Chunk(chunk->transform(), index);
        GroundItems ground;
        ground.ground.Reset(chunk);
        // Props are optional: without such a child, ground.props stays unset and no animation is
        // added.
        if (Engine::Transform* props = chunk->transform()->Find("Props")) {
            auto* animation = props->gameObject()->AddComponent<PropsAnimation>();
            PropsItems group;
            group.RefreshProps(props);
            animation->propsItems.emplace_back(std::move(group));
            ground.props.Reset(animation);
        }
        if (Engine::Transform* plain = chunk->transform()->Find("StartPlain"))
            startPlain = plain->gameObject();
        if (Engine::Transform* plain = chunk->transform()->Find("EndPlain")) endPlain = plain->gameObject();
        items.groundsItems.push_back(ground);
    }
    // Copied after the loop, so both lists start with the same chunks in the same order.
    items.originalGroundItems = items.groundsItems;

    // The special pieces stand beside the chunks and follow their plain pieces (EnvironmentWorld).
    auto special = [&](const std::string& artName, Engine::GameObject* plain, std::string_view kind,
                       const char* label, auto build) {
        // An empty name means the environment has no such piece and passes without a warning.
        if (artName.empty()) return static_cast<Engine::GameObject*>(nullptr);
        const EnvironmentStyle* style = StyleOf(artName, piece);
        std::function<void(Engine::Transform*)> builder;
        // The style may lack this piece, in which case build returns an empty function and the
        // test below reports the name.
        if (style && piece == kind) builder = build(*style);
        if (!builder || !plain) {
            Unknown(data.Name, artName);
            return static_cast<Engine::GameObject*>(nullptr);
        }
        Engine::GameObject* go = Group(root->transform(), label);
        // Both versions share one position and the special one starts switched off, so only the
        // plain one is on at first.
        go->transform()->SetPosition(plain->transform()->position());
        builder(go->transform());
        go->SetActive(false);
        return go;
    };
    Engine::GameObject* start = special(data.StartChunk, startPlain, "start", "Start Piece",
                                        [](const EnvironmentStyle& s) { return s.StartPiece; });
    Engine::GameObject* end = special(data.EndChunk, endPlain, "end", "End Piece",
                                      [](const EnvironmentStyle& s) { return s.EndPiece; });
    auto* world = root->AddComponent<EnvironmentWorld>();
    if (start) {
        // The plain piece comes first and the special one second. Without a special piece, both
        // items and world keep their default pair.
        items.StartChunks = {startPlain, start};
        world->StartChunks = items.StartChunks;
    }
    if (end) {
        items.EndChunks = {endPlain, end};
        world->EndChunks = items.EndChunks;
    }

    // The board's looks and the enemies' outfits, by the database's names.
    items.SetBoardLooks(data);
    const GameDatabase& db = GameDatabase::Global();
    // Unknown outfits are skipped, so themeSkin can be shorter than the list of names and its
    // positions need not match it.
    for (const std::string& name : data.EnvironmentEnemySkins) {
        if (const SkinThemes* skin = db.FindSkin(name)) {
            items.themeSkin.push_back(*skin);
        } else {
            Engine::Debug::LogWarning("The environment <b>" + data.Name +
                                      "</b> names the unknown enemy outfit <b>" + name + "</b>");
        }
    }
    // An environment without a boss outfit is valid, so an empty name gives no warning and
    // bossThemeSkin keeps its default.
    if (!data.EnvironmentBossSkin.empty()) {
        if (const SkinThemes* skin = db.FindSkin(data.EnvironmentBossSkin)) {
            items.bossThemeSkin = *skin;
        } else {
            Engine::Debug::LogWarning("The environment <b>" + data.Name +
                                      "</b> names the unknown boss outfit <b>" + data.EnvironmentBossSkin +
                                      "</b>");
        }
    }
    items.GatherAllProps();
    return items;
}

// Returns the arena inactive, so the caller has to switch it on.
Belmaro::Environment* BuildArena(Engine::Transform* cam) {
    using namespace Belmaro;
    Engine::GameObject* go = Engine::GameObject::Create("Environment");
    go->SetActive(false);
    auto* arena = go->AddComponent<Environment>();
    arena->cam.Reset(cam);
    arena->PanningDuration = 1.2f;
    arena->directionalHits = true;
    std::vector<Clouds*> clouds;
    // Environments are added in database order, one for each record, so an index means the same
    // environment in both lists.
    for (const EnvironmentData& data : GameDatabase::Global().Environments)
        arena->environments.push_back(BuildEnvironment(data, go->transform(), clouds));
    for (Clouds* layer : clouds)
        arena->EnvironmentClouds.emplace_back(layer);
    Engine::GameObject* enemyRoot = Group(go->transform(), "EnemyRoot", {0.85f, 0, 0});
    arena->EnemyRoot.Reset(enemyRoot->transform());
    return arena;
}

} // namespace ArenaContent
