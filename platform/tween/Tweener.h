#pragma once
// A tween of one value through a getter and a setter: plain values, rotations, punches and
// shakes (segment plans) and paths.
#include "engine/core/Math.h"
#include "tween/PathCurve.h"
#include "tween/Tween.h"
#include "tween/TweenValue.h"
#include "tween/Vibration.h"

#include <functional>
#include <span>
#include <vector>

namespace Tweening {

class Tweener final : public Tween {
public:
    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;

    Tweener() : Tween(Kind::Tweener) {}

    // A value tween. `mask` picks the components written (bit i = component i); the others are
    // read live on every update, so single-axis tweens of one vector compose.
    void SetupValue(ValueKind kind, Getter getter, Setter setter, const TweenValue& end, float duration,
                    uint8_t mask = 0x0F);
    // A rotation to Euler angles; the getter and setter carry quaternions.
    void SetupRotation(Getter getter, Setter setter, Engine::Vector3 endEuler, float duration,
                       RotateMode mode);
    // Vector3 punch and shake plans; the plan is made at start-up from the value then.
    void SetupPunch(Getter getter, Setter setter, Engine::Vector3 punch, float duration, int vibrato,
                    float elasticity);
    void SetupShake(Getter getter, Setter setter, float duration, const ShakeSettings& settings);
    // A Vector3 path through `points` (the current value is put in front unless it is the first).
    void SetupPath(Getter getter, Setter setter, std::span<const Engine::Vector3> points, float duration,
                   const PathOptions& options);

    void SetSnapping(bool snapping) {
        snapping_ = snapping;
        UpdateWriteFlags();
    }
    // From the end value (or current + end value when relative) to the current value, applied now.
    void From(bool relative);
    // From the given value to the end value; applied now or at start-up.
    void From(const TweenValue& from, bool setImmediately, bool relative);
    // The same with one number for every tweened component (a single-axis or alpha tween).
    void FromScalar(double from, bool setImmediately, bool relative);

    ValueKind GetValueKind() const { return kind_; }
    bool SupportsFrom() const { return mode_ == Mode::Value; }
    const TweenValue& StartValue() const { return start_; }
    const TweenValue& EndValue() const { return end_; }
    const PathCurve& Path() const { return path_; }

private:
    enum class Mode : uint8_t { Value, Segments, Path };

    bool Startup() override;
    bool Apply(float prevPosition, int prevLoops, int newSteps, bool useInverse, UpdateMode mode) override;
    void Reset() override;

    void Begin(Getter getter, Setter setter, float duration);
    TweenValue Current() const { return getter_ ? getter_() : TweenValue{}; }
    // The current value as tweened: Euler angles for rotations.
    TweenValue Read() const;
    // Writes a value as tweened (snapping, whole numbers, Euler angles, the tweened components).
    void WriteValue(const TweenValue& value) {
        if (writeFlags_ == 0) {
            if (setter_) setter_(value);
        } else {
            WriteAdjusted(value);
        }
    }
    void WriteAdjusted(TweenValue value);
    void UpdateWriteFlags();
    double LoopOffsetFactor() const {
        return loopType_ == LoopType::Incremental || parent_ ? IncrementalOffset() : 0.0;
    }
    double IncrementalOffset() const;

    // Read on every update.
    Mode mode_ = Mode::Value;
    ValueKind kind_ = ValueKind::Float;
    uint8_t mask_ = 0x0F;
    uint8_t writeFlags_ = 0; // what a write must do beyond calling the setter (see UpdateWriteFlags)
    bool snapping_ = false;
    RotateMode rotateMode_ = RotateMode::Fast;
    TweenValue start_, change_;
    Setter setter_;
    Getter getter_;

    // Read at start-up, or only by some kinds.
    TweenValue end_;
    Engine::Quaternion startRotation_;
    bool startSet_ = false; // From already fixed the start value
    bool fromPending_ = false;
    bool fromRelative_ = false;
    TweenValue fromValue_;

    // Segment plans (punch, shake): absolute targets and durations.
    enum class Plan : uint8_t { None, Punch, Shake } plan_ = Plan::None;
    Engine::Vector3 punch_{};
    int vibrato_ = 10;
    float elasticity_ = 1;
    ShakeSettings shake_;
    Engine::Vector3 segmentStart_{};
    std::vector<Engine::Vector3> segmentTargets_;
    std::vector<float> segmentDurations_;

    // Paths.
    PathCurve path_;
    std::vector<Engine::Vector3> pathInput_;
    PathOptions pathOptions_;
};

} // namespace Tweening
