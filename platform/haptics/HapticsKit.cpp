/*
 * Forwards haptic requests to a replaceable device and keeps a record of them. Play checks the
 * kind, records it with the current frame and then calls the device if one is set, so the record
 * fills even without a device. Device, record and stop count share one static state that has no
 * locking.
 */
#include "haptics/HapticsKit.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <string>

namespace HapticsKit {

namespace {

struct State {
    Device device;
    std::vector<PlayedHaptic> played;
    int stops = 0;
};

// On reaching this limit the oldest 2048 entries go at once, so the remaining ones are shifted
// only once per 2048 plays.
constexpr size_t kRecordLimit = 4096;

State& S() {
    static State s;
    return s;
}

} // namespace

const char* KindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return "Selection";
    case HapticKind::Success:
        return "Success";
    case HapticKind::Warning:
        return "Warning";
    case HapticKind::Failure:
        return "Failure";
    case HapticKind::LightImpact:
        return "LightImpact";
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::HeavyImpact:
        return "HeavyImpact";
    case HapticKind::RigidImpact:
        return "RigidImpact";
    case HapticKind::SoftImpact:
        return "SoftImpact";
    case HapticKind::None:
        return "None";
    }
    return "Unknown";
}

bool IsValidKind(int value) {
    // Relies on Selection having the lowest value and None the highest; a kind numbered outside
    // them would be rejected.
    return value >= static_cast<int>(HapticKind::Selection) && value <= static_cast<int>(HapticKind::None);
}

bool Play(HapticKind kind) {
    // Kinds come from asset data as plain numbers; a bad one must not reach a device.
    if (!IsValidKind(static_cast<int>(kind))) {
        Engine::Debug::LogWarning("HapticsKit: unknown haptic kind " +
                                  std::to_string(static_cast<int>(kind)));
        return false;
    }
    // None is a valid kind that asks for nothing, so it leaves no warning and no record.
    if (kind == HapticKind::None) return false;
    State& s = S();
    // Bounded, so a long session does not grow the record forever.
    if (s.played.size() >= kRecordLimit)
        s.played.erase(s.played.begin(), s.played.begin() + kRecordLimit / 2);
    s.played.push_back({kind, Engine::Time::frameCount});
    if (s.device.play) s.device.play(kind);
    return true;
}

void StopAll() {
    State& s = S();
    ++s.stops;
    if (s.device.stopAll) s.device.stopAll();
}

bool IsSupported() {
    return static_cast<bool>(S().device.play);
}

void SetDevice(Device device) {
    S().device = std::move(device);
}
void ClearDevice() {
    S().device = {};
}

const std::vector<PlayedHaptic>& Played() {
    // Refers to the live record, so a later Play or ClearRecord changes it and can invalidate
    // iterators into it.
    return S().played;
}
int StopCount() {
    return S().stops;
}

void ClearRecord() {
    S().played.clear();
    S().stops = 0;
}

} // namespace HapticsKit
