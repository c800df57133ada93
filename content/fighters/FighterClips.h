#pragma once
// The fighters' animation clips and their controller. Clips are keyed poses of the rig's bones
// (angles in degrees, the hips' offset, and a turn of the whole body for spins); the attack clips
// raise "HitOpponent" at the moment of impact and "AnimationEnd" at their end, finishers also
// "StartSlowMotion" and "StopSlowMotion" around the impact.
#include "engine/anim/Animator.h"

#include <map>
#include <memory>
#include <string>

namespace Belmaro::FighterContent {

// Attack clips by attack number, as the player's fighter plays them (striking with the limbs the
// attack steps name as seen from the other side) and as the enemy plays them.
std::string AttackClipName(int attackNumber);
inline constexpr int AttackClipCount = 14;

// Every clip of the controller by name (the player's versions).
const std::map<std::string, Engine::ClipPtr>& Clips();
// The enemy's versions of every clip (its limbs swapped), by the name of the clip they replace.
const std::map<std::string, Engine::ClipPtr>& EnemyClips();

// The controller every fighter runs (states "Idle", "Run", "AttackPool0", "Hit", "Block", "Won",
// "Grow", "Entrance", the three upgrade celebrations; layer 1 "Attitude").
std::shared_ptr<Engine::AnimatorController> FighterController();
// The enemy's clip set over the same controller.
std::shared_ptr<Engine::AnimatorOverrideController> EnemyOverrideController();

} // namespace Belmaro::FighterContent
