/*
 * Turns keyed poses of the fighter rig into animation clips. Poses come from Guard, changed
 * through From or G, and ClipMaker collects them with events until Build makes one curve per bone,
 * plus hips and turn. For the enemy, Build reads the angles from the opposite limbs and swaps the
 * punch events.
 */
#include "fighters/ClipMaker.h"

#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <memory>

namespace Belmaro::FighterContent::ClipKit {

using Engine::AnimationCurve;
using Engine::AnimProperty;
using Engine::Vector2;

namespace {

// The bone on the other side ("_l" and "_r" swapped).
int MirrorBone(int bone) {
    switch (bone) {
    case UpperArmR:
        return UpperArmL;
    case ForearmR:
        return ForearmL;
    case FistR:
        return FistL;
    case ThighR:
        return ThighL;
    case ShinR:
        return ShinL;
    case FootR:
        return FootL;
    case UpperArmL:
        return UpperArmR;
    case ForearmL:
        return ForearmR;
    case FistL:
        return FistR;
    case ThighL:
        return ThighR;
    case ShinL:
        return ShinR;
    case FootL:
        return FootR;
    default:
        // Hips, torso and head have no partner and map to themselves.
        return bone;
    }
}

} // namespace

Pose Guard() {
    Pose p;
    p.hips = {0.0f, -0.05f};
    p.angle[Torso] = -6;
    p.angle[Head] = 4;
    p.angle[UpperArmL] = 30;
    p.angle[ForearmL] = 115;
    p.angle[FistL] = -15;
    p.angle[UpperArmR] = 15;
    p.angle[ForearmR] = 125;
    p.angle[FistR] = -15;
    p.angle[ThighL] = 22;
    p.angle[ShinL] = -28;
    p.angle[FootL] = 6;
    p.angle[ThighR] = -16;
    p.angle[ShinR] = -14;
    p.angle[FootR] = 22;
    return p;
}

Pose From(const Pose& base, Vector2 hips, Angles set, float turn) {
    Pose p = base;
    p.hips = hips;
    p.turn = turn;
    // Angles replace those of the base, they are not added; if a bone is listed twice, the last
    // one counts.
    for (auto [bone, a] : set)
        p.angle[static_cast<size_t>(bone)] = a;
    return p;
}
Pose G(Vector2 hips, Angles set, float turn) {
    return From(Guard(), hips, set, turn);
}

Engine::ClipPtr ClipMaker::Build(bool mirrored) const {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = mirrored ? name_ + "_enemy" : name_;
    clip->wrapMode = wrap_;
    auto curve = [&](auto value) {
        std::vector<std::pair<float, float>> points;
        // Points follow the order of the Key calls, so keys should be added in rising time.
        for (auto& [t, p] : keys_)
            points.emplace_back(t, value(p));
        return AnimationCurve::Smooth(points);
    };
    for (int bone = 0; bone < BoneCount; ++bone) {
        if (!only_.empty() && std::find(only_.begin(), only_.end(), bone) == only_.end()) continue;
        const int source = mirrored ? MirrorBone(bone) : bone;
        clip->Curve(std::string(BonePath(bone)), AnimProperty::RotationZ,
                    curve([source](const Pose& p) { return p.angle[static_cast<size_t>(source)]; }));
    }
    // A clip limited to some bones leaves hips and turn alone, so it does not override them for
    // the rest of the body.
    if (only_.empty()) {
        // Poses store an offset, so the rest position is added: the guard's -0.05 keys the hips at
        // rest.y - 0.05.
        const Vector2 rest = Bones[Hips].joint;
        clip->Curve("hips", AnimProperty::PositionX,
                    curve([rest](const Pose& p) { return rest.x + p.hips.x; }));
        clip->Curve("hips", AnimProperty::PositionY,
                    curve([rest](const Pose& p) { return rest.y + p.hips.y; }));
        clip->Curve("", AnimProperty::ScaleX, curve([](const Pose& p) { return p.turn; }));
    }
    for (const auto& e : events_) {
        std::string fn = e.fn;
        // The else matters: two separate tests would turn LeftPunch into RightPunch and straight
        // back.
        if (mirrored && fn == "LeftPunch")
            fn = "RightPunch";
        else if (mirrored && fn == "RightPunch")
            fn = "LeftPunch";
        clip->Event(e.t, fn, e.arg);
    }
    clip->length = length_;
    return clip;
}

ClipMaker& Impact(ClipMaker& c, float hit, bool finisher) {
    // A finisher hitting at 0.50 slows down from 0.44 to 0.56, so the hit should not come before
    // 0.06.
    if (finisher) {
        c.Event(hit - 0.06f, "StartSlowMotion");
        c.Event(hit + 0.06f, "StopSlowMotion");
    }
    return c.Event(hit, "HitOpponent");
}

} // namespace Belmaro::FighterContent::ClipKit
