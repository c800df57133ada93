#pragma once
// Small helpers every subsystem uses: the short number format, clamps, random choices and
// vector tweaks. Random draws come from the engine's one global generator.
#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
class Transform;
class GameObject;
class Animator;
class Animation;
} // namespace Engine

class Extensions {
public:
    // Coins, prices and damage as the player sees them: 9,999 / 12K / 9,999K / 10M / 100M.
    static std::string ConvertNumber(int num);
    // Thousands grouped with the culture's separator ("," unless changed).
    static std::string GroupThousands(long long value);
    static void SetGroupSeparator(std::string separator);

    static float ToFloat(int i) { return static_cast<float>(i); }
    // True when the controller has a float parameter of that name.
    static bool HasFloat(const Engine::Animator* animator, const std::string& floatName);
    // Back to the first frame: rewind, play, sample, stop.
    static void Rewind2(Engine::Animation* animation);

    static void LocalReset(Engine::Transform* node);
    static void DeleteChildren(Engine::Transform* node);
    static std::string ToHex(Engine::Color c);

    static void Min(int& i, int min) { i = std::max(i, min); }
    static void Max(int& i, int max) { i = std::min(i, max); }
    static void MinMax(int& i, int min, int max) { i = std::clamp(i, min, std::max(min, max)); }
    static void Min(float& f, float min) { f = std::clamp(f, min, std::numeric_limits<float>::max()); }
    static void Max(float& f, float max) { f = std::clamp(f, std::numeric_limits<float>::lowest(), max); }
    static void MinMax(float& f, float min, float max) { f = std::clamp(f, min, std::max(min, max)); }

    // An empty collection is reported and gives a default value, never a read outside it.
    template <class T> static T RandomResult(const std::vector<T>& list) {
        if (list.empty()) {
            Engine::Debug::LogError("RandomResult: the collection is empty");
            return T{};
        }
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T> static T RandomOneUseResult(std::vector<T>& list) {
        if (list.empty()) {
            Engine::Debug::LogError("RandomOneUseResult: the collection is empty");
            return T{};
        }
        size_t i = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())));
        T v = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return v;
    }
    template <class T> static T RandomResultApart(const std::vector<T>& list, const T& excludeThis) {
        std::vector<T> copy = list;
        auto it = std::find(copy.begin(), copy.end(), excludeThis);
        if (it != copy.end()) copy.erase(it);
        if (copy.empty()) {
            Engine::Debug::LogError("RandomResultApart: nothing left to choose from");
            return T{};
        }
        return copy[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(copy.size())))];
    }
    template <class T> static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        for (int i = 0; i < n - 1; ++i) {
            int j = Engine::Random::Range(i, n);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
    template <class T> static int RandomIndex(const std::vector<T>& list, int number) {
        return Engine::Random::Range(0, static_cast<int>(list.size()) - number);
    }

    static Engine::Vector3 RandomVector3Rotation() {
        float x = Engine::Random::Range(-180.0f, 180.0f);
        float y = Engine::Random::Range(-180.0f, 180.0f);
        float z = Engine::Random::Range(-180.0f, 180.0f);
        return {x, y, z};
    }
    static Engine::Quaternion RandomYRotation() {
        return Engine::Quaternion::AngleAxis(Engine::Random::Range(-180.0f, 180.0f), Engine::Vector3::up());
    }
    static void SetX(Engine::Vector3& v, float x) { v.x = x; }
    static void SetY(Engine::Vector3& v, float y) { v.y = y; }
    static void SetZ(Engine::Vector3& v, float z) { v.z = z; }
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};
