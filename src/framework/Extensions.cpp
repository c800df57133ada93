/*
 * Turns numbers and colours into display text, and resets or empties scene nodes and animations.
 * The number functions share one separator for the whole program, so changing it affects every
 * later call. The functions that take a pointer accept null, and then do nothing or answer false.
 */
#include "framework/Extensions.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdio>

namespace {
std::string& Separator() {
    static std::string s = ",";
    return s;
}
} // namespace

void Extensions::SetGroupSeparator(std::string separator) {
    Separator() = std::move(separator);
}
std::string Extensions::GroupThousands(long long value) {
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long long valid, where a plain minus would
    // overflow.
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v);
    std::string out;
    int count = 0;
    // Digits go in front from the right, a separator after each full three: 1234567 grows from 567
    // to 4,567 and ends as 1,234,567.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count && count % 3 == 0) out.insert(0, Separator());
        out.insert(out.begin(), *it);
        ++count;
    }
    return negative ? "-" + out : out;
}

// The largest threshold is tested first and the first match wins: 12,999 gives 12K and 9,999,999
// gives 9,999K. Negative numbers fail every test and are written in full.
std::string Extensions::ConvertNumber(int num) {
    // Integer divisions truncate, so the "0.#" rows never show a decimal.
    if (num >= 100000000) return GroupThousands(num / 1000000) + "M";
    if (num >= 10000000) return std::to_string(num / 1000000) + "M";
    if (num >= 100000) return GroupThousands(num / 1000) + "K";
    if (num >= 10000) return std::to_string(num / 1000) + "K";
    return GroupThousands(num);
}

void Extensions::LocalReset(Engine::Transform* node) {
    if (!node) return;
    node->SetLocalScale(Engine::Vector3::one());
    node->SetLocalEulerAngles(Engine::Vector3::zero());
    node->SetLocalPosition(Engine::Vector3::zero());
}

void Extensions::DeleteChildren(Engine::Transform* node) {
    if (!node) return;
    // Last child first: at the end of the frame each then leaves the list from its end.
    const auto& children = node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        Engine::Object::Destroy((*it)->gameObject());
}

std::string Extensions::ToHex(Engine::Color c) {
    // Adding a half before the cast rounds to nearest: 0.5 gives 128, written as 80.
    auto byte = [](float f) { return static_cast<int>(Engine::Mathf::Clamp01(f) * 255.0f + 0.5f); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

bool Extensions::HasFloat(const Engine::Animator* animator, const std::string& floatName) {
    return animator && animator->HasParameter(floatName, Engine::AnimatorParameterType::Float);
}

void Extensions::Rewind2(Engine::Animation* animation) {
    if (!animation) return;
    // Play comes before Sample and Stop last, so the pose is taken while the clip is playing.
    animation->Rewind();
    animation->Play();
    animation->Sample();
    animation->Stop();
}
