#pragma once
// A body mesh of a fighter (torso, head, legs, hands, or a face object): the part pictures it
// lays on the puppet's bones, in two material slots. Slot 0 takes the side material and draws the
// part's rim layer ("<picture>_side"), slot 1 the finish and the outfit's art itself. A mesh name
// is a folder of content/art holding one SVG per picture.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class PuppetMesh : public Engine::Component {
public:
    struct Picture {
        std::string picture; // the file in the mesh's folder, without "_side" or extension
        Engine::Ref<Engine::SpriteRenderer> renderer;
        int slot = 1;
    };
    std::vector<Picture> Pictures;

    const std::string& mesh() const { return mesh_; }
    // Shows the pictures of `meshName`; a picture that does not resolve is left undrawn.
    void SetMesh(const std::string& meshName);
    // The art path (relative to content/art/) of a picture of a mesh in a slot.
    static std::string ArtPath(std::string_view meshName, std::string_view picture, int slot);

    // The materials in use, by slot.
    const std::array<Engine::MaterialPtr, 2>& sharedMaterials() const { return slots_; }
    // True when the slots hold this mesh's own copies rather than shared materials.
    bool HasOwnMaterials() const { return own_; }
    // The shared materials themselves in both slots.
    void SetSharedMaterials(Engine::MaterialPtr side, Engine::MaterialPtr finish);
    // Own copies of the materials in both slots (previews change them without touching the shared ones).
    void SetMaterials(const Engine::MaterialPtr& side, const Engine::MaterialPtr& finish);
    // The side material in slot 0 only.
    void SetMaterial(Engine::MaterialPtr side);

private:
    void Apply();
    std::string mesh_;
    std::array<Engine::MaterialPtr, 2> slots_;
    bool own_ = false;
};

} // namespace Belmaro
