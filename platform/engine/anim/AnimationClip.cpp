/*
 * Builds clips and turns them into values on transforms and components. The builder calls append
 * curves and time-ordered events while stretching the clip's length to cover them. A pose buffer
 * then collects curve values for a moment in time, blending values for the same target and
 * property, and writes them out in one pass that also empties it. Properties outside the transform
 * go through a shared table of named setters and getters. Buffered custom names are pointers into
 * the clip's bindings, so a clip must stay alive and unmodified between sampling and applying.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <unordered_map>

namespace Engine {

// The length only ever grows: a 0.5 second curve followed by one of 0.2 leaves it at 0.5.
AnimationClip& AnimationClip::Curve(std::string path, AnimProperty property, AnimationCurve curve) {
    length = std::max(length, curve.Duration());
    curves_.push_back({std::move(path), property, {}, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::CustomCurve(std::string path, std::string property, AnimationCurve curve) {
    length = std::max(length, curve.Duration());
    curves_.push_back({std::move(path), AnimProperty::Custom, std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName, MessageArg arg) {
    AnimationEvent e;
    e.time = time;
    // Must come before the next line, which moves the name away.
    e.id = MessageId(functionName);
    e.functionName = std::move(functionName);
    e.argument = std::move(arg);
    auto it = events_.begin();
    // Stepping past equal times puts the new event after them, so events at the same moment keep
    // the order in which they were added.
    while (it != events_.end() && it->time <= time)
        ++it;
    events_.insert(it, std::move(e));
    length = std::max(length, time);
    return *this;
}

// Maps an ever-growing state time into the clip. An empty clip gives 0, which also avoids a
// division by zero in fmod. Looping turns a time equal to the length into 0, whereas the clamping
// modes hold the last frame there.
float AnimationClip::WrapTime(float t, float len, WrapMode mode) {
    if (len <= 0) return 0;
    switch (mode) {
    case WrapMode::Loop:
        return std::fmod(std::max(0.0f, t), len);
    case WrapMode::PingPong: {
        // One round trip lasts twice the length. With length 2, time 3 lies in the second half and
        // gives 4 - 3 = 1, on the way back.
        float c = std::fmod(std::max(0.0f, t), 2 * len);
        return c <= len ? c : 2 * len - c;
    }
    default:
        return std::clamp(t, 0.0f, len);
    }
}

// Appends to out without clearing it. The pointers refer to this clip's own event list, so adding
// another event may invalidate them.
void AnimationClip::EventsBetween(float from, float to, bool includeStart,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || to < from) return;
    auto take = [&](float a, float b, bool inclusive) {
        for (const AnimationEvent& e : events_)
            if (inclusive ? (e.time >= a && e.time <= b) : (e.time > a && e.time <= b)) out.push_back(&e);
    };
    if (!IsLooping() || length <= 0) {
        take(from, std::min(to, length), includeStart);
        return;
    }
    // Walk the loops one cycle at a time; at most a few cycles in one frame.
    float cycleStart = std::floor(from / length) * length;
    // From here on times are relative to the cycle. With length 1, going from 2.75 to 3.25 gives a
    // = 0.75 and 0.5 remaining: first 0.75 to 1, then 0 to 0.25.
    float a = from - cycleStart;
    float remaining = to - from;
    bool inclusive = includeStart;
    // The guard bounds the work for a huge step or a tiny length; whatever remains after 16 cycles
    // is dropped.
    for (int guard = 0; remaining > 0 && guard < 16; ++guard) {
        float b = std::min(a + remaining, length);
        take(a, b, inclusive);
        remaining -= b - a;
        a = 0;
        inclusive = true; // the start of the next cycle is passed too
        if (b < length) break;
    }
}

// Follows the same blending rule as Sample, but takes its values from another buffer. The custom
// name pointers are shared, so the clips behind the other buffer must also outlive this one's
// Apply.
void PoseBuffer::MergeFrom(const PoseBuffer& other, float weight) {
    if (weight <= 0) return;
    for (const Value& v : other.values_) {
        if (!v.target) continue;
        if (Value* existing = Find(v.target, v.property, v.custom)) {
            existing->value += (v.value - existing->value) * weight;
        } else {
            float base = weight >= 1.0f ? v.value : ReadProperty(v.target, v.property, v.custom);
            values_.push_back(
                {v.target, v.property, v.custom, base + (v.value - base) * std::min(weight, 1.0f)});
        }
    }
}

namespace AnimationBindings {
namespace {
struct Entry {
    Setter set;
    Getter get;
};
// Created on first use, so a registration made during static initialisation finds a ready table.
std::unordered_map<std::string, Entry>& Table() {
    static std::unordered_map<std::string, Entry> t;
    return t;
}
} // namespace
// Registering a name again replaces both functions.
void Register(const std::string& property, Setter set, Getter get) {
    Table()[property] = {std::move(set), std::move(get)};
}
// Null when the name is unknown. The stored function can itself be empty, so callers test both the
// pointer and the function. The pointer survives later registrations, because the map does not
// move its elements when it grows.
const Setter* FindSetter(const std::string& property) {
    auto it = Table().find(property);
    return it == Table().end() ? nullptr : &it->second.set;
}
const Getter* FindGetter(const std::string& property) {
    auto it = Table().find(property);
    return it == Table().end() ? nullptr : &it->second.get;
}
} // namespace AnimationBindings

float ReadProperty(Transform* t, AnimProperty p, const std::string* custom) {
    switch (p) {
    case AnimProperty::PositionX:
        return t->localPosition().x;
    case AnimProperty::PositionY:
        return t->localPosition().y;
    case AnimProperty::PositionZ:
        return t->localPosition().z;
    case AnimProperty::RotationX:
    case AnimProperty::RotationY:
    case AnimProperty::RotationZ: {
        Vector3 e = t->localEulerAngles();
        float v = p == AnimProperty::RotationX ? e.x : p == AnimProperty::RotationY ? e.y : e.z;
        // Readings above 180 become negative so that blends take the short way round. Halfway from
        // 350 to 10 then runs from -10 to 10 and gives 0; without this it would give 180.
        return v > 180.0f ? v - 360.0f : v;
    }
    case AnimProperty::ScaleX:
        return t->localScale().x;
    case AnimProperty::ScaleY:
        return t->localScale().y;
    case AnimProperty::ScaleZ:
        return t->localScale().z;
    case AnimProperty::Active:
        return t->gameObject()->activeSelf() ? 1.0f : 0.0f;
    case AnimProperty::Custom:
        // A property without a getter reads as 0, so a partial blend onto it starts from 0.
        if (custom)
            if (auto* g = AnimationBindings::FindGetter(*custom); g && *g) return (*g)(t->gameObject());
        return 0.0f;
    }
    return 0.0f;
}

// Custom names are compared by content, since two clips driving the same property hold separate
// strings. For Custom the name must not be null.
PoseBuffer::Value* PoseBuffer::Find(Transform* t, AnimProperty p, const std::string* custom) {
    for (auto& v : values_)
        if (v.target == t && v.property == p && (p != AnimProperty::Custom || *v.custom == *custom))
            return &v;
    return nullptr;
}

void PoseBuffer::Sample(const AnimationClip& clip, float time, Transform* root, float weight) {
    if (!root || weight <= 0) return;
    for (const CurveBinding& c : clip.curves()) {
        // Paths are resolved on every sample, so renamed or added children are picked up; a path
        // that finds nothing is skipped.
        Transform* t = c.path.empty() ? root : root->Find(c.path);
        if (!t) continue;
        float v = c.curve.Evaluate(time);
        const std::string* custom = c.property == AnimProperty::Custom ? &c.custom : nullptr;
        if (Value* existing = Find(t, c.property, custom)) {
            // Moves the earlier value toward this one: 10 followed by 20 at weight 0.25 gives
            // 12.5. The weight is not capped here, so callers must keep it at 1 or below.
            existing->value += (v - existing->value) * weight;
        } else {
            // The first value for a property blends from what the object holds now: a current 4
            // and a sampled 10 at weight 0.5 give 7. At full weight the current value would not
            // matter, so the read is saved.
            float base = weight >= 1.0f ? v : ReadProperty(t, c.property, custom);
            values_.push_back({t, c.property, custom, base + (v - base) * std::min(weight, 1.0f)});
        }
    }
}

void PoseBuffer::Apply() {
    // Group by target so a Transform is written once per kind.
    for (size_t i = 0; i < values_.size(); ++i) {
        Value& v = values_[i];
        if (!v.target) continue;
        Transform* t = v.target;
        // Starting from the current values keeps the axes that no curve drives; a clip moving only
        // x leaves y and z alone.
        Vector3 pos = t->localPosition(), scl = t->localScale();
        Vector3 rot = t->localEulerAngles();
        bool hasPos = false, hasRot = false, hasScl = false;
        // Starting at i is enough, because entries before it have already been written and have
        // lost their target.
        for (size_t j = i; j < values_.size(); ++j) {
            Value& w = values_[j];
            if (w.target != t) continue;
            switch (w.property) {
            case AnimProperty::PositionX:
                pos.x = w.value;
                hasPos = true;
                break;
            case AnimProperty::PositionY:
                pos.y = w.value;
                hasPos = true;
                break;
            case AnimProperty::PositionZ:
                pos.z = w.value;
                hasPos = true;
                break;
            case AnimProperty::RotationX:
                rot.x = w.value;
                hasRot = true;
                break;
            case AnimProperty::RotationY:
                rot.y = w.value;
                hasRot = true;
                break;
            case AnimProperty::RotationZ:
                rot.z = w.value;
                hasRot = true;
                break;
            case AnimProperty::ScaleX:
                scl.x = w.value;
                hasScl = true;
                break;
            case AnimProperty::ScaleY:
                scl.y = w.value;
                hasScl = true;
                break;
            case AnimProperty::ScaleZ:
                scl.z = w.value;
                hasScl = true;
                break;
            case AnimProperty::Active:
                // Activation and custom setters run at once, before this transform's position,
                // rotation and scale are written below.
                t->gameObject()->SetActive(w.value > 0.5f);
                break;
            case AnimProperty::Custom:
                if (auto* s = AnimationBindings::FindSetter(*w.custom); s && *s)
                    (*s)(t->gameObject(), w.value);
                break;
            }
            // Marks the entry as written, so the outer loop does not handle the same transform
            // again. The entry at i is cleared after the writes.
            if (j != i) w.target = nullptr;
        }
        if (hasPos) t->SetLocalPosition(pos);
        // Written only when a curve drives rotation; otherwise the stored rotation would be
        // needlessly rebuilt from Euler angles.
        if (hasRot) t->SetLocalRotation(Quaternion::Euler(rot));
        if (hasScl) t->SetLocalScale(scl);
        v.target = nullptr;
    }
    values_.clear();
}

} // namespace Engine
