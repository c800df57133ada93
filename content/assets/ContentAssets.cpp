/*
 * Answers whether a name in the database stands for content that can really be shown. Resolves
 * sends each kind of asset to the part that owns it: board art, card templates, floating texts,
 * environment pieces or, for fighter meshes, the picture files on disk. InstallResolver hands that
 * function to DatabaseAssets. Template names resolve only once their templates are registered.
 */
#include "assets/ContentAssets.h"

#include "arena/EnvironmentBuilder.h"
#include "board/BoardArt.h"
#include "board/ItemTemplate.h"
#include "engine/core/Resources.h"
#include "fight/FloatingText.h"
#include "fight/PuppetMesh.h"
#include "fighters/FighterRig.h"

#include <filesystem>

namespace Belmaro::ContentAssets {

namespace {

// A refused path, a missing file and a folder all give false. The error code keeps a failing file
// system query from throwing.
bool ArtExists(const std::string& relative) {
    auto path = Engine::Resources::ContentPath("art/" + relative);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// A mesh is whole when every bone of its slot finds both its pictures; the fighter would draw a
// missing one as a gap.
bool MeshResolves(std::string_view mesh, std::string_view slot) {
    // Stays false when no bone belongs to the slot, so a misspelt slot name fails instead of
    // passing with nothing checked.
    bool any = false;
    for (const FighterContent::RigBone& bone : FighterContent::Bones) {
        if (bone.mesh != slot) continue;
        any = true;
        for (int pictureSlot : {0, 1})
            if (!ArtExists(PuppetMesh::ArtPath(mesh, bone.picture, pictureSlot))) return false;
    }
    return any;
}

} // namespace

bool Resolves(AssetKind kind, std::string_view name) {
    // A path the resources refuse ("..", a leading "/") names no art; asking would log refusals.
    const bool path = kind == AssetKind::Sprite || kind == AssetKind::TorsoMesh ||
                      kind == AssetKind::HeadMesh || kind == AssetKind::HandsMesh ||
                      kind == AssetKind::LegsMesh;
    if (path && !Engine::Resources::IsValidName(name)) return false;
    using ArenaContent::HasEnvironmentPiece;
    using ArenaContent::PieceKind;
    switch (kind) {
    case AssetKind::Sprite:
        return !BoardArt::Find(name).empty();
    case AssetKind::CardTemplate:
        return ItemTemplate::Find(name) != nullptr;
    case AssetKind::TextTemplate:
        return FloatingText::HasTemplate(name);
    case AssetKind::Backdrop:
        return HasEnvironmentPiece(name, PieceKind::Backdrop);
    case AssetKind::StreetChunk:
        return HasEnvironmentPiece(name, PieceKind::Chunk);
    case AssetKind::StartPiece:
        return HasEnvironmentPiece(name, PieceKind::Start);
    case AssetKind::EndPiece:
        return HasEnvironmentPiece(name, PieceKind::End);
    case AssetKind::TorsoMesh:
        return MeshResolves(name, "torso");
    case AssetKind::HeadMesh:
        return MeshResolves(name, "head");
    case AssetKind::HandsMesh:
        return MeshResolves(name, "hands");
    case AssetKind::LegsMesh:
        return MeshResolves(name, "legs");
    }
    // Reached only by a value outside the listed kinds, which counts as not found.
    return false;
}

void InstallResolver() {
    // Resolves keeps no state, so installing it again changes nothing.
    DatabaseAssets::SetResolver(&Resolves);
}

} // namespace Belmaro::ContentAssets
