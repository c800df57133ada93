#pragma once
// Small option types shared by tweens, sequences and the shortcuts.
#include <cstdint>

namespace Tweening {

enum class LoopType : uint8_t {
    Restart,     // every cycle runs from the start value to the end value
    Yoyo,        // cycles alternate forward and backward
    Incremental, // every cycle starts where the last one ended
};

// Which pass of the frame moves the tween.
enum class UpdateType : uint8_t {
    Normal, // the engine's tween phase, after Update and coroutines
    Late,   // after LateUpdate
    Fixed,  // once per fixed step
    Manual, // only Tweens::ManualUpdate
};

enum class RotateMode : uint8_t {
    Fast,          // the shortest way, never more than 180 degrees per axis
    FastBeyond360, // the given angles as they are, so 720 means two turns
    WorldAxisAdd,  // adds the given rotation about the parent's axes
    LocalAxisAdd,  // adds the given rotation about the object's own axes
};

enum class PathType : uint8_t { Linear, CatmullRom };

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2, W = 3 };

enum class ShakeRandomness : uint8_t {
    Full,     // each vibration turns by -180 plus a random angle in [-randomness, randomness]
    Harmonic, // the random angle is in [0, randomness], for a steadier shake
};

// Which fraction drives the vertical settle of a jump: the hop tween's (world objects) or the
// whole jump's (UI rectangles).
enum class JumpProgress : uint8_t { Hops, Jump };

struct PathOptions {
    PathType type = PathType::CatmullRom;
    int resolution = 10; // curve samples per waypoint for the constant-speed table
    bool closed = false; // returns to the first point
};

} // namespace Tweening
