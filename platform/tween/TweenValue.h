/*
 * Turns each tweenable type into four doubles and back, so arithmetic on values needs no knowledge
 * of their type. Pack fills the components in order and leaves the rest zero, and Unpack reads
 * them in the same order, so the two must change together. KindOf turns a type into a runtime tag
 * at compile time, and ComponentCount says how many components that tag uses.
 */
#pragma once
// The common storage of every tweened value: up to four components, in double precision so that
// integer counts stay exact well past the range of a float.
#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Tweening {

// KindOf never returns Rotation, so code that wants it has to name it.
enum class ValueKind : uint8_t { Float, Int, Vector2, Vector3, Vector4, Color, Quaternion, Rotation };

// Unused components stay zero through + and -, and through scaling by a finite number, so the
// operators can work on all four blindly.
struct TweenValue {
    double v[4] = {0, 0, 0, 0};

    TweenValue operator+(const TweenValue& o) const {
        return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]}};
    }
    TweenValue operator-(const TweenValue& o) const {
        return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2], v[3] - o.v[3]}};
    }
    TweenValue operator*(double s) const { return {{v[0] * s, v[1] * s, v[2] * s, v[3] * s}}; }
    // Exact comparison of all four components, unused ones included; a NaN makes a value unequal
    // even to itself.
    bool operator==(const TweenValue&) const = default;
};

// Pass exactly float, double or int: a long, for example, is ambiguous between these overloads and
// does not compile.
inline TweenValue Pack(float f) {
    return {{f, 0, 0, 0}};
}
inline TweenValue Pack(double d) {
    return {{d, 0, 0, 0}};
}
inline TweenValue Pack(int i) {
    return {{static_cast<double>(i), 0, 0, 0}};
}
inline TweenValue Pack(Engine::Vector2 p) {
    return {{p.x, p.y, 0, 0}};
}
inline TweenValue Pack(Engine::Vector3 p) {
    return {{p.x, p.y, p.z, 0}};
}
inline TweenValue Pack(Engine::Vector4 p) {
    return {{p.x, p.y, p.z, p.w}};
}
inline TweenValue Pack(Engine::Color c) {
    return {{c.r, c.g, c.b, c.a}};
}
inline TweenValue Pack(Engine::Quaternion q) {
    return {{q.x, q.y, q.z, q.w}};
}

template <class T> T Unpack(const TweenValue& t) {
    const double* v = t.v;
    if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(v[0]);
    } else if constexpr (std::is_same_v<T, double>) {
        return v[0];
    } else if constexpr (std::is_same_v<T, int>) {
        // Cuts toward zero, 2.9 to 2 and -2.9 to -2, so a caller that wants the nearest integer
        // rounds first. The value must fit in an int.
        return static_cast<int>(v[0]);
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        return {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    } else if constexpr (std::is_same_v<T, Engine::Vector4>) {
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
    } else {
        // Depends on T, so it fires only when Unpack is used with an unsupported type.
        static_assert(std::is_same_v<T, Engine::Quaternion>, "not a tweenable value type");
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
    }
}

// Matches exact types only: const float or float& gives false.
template <class T>
inline constexpr bool IsTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
    std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
    std::is_same_v<T, Engine::Vector4> || std::is_same_v<T, Engine::Color> ||
    std::is_same_v<T, Engine::Quaternion>;

// float and double share one kind, so the tag alone cannot tell them apart. Any type not listed
// ends up as Quaternion; check IsTweenable first.
template <class T> constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, int>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return ValueKind::Vector2;
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return ValueKind::Vector3;
    else if constexpr (std::is_same_v<T, Engine::Vector4>)
        return ValueKind::Vector4;
    else if constexpr (std::is_same_v<T, Engine::Color>)
        return ValueKind::Color;
    else
        return ValueKind::Quaternion;
}

// Quaternion::Euler (q = qy * qx * qz) straight from half angles, with a shortcut for turns
// about the view axis alone, the usual case in a flat game. Hot in rotation tweens.
inline Engine::Quaternion EulerToQuaternion(double ex, double ey, double ez) {
    // Degrees to half the angle in radians: 90 becomes about 0.785, whose sine and cosine are both
    // about 0.707.
    constexpr double halfDeg = 3.14159265358979323846 / 360.0;
    const float hx = static_cast<float>(ex * halfDeg), hy = static_cast<float>(ey * halfDeg),
                hz = static_cast<float>(ez * halfDeg);
    // With hx and hy zero the full product below reduces to exactly this, so four of the six sine
    // and cosine calls are saved. A turn of 90 about z gives about (0, 0, 0.707, 0.707).
    if (hx == 0.0f && hy == 0.0f) return {0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    const float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy), sz = std::sin(hz),
                cz = std::cos(hz);
    // Components in x, y, z, w order. A turn of 90 about x alone gives about (0.707, 0, 0, 0.707).
    return {cy * sx * cz + cx * sy * sz, cx * sy * cz - cy * sx * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

inline int ComponentCount(ValueKind k) {
    switch (k) {
    case ValueKind::Float:
    case ValueKind::Int:
        return 1;
    case ValueKind::Vector2:
        return 2;
    case ValueKind::Vector3:
    case ValueKind::Rotation:
        return 3;
    // Vector4, Color and Quaternion; a kind added to the enum without its own case also counts as
    // four.
    default:
        return 4;
    }
}

} // namespace Tweening
