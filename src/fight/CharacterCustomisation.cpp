/*
 * Chooses a fighter's skin and puts it on the body meshes, materials and face. Start calls
 * SetSkinByCharacter, which reschedules itself until an arena has an active environment, then
 * takes the player's skin from the saved fighter and outfit ids or draws an enemy's from the
 * arena. SetSkin stores the result and tells listeners before dressing the parts, since the
 * materials depend on the stored skin. The saved ids and unlock flags in Game are shared state
 * that this code may correct, and lastSkin is shared by all fighters.
 */
#include "fight/CharacterCustomisation.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "fight/Character.h"
#include "fight/FightContext.h"
#include "fight/PuppetMesh.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"

#include <algorithm>

namespace Belmaro {

std::optional<SkinThemes> CharacterCustomisation::lastSkin;

// The copy is stored before the event fires, so a listener that calls SkinThemes() already sees
// the new skin. Null clears the skin and is announced too.
void CharacterCustomisation::SetSkinThemes(const Belmaro::SkinThemes* skin) {
    if (skin) {
        skinThemes = *skin;
    } else {
        skinThemes.reset();
    }
    OnSkinChange(skin);
}

void CharacterCustomisation::Start() {
    SetSkinByCharacter();
}

// Takes the same name that SetSkinByCharacter hands to Invoke for its retry, so the two strings
// must stay equal.
bool CharacterCustomisation::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId setSkin("SetSkinByCharacter");
    if (id == setSkin) {
        SetSkinByCharacter();
        return true;
    }
    return Component::ReceiveMessage(id, arg);
}

void CharacterCustomisation::SetSkinByCharacter() {
    if (BlockSkinChoice) return;
    const Belmaro::Environment* arena = Environment ? Environment.get() : Belmaro::Environment::Global.get();
    // A negative index means no environment is active yet. Nothing has been changed at this point,
    // so the whole method can simply run again a moment later.
    if (!arena || arena->activeEnvironment < 0) {
        Invoke("SetSkinByCharacter", 0.001f);
        return;
    }
    const bool player = character && character->IsPlayerCharacter;
    std::vector<FighterInfo>& fighters = Game::Fighters;
    // Saved ids are corrected only for the player in the "Main" scene; elsewhere they are used as
    // they stand.
    if (player && gameObject()->scene() && gameObject()->scene()->name() == "Main" && !fighters.empty()) {
        auto fighterUnlocked = [&](int id) {
            return id >= 0 && id < static_cast<int>(fighters.size()) &&
                   fighters[static_cast<size_t>(id)].Unlocked;
        };
        // A saved id far beyond the roster starts from its last fighter, not two billion steps away.
        Game::CurrentFighterId = std::min(Game::CurrentFighterId, static_cast<int>(fighters.size()) - 1);
        // Walks down to the nearest unlocked fighter: with 0 and 2 unlocked, a saved 4 becomes 3,
        // then 2. Fighter 0 is accepted without a test, so the walk always ends.
        while (Game::CurrentFighterId > 0 && !fighterUnlocked(Game::CurrentFighterId))
            --Game::CurrentFighterId;
        if (Game::CurrentFighterId >= static_cast<int>(fighters.size()))
            Game::CurrentFighterId = static_cast<int>(fighters.size()) - 1;
        // A negative saved id passes through the steps above untouched and has to be raised before
        // it indexes the roster below.
        if (Game::CurrentFighterId < 0) Game::CurrentFighterId = 0;
        std::vector<FighterInfo::Skin>& skins = fighters[static_cast<size_t>(Game::CurrentFighterId)].Skins;
        auto outfitUnlocked = [&](int id) {
            return id >= 0 && id < static_cast<int>(skins.size()) && skins[static_cast<size_t>(id)].Unlocked;
        };
        // The inner max keeps the upper bound at 0 for a fighter without outfits, because
        // std::clamp needs bounds in order.
        Game::CurrentFighterVisual =
            std::clamp(Game::CurrentFighterVisual, 0, std::max(static_cast<int>(skins.size()) - 1, 0));
        // Steps down to an unlocked outfit. Reaching 0 ends the search and unlocks the first
        // outfit, so there is something to wear: if 2 and 1 are locked, the result is 0, unlocked.
        // With no outfits it also stops at 0.
        while (!outfitUnlocked(Game::CurrentFighterVisual)) {
            --Game::CurrentFighterVisual;
            if (Game::CurrentFighterVisual <= 0) {
                Game::CurrentFighterVisual = 0;
                if (!skins.empty()) skins.front().Unlocked = true;
                break;
            }
        }
    }

    const GameDatabase& db = GameDatabase::Global();
    const Belmaro::SkinThemes* skin = nullptr;
    // Declared outside the branches because skin may point into it until SetSkin and the lastSkin
    // update are done.
    std::optional<Belmaro::SkinThemes> drawn;
    if (player) {
        const FighterSkin* outfit = db.GetOutfit(Game::CurrentFighterId, Game::CurrentFighterVisual);
        skin = outfit ? db.FindSkin(outfit->TheSkin) : nullptr;
    } else if (const EnvironmentItems* env =
                   arena->activeEnvironment < static_cast<int>(arena->environments.size())
                       ? &arena->environments[static_cast<size_t>(arena->activeEnvironment)]
                       : nullptr) {
        if (FightContext::CurrentEnemyType() == EnemyType::Boss) {
            if (env->bossThemeSkin) drawn = env->bossThemeSkin;
        } else {
            std::vector<Belmaro::SkinThemes> choice = env->themeSkin;
            // Works on a copy so the arena's own list stays whole. With a theme of A, B and C and
            // B worn last, the draw is between A and C.
            if (lastSkin) std::erase(choice, *lastSkin);
            if (choice.empty()) choice = env->themeSkin; // a theme of one skin can only repeat it
            if (!choice.empty())
                drawn =
                    choice[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(choice.size())))];
        }
        if (drawn) skin = &*drawn;
    }
    // Reached with null as well, when no outfit, environment or boss skin was found; SetSkin then
    // clears the stored skin and logs the error. The zero ids go unused because Default is true.
    SetSkin(skin, 0, 0, true);
    if (skin) {
        // Each pick is remembered, the player's and a boss's included, and a failed one clears the
        // memory.
        lastSkin = *skin;
    } else {
        lastSkin.reset();
    }
}

void CharacterCustomisation::SetSkin(const Belmaro::SkinThemes* skin, int PreviewFighterId,
                                     int PreviewOutfitId, bool Default) {
    // The skin may be a copy owned by this component: take one before replacing it.
    std::optional<Belmaro::SkinThemes> chosen;
    if (skin) chosen = *skin;
    // Must precede the mesh calls: SetMaterial reads the stored skin to choose the finish. With
    // null, listeners are still told, but meshes and face keep their previous look.
    SetSkinThemes(chosen ? &*chosen : nullptr);
    if (!chosen) {
        Engine::Debug::LogError(
            "<color=orange>[CHARACTER CUSTOMISATION]</color> SetSkin(skin) => skin == null", this);
        return;
    }
    SetSkinMesh(torsoMesh.get(), chosen->torso, PreviewFighterId, PreviewOutfitId, Default);
    SetSkinMesh(headMesh.get(), chosen->head, PreviewFighterId, PreviewOutfitId, Default);
    SetSkinMesh(legsMesh.get(), chosen->legs, PreviewFighterId, PreviewOutfitId, Default);
    SetSkinMesh(handsMesh.get(), chosen->hands, PreviewFighterId, PreviewOutfitId, Default);
    SetFace(faceHolder, chosen->eyes, chosen->face);
}

void CharacterCustomisation::SetSkinMesh(PuppetMesh* skin, const std::string& skinMesh, int PreviewFighterId,
                                         int PreviewOutfitId, bool Default) {
    // A missing body part is skipped, and the other parts are still dressed.
    if (!skin) return;
    skin->SetMesh(skinMesh);
    SetMaterial(skin, PreviewFighterId, PreviewOutfitId, Default);
}

Engine::MaterialPtr CharacterCustomisation::SideMaterial() const {
    if (!character) return nullptr;
    return character->IsPlayerCharacter ? character->PlayerMaterial : character->EnemyMaterial;
}

void CharacterCustomisation::SetMaterial(PuppetMesh* meshMaterial, int PreviewFighterId, int PreviewOutfitId,
                                         bool Default) {
    if (!meshMaterial || !character) return;
    const Engine::MaterialPtr side = SideMaterial();
    const bool sparkles =
        skinThemes && skinThemes->skinName == "TVAD" && meshMaterial->name() != "gloves_default";
    const Engine::MaterialPtr finish =
        sparkles ? character->DefaultMaterial : character->DefaultMaterialNonSparkle;
    // The default look ignores the preview ids and any locks.
    if (Default) {
        meshMaterial->SetSharedMaterials(side, finish);
        return;
    }
    bool locked = false;
    if (PreviewFighterId >= 0 && PreviewFighterId < static_cast<int>(Game::Fighters.size())) {
        const FighterInfo& fighter = Game::Fighters[static_cast<size_t>(PreviewFighterId)];
        if (PreviewOutfitId >= 0 && PreviewOutfitId < static_cast<int>(fighter.Skins.size())) {
            const FighterInfo::Skin& outfit = fighter.Skins[static_cast<size_t>(PreviewOutfitId)];
            // Only Normal outfits can look locked, and a locked fighter locks even an unlocked
            // one. Ids outside the lists leave locked false, so the usual side and finish are
            // shown.
            locked = outfit.OutfitType == OutfitType::Normal && (!outfit.Unlocked || !fighter.Unlocked);
        }
    }
    if (locked) {
        meshMaterial->SetMaterials(character->LockedMaterial, character->LockedMaterial);
    } else {
        meshMaterial->SetMaterials(side, finish);
    }
}

// Eyes and faces share one list, so eyes 2 and face 5 leave just those two entries active. An
// index that matches no entry shows nothing.
void CharacterCustomisation::SetFace(const std::vector<Engine::Ref<Engine::GameObject>>& faceMeshes,
                                     int eyeMesh, int faceMesh) {
    const Engine::MaterialPtr side = SideMaterial();
    for (size_t i = 0; i < faceMeshes.size(); ++i) {
        Engine::GameObject* face = faceMeshes[i].get();
        if (!face) continue;
        const int index = static_cast<int>(i);
        // A chosen entry is switched off and on again even if it was already showing.
        face->SetActive(false);
        face->SetActive(index == faceMesh || index == eyeMesh);
        // Objects with this tag keep their own material instead of the side's.
        if (!face->CompareTag("IgnoreCustomisation"))
            if (auto* mesh = face->GetComponent<PuppetMesh>()) mesh->SetMaterial(side);
    }
    eyeMeshID = eyeMesh;
    faceMeshID = faceMesh;
}

} // namespace Belmaro
