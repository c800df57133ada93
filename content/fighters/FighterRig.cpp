/*
 * Holds the table from which a fighter's animated body and its ragdoll are built, and turns bone
 * indices into paths and names into indices. Rows must stay in the order of the Bone enum, because
 * the parent column and the callers index the table through it.
 */
#include "fighters/FighterRig.h"

#include <string>

namespace Belmaro::FighterContent {

// A parent's row must come before its children's, since BuildFighter looks the parent up among the
// bones already made. Joints add up along a chain: the foot joint rests at 1.00 - 0.06 - 0.42 -
// 0.40 = 0.12.
const std::array<RigBone, BoneCount> Bones{{
    {"hips", -1, {0.0f, 1.00f}, "pelvis", "legs", {0.0f, -0.04f}, {0.44f, 0.26f}, 10, false},
    {"torso", Hips, {0.0f, 0.06f}, "chest", "torso", {0.0f, 0.27f}, {0.50f, 0.62f}, 11, false},
    {"head", Torso, {0.03f, 0.56f}, "head", "head", {0.03f, 0.21f}, {0.46f, 0.50f}, 12, false},
    {"upper_arm_r", Torso, {-0.05f, 0.50f}, "upper_arm", "torso", {0.0f, -0.15f}, {0.17f, 0.38f}, 2, true},
    {"forearm_r", UpperArmR, {0.0f, -0.30f}, "forearm", "hands", {0.0f, -0.13f}, {0.15f, 0.34f}, 3, true},
    {"fist_r", ForearmR, {0.0f, -0.27f}, "fist", "hands", {0.0f, -0.06f}, {0.17f, 0.17f}, 4, true},
    {"thigh_r", Hips, {-0.05f, -0.06f}, "thigh", "legs", {0.0f, -0.21f}, {0.21f, 0.50f}, 5, true},
    {"shin_r", ThighR, {0.0f, -0.42f}, "shin", "legs", {0.0f, -0.19f}, {0.18f, 0.46f}, 6, true},
    {"foot_r", ShinR, {0.0f, -0.40f}, "foot", "legs", {0.07f, -0.05f}, {0.28f, 0.12f}, 7, true},
    {"thigh_l", Hips, {0.05f, -0.06f}, "thigh", "legs", {0.0f, -0.21f}, {0.21f, 0.50f}, 16, false},
    {"shin_l", ThighL, {0.0f, -0.42f}, "shin", "legs", {0.0f, -0.19f}, {0.18f, 0.46f}, 17, false},
    {"foot_l", ShinL, {0.0f, -0.40f}, "foot", "legs", {0.07f, -0.05f}, {0.28f, 0.12f}, 18, false},
    {"upper_arm_l", Torso, {0.05f, 0.50f}, "upper_arm", "torso", {0.0f, -0.15f}, {0.17f, 0.38f}, 20, false},
    {"forearm_l", UpperArmL, {0.0f, -0.30f}, "forearm", "hands", {0.0f, -0.13f}, {0.15f, 0.34f}, 21, false},
    {"fist_l", ForearmL, {0.0f, -0.27f}, "fist", "hands", {0.0f, -0.06f}, {0.17f, 0.17f}, 22, false},
}};

std::string_view BonePath(int bone) {
    static const std::array<std::string, BoneCount> paths = [] {
        std::array<std::string, BoneCount> p;
        for (int i = 0; i < BoneCount; ++i) {
            std::string path(Bones[static_cast<size_t>(i)].name);
            // Walks up to the root, putting each parent in front: "head", "torso/head",
            // "hips/torso/head".
            for (int b = Bones[static_cast<size_t>(i)].parent; b >= 0;
                 b = Bones[static_cast<size_t>(b)].parent)
                path = std::string(Bones[static_cast<size_t>(b)].name) + "/" + path;
            p[static_cast<size_t>(i)] = path;
        }
        return p;
    }();
    // The view points into the static table, so it outlives the call. The index is not checked and
    // must be 0 to 14.
    return paths[static_cast<size_t>(bone)];
}

int FindBone(std::string_view name) {
    for (int i = 0; i < BoneCount; ++i)
        if (Bones[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

} // namespace Belmaro::FighterContent
