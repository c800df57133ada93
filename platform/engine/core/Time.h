#pragma once
// Frame time, set by the main loop. Scaled values follow timeScale; unscaled ones do not.
namespace Engine {

class Time {
public:
    static float deltaTime; // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime;
    static float timeScale; // the global time scale (slow motion)
    static float time;      // scaled seconds since start-up
    static float unscaledTime;
    static float fixedDeltaTime; // 0.02
    static float fixedTime;
    static int frameCount;
    static float maximumDeltaTime; // a long hitch is clamped to this
    static double realtimeSinceStartup();
    static bool inFixedTimeStep;

    static void Reset(); // back to start-up values (tests)
};

} // namespace Engine
