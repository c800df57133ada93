/*
 * Moves one value through a getter and setter as the tween's position advances. A Setup call
 * stores the accessors and the request; Startup reads the current value and turns the request into
 * a start and change, a list of segments or a path. Apply then maps the position to an eased
 * result and writes it, usually through WriteValue. The From calls swap or replace the start and
 * have an effect only before the tween is locked. Value tweens of rotations are worked out in
 * Euler angles and become quaternions at the write.
 */
#include "tween/Tweener.h"

#include "tween/Sequence.h"
#include "tween/TweenManager.h"

#include <cmath>

namespace Tweening {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
Vector3 ToVector3(const TweenValue& v) {
    return Unpack<Vector3>(v);
}

// Interpolates along the arc between two rotations; t may pass outside 0 to 1, so an ease that
// overshoots turns past the end.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // b and -b are the same rotation, so flipping the sign takes the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) approach zero, and rounding can push d above 1, where
    // acos gives NaN. A normalised straight blend avoids both.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float th = std::acos(d);
    const float s = std::sin(th);
    const float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Shortest way per axis: the end taken modulo 360 (keeping its sign), the change within 180.
double ShortestAngle(double start, double end) {
    // From 350 to 370, the end becomes 10 and the difference -340; adding 360 gives a change of
    // +20.
    end = std::fmod(end, 360.0);
    double d = end - start;
    if (std::fabs(d) > 180.0) d -= d > 0 ? 360.0 : -360.0;
    return d;
}

uint8_t FullMask(ValueKind kind) {
    // Three components give (1 << 3) - 1 = 7, so bits 0 to 2 are set.
    return static_cast<uint8_t>((1u << ComponentCount(kind)) - 1u);
}
} // namespace

void Tweener::Begin(Getter getter, Setter setter, float duration) {
    getter_ = std::move(getter);
    setter_ = std::move(setter);
    // A negative or NaN duration fails the comparison and becomes 0.
    duration_ = duration > 0.0f ? duration : 0.0f;
}

void Tweener::SetupValue(ValueKind kind, Getter getter, Setter setter, const TweenValue& end, float duration,
                         uint8_t mask) {
    Begin(std::move(getter), std::move(setter), duration);
    mode_ = Mode::Value;
    kind_ = kind;
    // Trimmed so that the default 0x0F equals the full mask of a smaller kind; otherwise a
    // whole-value write would be taken for a partial one.
    mask_ = static_cast<uint8_t>(mask & FullMask(kind));
    end_ = end;
    UpdateWriteFlags();
}

void Tweener::SetupRotation(Getter getter, Setter setter, Vector3 endEuler, float duration, RotateMode mode) {
    Begin(std::move(getter), std::move(setter), duration);
    mode_ = Mode::Value;
    kind_ = ValueKind::Rotation;
    mask_ = FullMask(kind_);
    rotateMode_ = mode;
    // The end is kept as Euler angles, unlike the quaternions passed by the accessors, so Startup
    // can subtract it from what Read returns.
    end_ = Pack(endEuler);
    UpdateWriteFlags();
}

void Tweener::SetupPunch(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    Begin(std::move(getter), std::move(setter), duration);
    mode_ = Mode::Segments;
    kind_ = ValueKind::Vector3;
    mask_ = FullMask(kind_);
    UpdateWriteFlags();
    plan_ = Plan::Punch;
    punch_ = punch;
    vibrato_ = vibrato;
    elasticity_ = elasticity;
}

void Tweener::SetupShake(Getter getter, Setter setter, float duration, const ShakeSettings& settings) {
    Begin(std::move(getter), std::move(setter), duration);
    mode_ = Mode::Segments;
    kind_ = ValueKind::Vector3;
    mask_ = FullMask(kind_);
    // The flags are derived from kind_ and mask_, so this must follow both assignments.
    UpdateWriteFlags();
    plan_ = Plan::Shake;
    shake_ = settings;
}

void Tweener::SetupPath(Getter getter, Setter setter, std::span<const Vector3> points, float duration,
                        const PathOptions& options) {
    Begin(std::move(getter), std::move(setter), duration);
    mode_ = Mode::Path;
    kind_ = ValueKind::Vector3;
    mask_ = FullMask(kind_);
    UpdateWriteFlags();
    // The span does not own its points, so they are copied to outlive the caller's array until
    // Startup.
    pathInput_.assign(points.begin(), points.end());
    pathOptions_ = options;
}

// ---- From -----------------------------------------------------------------------------------

TweenValue Tweener::Read() const {
    TweenValue v = Current();
    if (kind_ == ValueKind::Rotation) return Pack(Unpack<Quaternion>(v).eulerAngles());
    return v;
}

// With a current value of 2 and an end of 5, the tween runs from 5 to 2, or from 7 to 2 when
// relative. A second call is ignored, as are calls on punches, shakes and paths.
void Tweener::From(bool relative) {
    if (Locked() || mode_ != Mode::Value || isFrom_) return;
    const TweenValue current = Read();
    start_ = relative ? current + end_ : end_;
    end_ = current;
    startSet_ = true;
    isFrom_ = true;
    // The end is now an absolute value; with the flag cleared, a Fast rotation can still take the
    // shortest way in Startup.
    isRelative_ = false;
    WriteValue(start_);
}

// The end stays as it was given. When not applied now, the start waits in fromValue_, and a
// relative one is added to the value found at Startup.
void Tweener::From(const TweenValue& from, bool setImmediately, bool relative) {
    if (Locked() || mode_ != Mode::Value || isFrom_) return;
    isFrom_ = true;
    isRelative_ = false;
    if (setImmediately) {
        start_ = relative ? Read() + from : from;
        startSet_ = true;
        WriteValue(start_);
    } else {
        fromPending_ = true;
        fromValue_ = from;
        fromRelative_ = relative;
    }
}

void Tweener::FromScalar(double from, bool setImmediately, bool relative) {
    TweenValue v{};
    // Components outside the mask stay 0, which does no harm: WriteAdjusted replaces them with
    // live values when there is a getter.
    for (int i = 0; i < 4; ++i)
        if (mask_ & (1u << i)) v.v[i] = from;
    From(v, setImmediately, relative);
}

// ---- Start-up -------------------------------------------------------------------------------

bool Tweener::Startup() {
    // Checked before the getter runs, since the accessors may reach into the target.
    if (HasDeadTarget()) return false;
    switch (mode_) {
    case Mode::Value: {
        const TweenValue current = Read();
        // A start fixed by From is kept; reading it again would lose it.
        if (!startSet_) {
            start_ = fromPending_ ? (fromRelative_ ? current + fromValue_ : fromValue_) : current;
            fromPending_ = false;
            startSet_ = true;
        }
        // Saved before the relative step changes end_, because the axis-add modes need the
        // requested angles themselves.
        const TweenValue given = end_;
        // With a start of 2 and a relative end of 3, the end becomes 5 and the change 3.
        if (isRelative_ && !isFrom_) end_ = start_ + end_;
        change_ = end_ - start_;
        if (kind_ == ValueKind::Rotation) {
            startRotation_ = Unpack<Quaternion>(Current());
            if (rotateMode_ == RotateMode::LocalAxisAdd || rotateMode_ == RotateMode::WorldAxisAdd) {
                change_ = given; // the rotation to add, whatever the start
            } else if (rotateMode_ == RotateMode::Fast && !isRelative_) {
                // Relative turns skip this, so a request for +720 degrees keeps its two full
                // turns.
                for (int i = 0; i < 3; ++i)
                    change_.v[i] = ShortestAngle(start_.v[i], end_.v[i]);
            }
        }
        break;
    }
    case Mode::Segments: {
        segmentStart_ = ToVector3(Current());
        if (plan_ == Plan::Punch) {
            Vibration::Punch(punch_, duration_, vibrato_, elasticity_, segmentTargets_, segmentDurations_);
            ease_ = Ease::OutQuad;
        } else {
            Vibration::Shake(duration_, shake_, TweenManager::Get().Random(), segmentTargets_,
                             segmentDurations_);
            ease_ = Ease::Linear;
        }
        // The plan's ease is part of its shape: a caller's ease does not apply.
        extras_->customEase = nullptr;
        hasCustomEase_ = false;
        // The plan comes back as offsets from zero; adding the start gives the absolute targets
        // Apply blends between.
        for (Vector3& p : segmentTargets_)
            p += segmentStart_;
        break;
    }
    case Mode::Path: {
        const Vector3 current = ToVector3(Current());
        // Relative points are offsets from the value at start-up, so they are shifted before the
        // first-point test below.
        if (isRelative_)
            for (Vector3& p : pathInput_)
                p += current;
        // A lone point gets the current value in front even if they coincide, giving the path two
        // points. The empty test must come before front(). Otherwise a first point within 0.00001
        // of the current value counts as the start.
        if (pathInput_.size() == 1 || pathInput_.empty() ||
            (pathInput_.front() - current).sqrMagnitude() >= 1e-10f)
            pathInput_.insert(pathInput_.begin(), current);
        path_.Build(pathInput_, pathOptions_);
        break;
    }
    }
    startupDone_ = true;
    creationLocked_ = true;
    return true;
}

// ---- Apply ----------------------------------------------------------------------------------

double Tweener::IncrementalOffset() const {
    double f = 0;
    // On completion the position is at the end of the last loop, which completedLoops_ already
    // counts. After 3 loops the offset is 2, and the eased 1 brings the total to 3 changes.
    if (loopType_ == LoopType::Incremental) f += isComplete_ ? completedLoops_ - 1 : completedLoops_;
    // An incremental parent adds this tween's whole advance per cycle: with 3 incremental loops of
    // its own, parent cycle 2 adds 6.
    if (parent_ && parent_->GetLoopType() == LoopType::Incremental)
        f += static_cast<double>(loopType_ == LoopType::Incremental ? loops_ : 1) * parent_->NestedCycle();
    return f;
}

// Zero lets WriteValue call the setter directly. Run this again whenever kind_, snapping_ or mask_
// changes, or writes will skip a needed step.
void Tweener::UpdateWriteFlags() {
    writeFlags_ =
        static_cast<uint8_t>((kind_ == ValueKind::Int ? 1 : 0) | (snapping_ ? 2 : 0) |
                             (kind_ == ValueKind::Rotation ? 4 : 0) | (mask_ != FullMask(kind_) ? 8 : 0));
}

void Tweener::WriteAdjusted(TweenValue v) {
    if (!setter_) return;
    if (kind_ == ValueKind::Int) v.v[0] = std::nearbyint(v.v[0]);
    // Rounding comes before the conversion below, so a snapped rotation lands on whole degrees.
    if (snapping_)
        for (double& c : v.v)
            c = std::nearbyint(c);
    if (kind_ == ValueKind::Rotation) {
        setter_(Pack(EulerToQuaternion(v.v[0], v.v[1], v.v[2])));
        return;
    }
    const uint8_t full = FullMask(kind_);
    // Without a getter there is nothing to merge with, and the value is written whole.
    if (mask_ != full && getter_) {
        // Only the tweened components change: the others are whatever they are now.
        TweenValue live = getter_();
        for (int i = 0; i < 4; ++i)
            if (mask_ & (1u << i)) live.v[i] = v.v[i];
        v = live;
    }
    setter_(v);
}

bool Tweener::Apply(float, int, int, bool useInverse, UpdateMode) {
    // The target's life was checked by the caller this tick (the manager or the sequence).
    const float time = useInverse ? duration_ - position_ : position_;
    // The result depends on the position and loop counts, not on the previous step, so a jump in
    // time needs no replay.
    const double loopFactor = LoopOffsetFactor();
    switch (mode_) {
    case Mode::Value: {
        const double eased = EaseAt(time);
        if (kind_ == ValueKind::Quaternion) {
            if (setter_)
                setter_(Pack(SlerpUnclamped(Unpack<Quaternion>(start_), Unpack<Quaternion>(end_),
                                            static_cast<float>(eased))));
        } else if (kind_ == ValueKind::Rotation &&
                   (rotateMode_ == RotateMode::LocalAxisAdd || rotateMode_ == RotateMode::WorldAxisAdd)) {
            // The angles are scaled before conversion, so turns beyond 180 degrees survive.
            // Building on startRotation_ each time keeps rounding errors from piling up.
            const TweenValue d = change_ * (eased + loopFactor);
            const Quaternion add = EulerToQuaternion(d.v[0], d.v[1], d.v[2]);
            if (setter_)
                setter_(Pack(rotateMode_ == RotateMode::LocalAxisAdd ? startRotation_ * add
                                                                     : add * startRotation_));
        } else {
            // With start 1, change 4, eased 0.5 and loop offset 2, the value is 1 + 4 * 2.5 = 11.
            WriteValue(start_ + change_ * (eased + loopFactor));
        }
        break;
    }
    case Mode::Segments: {
        // The code below reads the first duration and the last target, so an empty plan must stop
        // here.
        if (segmentTargets_.empty()) break;
        Vector3 shift{};
        if (loopFactor != 0.0)
            shift = (segmentTargets_.back() - segmentStart_) * static_cast<float>(loopFactor);
        const size_t n = segmentTargets_.size();
        size_t i = 0;
        float segmentEnd = segmentDurations_[0];
        // For durations 0.2 and 0.3 at time 0.35, segmentEnd reaches 0.5 and local is 0.15.
        // Stopping at the last segment keeps rounding in the sums from running off the list.
        while (i + 1 < n && time > segmentEnd)
            segmentEnd += segmentDurations_[++i];
        const float length = segmentDurations_[i];
        const float local = time - (segmentEnd - length);
        // A zero-length segment counts as finished, which avoids dividing by zero.
        const float eased = hasCustomEase_ ? extras_->customEase(length > 0.0f ? local / length : 1.0f)
                                           : Easing::Evaluate(ease_, local, length, overshoot_, period_);
        const Vector3 from = i == 0 ? segmentStart_ : segmentTargets_[i - 1];
        const Vector3 to = segmentTargets_[i];
        WriteValue(Pack(from + (to - from) * eased + shift));
        break;
    }
    case Mode::Path: {
        if (path_.empty()) break;
        Vector3 p = path_.PointAtFraction(EaseAt(time));
        if (loopFactor != 0.0) {
            const auto& w = path_.Waypoints();
            // Moves the path by its net advance per loop, so the next loop begins where the last
            // one ended.
            p += (w.back() - w.front()) * static_cast<float>(loopFactor);
        }
        WriteValue(Pack(p));
        break;
    }
    }
    return false;
}

// Returns the tween to its defaults for another Setup call. Punch and shake settings may stay,
// since their Setup calls overwrite them before Startup reads them.
void Tweener::Reset() {
    Tween::Reset();
    mode_ = Mode::Value;
    kind_ = ValueKind::Float;
    mask_ = 0x0F;
    writeFlags_ = 0;
    snapping_ = false;
    rotateMode_ = RotateMode::Fast;
    start_ = end_ = change_ = TweenValue{};
    startRotation_ = Quaternion::identity();
    startSet_ = fromPending_ = fromRelative_ = false;
    fromValue_ = TweenValue{};
    // Dropping the accessors also releases whatever they captured.
    getter_ = nullptr;
    setter_ = nullptr;
    plan_ = Plan::None;
    segmentTargets_.clear();
    segmentDurations_.clear();
    pathInput_.clear();
    pathOptions_ = PathOptions{};
    path_.Clear();
}

} // namespace Tweening
