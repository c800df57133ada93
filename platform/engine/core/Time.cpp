/*
 * Defines the shared frame-time values with their start-up defaults, resets them on request and
 * reports real time through Replay.
 */
#include "engine/core/Time.h"

#include "engine/core/Replay.h"

#include <chrono>

namespace Engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::time = 0;
float Time::unscaledTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
int Time::frameCount = 0;
float Time::maximumDeltaTime = 1.0f / 3.0f;
bool Time::inFixedTimeStep = false;

namespace {
// Taken during static initialisation, so real time counts from program start, not from the first
// frame. Reset does not move it.
const auto kStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return Replay::Realtime(std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count());
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    inFixedTimeStep = false;
}

} // namespace Engine
