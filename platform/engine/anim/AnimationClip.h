#pragma once
// A clip: float curves on properties of an object and its children (by path), and events.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Message.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// What a curve drives. Transform values are local; rotations are Euler angles in degrees.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active, // > 0.5: active
    Custom, // a named float registered by a component type ("CanvasGroup.alpha", "Image.color.a", ...)
};

struct CurveBinding {
    std::string path; // child path from the animated object ("" = the object itself)
    AnimProperty property = AnimProperty::PositionX;
    std::string custom;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MessageArg argument;
    MessageId id; // interned from functionName
};

class AnimationClip {
public:
    std::string name;
    float length = 0; // seconds; at least the last key
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 60;

    // Builders.
    AnimationClip& Curve(std::string path, AnimProperty property, AnimationCurve curve);
    AnimationClip& CustomCurve(std::string path, std::string property, AnimationCurve curve);
    AnimationClip& Event(float time, std::string functionName, MessageArg arg = {});

    const std::vector<CurveBinding>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    bool IsLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Events passed when the state time moves from `from` to `to` (looping clips wrap).
    void EventsBetween(float from, float to, bool includeStart,
                       std::vector<const AnimationEvent*>& out) const;
    // The clip time of a state time under a wrap mode.
    static float WrapTime(float time, float length, WrapMode mode);

private:
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

using ClipPtr = std::shared_ptr<AnimationClip>;

// Named float properties of components that clips can drive.
namespace AnimationBindings {
using Setter = std::function<void(GameObject*, float)>;
using Getter = std::function<float(GameObject*)>;
void Register(const std::string& property, Setter set, Getter get);
const Setter* FindSetter(const std::string& property);
const Getter* FindGetter(const std::string& property);
} // namespace AnimationBindings

// Accumulates sampled values for one evaluation and writes them to the objects.
class PoseBuffer {
public:
    struct Value {
        Transform* target;
        AnimProperty property;
        const std::string* custom;
        float value;
    };
    // Samples `clip` at clip time `time` relative to `root`, weighted into the buffer.
    void Sample(const AnimationClip& clip, float time, Transform* root, float weight);
    void Apply();
    // Blends another buffer's values in with a weight (layers above the base layer).
    void MergeFrom(const PoseBuffer& other, float weight);
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    const std::vector<Value>& values() const { return values_; }

private:
    // Blending toward a value that no earlier sample wrote starts from the property's current value.
    Value* Find(Transform* t, AnimProperty p, const std::string* custom);
    std::vector<Value> values_;
};

float ReadProperty(Transform* t, AnimProperty p, const std::string* custom);

} // namespace Engine
