#pragma once
// The fighter template: a puppet of part pictures on the rig's bones, animated by the fighter
// controller, with its ragdoll twin, hit effects, side materials, face objects and vault key.
// The main scene copies it for every fighter; the fighters scene shows it off.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace Belmaro::FighterContent {

// The materials every fighter shares: the side materials (the rim in the side colour), the
// finishes (plain and sparkling) and the locked look.
struct FighterMaterials {
    Engine::MaterialPtr Player, Enemy, Finish, Sparkle, Locked;
};
const FighterMaterials& Materials();

// A fresh fighter, inactive, under `parent` (or at the root of the active scene). The caller
// places it, wires its Character and activates it.
Engine::GameObject* BuildFighter(Engine::Transform* parent = nullptr, const std::string& name = "Character");

} // namespace Belmaro::FighterContent
