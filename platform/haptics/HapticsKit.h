#pragma once
// The haptics library: short preset vibrations. A phone port installs a Device; on a desktop
// there is none and nothing vibrates, but every request is still recorded (tests read it).
#include <functional>
#include <string>
#include <vector>

namespace HapticsKit {

// The preset kinds, by the numbers designers' assets store.
enum class HapticKind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* KindName(HapticKind kind); // "Selection", ..., "None"; "Unknown" when out of range
bool IsValidKind(int value);

struct Device {
    std::function<void(HapticKind)> play;
    std::function<void()> stopAll;
};

struct PlayedHaptic {
    HapticKind kind;
    int frame; // Engine::Time::frameCount when it was asked for
};

// Plays the preset; false (and nothing recorded) for None or a kind out of range.
bool Play(HapticKind kind);
void StopAll();
// True when a vibration device is installed.
bool IsSupported();
void SetDevice(Device device);
void ClearDevice();

// What was played (the most recent few thousand) and how often everything was stopped,
// since the last ClearRecord.
const std::vector<PlayedHaptic>& Played();
int StopCount();
void ClearRecord();

} // namespace HapticsKit
