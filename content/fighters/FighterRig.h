#pragma once
// The fighters' puppet: its bones, where each joint sits on its parent, and which picture of which
// body mesh each bone carries. One rig serves every fighter; outfits only change the pictures.
// The model faces +X with its feet on y = 0; the "_l" limbs are drawn in front, the "_r" behind.
#include "engine/core/Math.h"

#include <array>
#include <string_view>

namespace Belmaro::FighterContent {

struct RigBone {
    std::string_view name;
    int parent;                // index into Bones, -1 for the root bone
    Engine::Vector2 joint;     // on the parent bone (the root bone: on the model)
    std::string_view picture;  // file of the mesh folder
    std::string_view mesh;     // "torso", "head", "legs" or "hands"
    Engine::Vector2 boxCenter; // the picture's centre on the bone
    Engine::Vector2 boxSize;   // the picture's drawn box without its rim
    int order;                 // drawing order (back to front)
    bool back;                 // a limb behind the body (drawn darker)
};

inline constexpr int BoneCount = 15;
extern const std::array<RigBone, BoneCount> Bones;

enum Bone : int {
    Hips,
    Torso,
    Head,
    UpperArmR,
    ForearmR,
    FistR,
    ThighR,
    ShinR,
    FootR,
    ThighL,
    ShinL,
    FootL,
    UpperArmL,
    ForearmL,
    FistL
};

// The path of a bone from the animated root ("hips/torso/head").
std::string_view BonePath(int bone);
int FindBone(std::string_view name);

// Room around every picture for the side rim, in units (the SVGs are 100 pixels a unit).
inline constexpr float PicturePad = 0.06f;
inline constexpr float PixelsPerUnit = 100.0f;

// The face objects on the head: faces 0 to 3 and eyes 4 to 7.
inline constexpr int FaceCount = 8;
inline constexpr Engine::Vector2 FacePosition{0.10f, 0.21f}; // on the head bone
inline constexpr Engine::Vector2 EyesPosition{0.10f, 0.26f};
inline constexpr int FaceOrder = 13;

// Where a standing fighter's body is, for effects and the shield.
inline constexpr float ChestHeight = 1.35f;
inline constexpr float HeadTop = 2.1f;

} // namespace Belmaro::FighterContent
