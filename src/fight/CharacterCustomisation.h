#pragma once
// The fighter's skin: the player's chosen fighter and outfit, or for an enemy a skin of the
// arena's theme (the boss skin for a boss, never the same skin twice in a row); the meshes, the
// side and finish materials and the face.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/SkinThemes.h"

#include <optional>
#include <string>
#include <vector>

namespace Belmaro {

class Character;
class Environment;
class PuppetMesh;

class CharacterCustomisation : public Engine::Component {
public:
    Engine::Ref<PuppetMesh> torsoMesh, headMesh, legsMesh, handsMesh;
    std::vector<Engine::Ref<Engine::GameObject>> faceHolder; // eyes and faces, by index
    Engine::Ref<Belmaro::Character> character;
    bool BlockSkinChoice = false;                  // a preview fighter dressed from outside
    Engine::Ref<Belmaro::Environment> Environment; // set by the main scene manager

    int eyeMeshID = 0;
    int faceMeshID = 0;
    // The enemy skin chosen last, so that two enemies in a row differ.
    static std::optional<Belmaro::SkinThemes> lastSkin;

    Engine::Event<const Belmaro::SkinThemes*> OnSkinChange;

    // The current skin (none before the first), and setting it, which fires OnSkinChange.
    const Belmaro::SkinThemes* SkinThemes() const { return skinThemes ? &*skinThemes : nullptr; }
    void SetSkinThemes(const Belmaro::SkinThemes* skin);

    void SetSkinByCharacter();
    void SetSkin(const Belmaro::SkinThemes* skin, int PreviewFighterId, int PreviewOutfitId, bool Default);
    // Shows mesh `skinMesh` on the body mesh `skin`, then its materials.
    void SetSkinMesh(PuppetMesh* skin, const std::string& skinMesh, int PreviewFighterId, int PreviewOutfitId,
                     bool Default);
    void SetMaterial(PuppetMesh* meshMaterial, int PreviewFighterId, int PreviewOutfitId, bool Default);
    void SetFace(const std::vector<Engine::Ref<Engine::GameObject>>& faceMeshes, int eyeMesh, int faceMesh);

    void Start() override;
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;

private:
    Engine::MaterialPtr SideMaterial() const;
    std::optional<Belmaro::SkinThemes> skinThemes;
};

} // namespace Belmaro
