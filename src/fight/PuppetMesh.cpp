/*
 * Puts art and materials on the sprite renderers listed in Pictures. SetMesh loads one sprite for
 * each picture from the path ArtPath builds, while the material setters fill slots_ and then call
 * Apply, which hands each renderer its slot's material. Entries without a renderer are skipped
 * throughout.
 */
#include "fight/PuppetMesh.h"

#include "engine/render/Sprite.h"

namespace Belmaro {

namespace {
Engine::MaterialPtr Copy(const Engine::MaterialPtr& m) {
    return m ? std::make_shared<Engine::Material>(*m) : nullptr;
}
} // namespace

void PuppetMesh::SetMesh(const std::string& meshName) {
    mesh_ = meshName;
    for (Picture& p : Pictures) {
        if (!p.renderer) continue;
        if (meshName.empty()) {
            p.renderer->sprite = nullptr;
            continue;
        }
        p.renderer->sprite = Engine::Sprite::Load(ArtPath(meshName, p.picture, p.slot));
    }
}

// Mesh "a" with picture "b" gives "a/b_side.svg" in slot 0 and "a/b.svg" in any other slot.
std::string PuppetMesh::ArtPath(std::string_view meshName, std::string_view picture, int slot) {
    return std::string(meshName) + "/" + std::string(picture) + (slot == 0 ? "_side" : "") + ".svg";
}

void PuppetMesh::SetSharedMaterials(Engine::MaterialPtr side, Engine::MaterialPtr finish) {
    slots_ = {std::move(side), std::move(finish)};
    own_ = false;
    Apply();
}

void PuppetMesh::SetMaterials(const Engine::MaterialPtr& side, const Engine::MaterialPtr& finish) {
    slots_ = {Copy(side), Copy(finish)};
    own_ = true;
    Apply();
}

void PuppetMesh::SetMaterial(Engine::MaterialPtr side) {
    slots_[0] = std::move(side);
    Apply();
}

void PuppetMesh::Apply() {
    // Any slot number but 0 takes the finish, so the index stays within the two-element array.
    for (Picture& p : Pictures)
        if (p.renderer) p.renderer->SetSharedMaterial(slots_[static_cast<size_t>(p.slot == 0 ? 0 : 1)]);
}

} // namespace Belmaro
