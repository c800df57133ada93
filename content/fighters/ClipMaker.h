#pragma once
// The kit the fighters' clips are written in: poses of the rig (the guard and changes to it) and
// a maker that keys poses and events over time and builds the clip for either side.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "fighters/FighterRig.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Belmaro::FighterContent::ClipKit {

// A pose of the rig: bone angles (degrees, counter-clockwise, relative to the parent; 0 stands
// straight with the arms hanging), the hips' offset from their rest place, and the body's turn
// (1 facing forward, -1 turned round: spins pass through it).
struct Pose {
    std::array<float, BoneCount> angle{};
    Engine::Vector2 hips;
    float turn = 1.0f;
};

using Angles = std::initializer_list<std::pair<int, float>>;

// The fighting stance every move starts from and returns to.
Pose Guard();
// `base` with the hips at `hips`, the body turned `turn` and the bones in `set` at their angles.
Pose From(const Pose& base, Engine::Vector2 hips, Angles set, float turn = 1.0f);
// The guard so changed.
Pose G(Engine::Vector2 hips, Angles set, float turn = 1.0f);

// A clip under construction: keys of whole poses, events, and optionally the bones it keys.
class ClipMaker {
public:
    ClipMaker(std::string name, float length, Engine::WrapMode wrap)
        : name_(std::move(name)), length_(length), wrap_(wrap) {}

    ClipMaker& Key(float t, const Pose& p) {
        keys_.emplace_back(t, p);
        return *this;
    }
    ClipMaker& Event(float t, std::string fn, Engine::MessageArg arg = {}) {
        events_.push_back({t, std::move(fn), std::move(arg)});
        return *this;
    }
    // Only these bones are keyed (a layer that touches part of the body).
    ClipMaker& Only(std::initializer_list<int> bones) {
        only_.assign(bones.begin(), bones.end());
        return *this;
    }

    // The player's clip, or the enemy's (`mirrored`: its limbs swapped, named "<name>_enemy").
    Engine::ClipPtr Build(bool mirrored) const;
    const std::string& name() const { return name_; }

private:
    struct Ev {
        float t;
        std::string fn;
        Engine::MessageArg arg;
    };
    std::string name_;
    float length_;
    Engine::WrapMode wrap_;
    std::vector<std::pair<float, Pose>> keys_;
    std::vector<Ev> events_;
    std::vector<int> only_;
};

// The hit event at `hit`, with a finisher's slow motion just before and after it.
ClipMaker& Impact(ClipMaker& c, float hit, bool finisher);

} // namespace Belmaro::FighterContent::ClipKit
