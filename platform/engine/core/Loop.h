#pragma once
// The main loop and the frame order:
// platform events -> pointer picking and UI events -> fixed steps -> Update (with delayed
// calls) -> coroutines -> tweens -> animation -> LateUpdate -> render -> end-of-frame
// coroutines -> deferred destruction.
// Libraries outside the engine (tweens, animation, physics, rendering) add their work
// to a phase with AddHook.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class FramePhase {
    Events,  // platform events and input state
    Picking, // world pointer picking and UI event dispatch
    Fixed,   // once per fixed step, before FixedUpdate (physics)
    Update,  // after every Update
    Tweens,
    Animation,
    LateUpdate, // after every LateUpdate
    Render,
    EndOfFrame, // after end-of-frame coroutines, before destruction
};

struct LoopOptions {
    bool headless = false;
    int frames = 0;                  // headless: frames to run, 0 = until quit
    float fixedDelta = 1.0f / 60.0f; // headless frame delta
    uint64_t seed = 0;               // 0: seeded from the clock
    bool seedGiven = false;
    std::string screenshot; // headless: write the last frame here
    // Headless: called before each frame, where a window would pump its events (scripted input).
    std::function<void()> beforeHeadlessFrame;
    bool fixedStep = false; // window: step fixedDelta per frame, not the clock (repeatable runs)
};

class Loop {
public:
    static int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(int id);

    // One whole frame with the given unscaled delta.
    static void Step(float unscaledDelta);
    // Steps n frames of 1/60 s (tests).
    static void StepFrames(int n, float delta = 1.0f / 60.0f);
    // Steps frames until `seconds` of unscaled time have passed.
    static void StepSeconds(float seconds, float delta = 1.0f / 60.0f);

    // Runs until quit (window) or the frame count (headless); returns the exit code.
    // In the browser the page drives the frames: Run never returns, and after the frame count
    // (if any) the last frame stays on the canvas.
    static int Run(const LoopOptions& options);
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static const LoopOptions& Options();

    // A platform back end (the window) supplies events and presents frames.
    struct Platform {
        std::function<bool()> pumpEvents; // false when the user closed the window
        std::function<void()> present;
        std::function<double()> now; // seconds
        std::function<void(double)> waitUntil;
    };
    static void SetPlatform(Platform p);
    // The work of each windowed frame (events, step, present) in milliseconds, oldest first,
    // since the last call; at most the last 4096 frames are kept.
    static std::vector<double> TakeFrameWorkMilliseconds();
    static int targetFrameRate; // 60 by default; -1 = unlimited
};

} // namespace Engine
