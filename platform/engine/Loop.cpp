/*
 * Drives the game frame by frame: it advances the clocks, then runs the hooks and the world's
 * callbacks in a fixed order. Run picks the source of frames, which is a recording, a fixed
 * headless delta or the platform's real clock, and each of them ends in Step. One static state
 * holds the hooks, options, platform functions and fixed-step debt. Hooks are kept sorted by phase
 * and order, and removed ones stay as empty slots until the end of a step.
 */
#include "engine/Loop.h"

#include "engine/Replay.h"

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace Engine {

int Loop::targetFrameRate = 60;

namespace {
struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};
struct LoopState {
    std::vector<Hook> hooks;
    int nextId = 1;
    bool quit = false;
    int exitCode = 0;
    LoopOptions options;
    Loop::Platform platform;
    float fixedAccumulator = 0;
};
LoopState& S() {
    static LoopState s;
    return s;
}

void RunHooks(FramePhase phase) {
    // Hooks may add hooks: walk by index over a stable count.
    auto& h = S().hooks;
    // The count is taken before the first call, so the walk does not grow with hooks added
    // meanwhile.
    size_t n = h.size();
    for (size_t i = 0; i < n && i < h.size(); ++i)
        if (h[i].phase == phase && h[i].fn) h[i].fn();
}
} // namespace

int Loop::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& s = S();
    int id = s.nextId++;
    s.hooks.push_back({id, phase, order, std::move(fn)});
    // The sort is stable, so hooks with the same phase and order run in the order they were added.
    std::stable_sort(s.hooks.begin(), s.hooks.end(), [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return id;
}

void Loop::RemoveHook(int id) {
    auto& h = S().hooks;
    // Keep the slot while a phase may be walking it; the function is simply cleared.
    for (auto& x : h)
        if (x.id == id) x.fn = nullptr;
}

void Loop::Step(float unscaledDelta) {
    World& w = World::Get();
    LoopState& s = S();
    unscaledDelta = std::max(0.0f, unscaledDelta);
    // The cap limits game time only. With a maximum of 0.1 and a time scale of 0.5, a stall of 2
    // seconds moves Time::time by 0.05 and Time::unscaledTime by 2.
    float scaledDelta = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::unscaledTime += unscaledDelta;
    Time::deltaTime = scaledDelta;
    Time::time += scaledDelta;

    RunHooks(FramePhase::Events);
    RunHooks(FramePhase::Picking);

    // Fixed steps catch the fixed clock up with the scaled one.
    w.RunStarts();
    s.fixedAccumulator += scaledDelta;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. Debt smaller than
    // one step stays in the accumulator for the next frame.
    while (s.fixedAccumulator >= Time::fixedDeltaTime - 1e-6f && steps < 8) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedTimeStep = true;
        // Code run in a fixed step reads the fixed delta through Time::deltaTime, so the frame's
        // own value is put back afterwards for the updates below.
        float saved = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        RunHooks(FramePhase::Fixed);
        w.RunFixedUpdate();
        Time::deltaTime = saved;
        Time::inFixedTimeStep = false;
    }
    // At eight steps the remaining debt is dropped, so a slow frame does not load the next ones.
    // With a step of 0.02 and a debt of 0.5, eight steps use 0.16 and the other 0.34 is forgotten.
    if (steps == 8) s.fixedAccumulator = 0;

    w.RunStarts(); // components that became active during the fixed steps
    w.RunUpdate();
    w.RunInvokes();
    RunHooks(FramePhase::Update);
    w.RunCoroutines();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    w.RunLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    w.RunEndOfFrameCoroutines();
    RunHooks(FramePhase::EndOfFrame);
    // Destruction comes after the last hooks, so objects destroyed during the frame can still be
    // reached by its later phases.
    w.RunDestroys();
    // No phase is walking the list any more, so the cleared slots can go.
    std::erase_if(s.hooks, [](const Hook& h) { return !h.fn; });
}

void Loop::StepFrames(int n, float delta) {
    for (int i = 0; i < n; ++i) Step(delta);
}

void Loop::StepSeconds(float seconds, float delta) {
    // Measured in unscaled time, so a time scale of zero does not hold the loop. The delta must be
    // above zero, or the end is never reached.
    float end = Time::unscaledTime + seconds;
    while (Time::unscaledTime < end - 1e-5f) Step(delta);
}

void Loop::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}

bool Loop::QuitRequested() { return S().quit; }
const LoopOptions& Loop::Options() { return S().options; }
void Loop::SetPlatform(Platform p) { S().platform = std::move(p); }

int Loop::Run(const LoopOptions& options) {
    LoopState& s = S();
    s.options = options;
    s.quit = false;
    if (options.seedGiven) Random::InitState(options.seed);
    World& w = World::Get();
    if (Replay::mode() == Replay::Mode::Playing) {
        // The recorded frames, with their deltas and input, whatever the window does meanwhile.
        float dt = 0;
        const bool window = !options.headless && s.platform.pumpEvents;
        while (!s.quit && Replay::NextDelta(dt)) {
            if (window && !s.platform.pumpEvents()) break;
            Replay::InjectFrame();
            Step(dt);
            if (window && s.platform.present) s.platform.present();
            // In a window the run plays at the pace it was recorded at.
            if (window) std::this_thread::sleep_for(std::chrono::duration<double>(dt));
        }
    } else if (options.headless || !s.platform.pumpEvents) {
        int frame = 0;
        // A frame count of zero or less means running until Quit is called.
        while (!s.quit && (options.frames <= 0 || frame < options.frames)) {
            if (options.beforeHeadlessFrame) options.beforeHeadlessFrame();
            Replay::NoteDelta(options.fixedDelta);
            Step(options.fixedDelta);
            ++frame;
        }
    } else {
        auto clock = [&] {
            return s.platform.now ? s.platform.now()
                                  : std::chrono::duration<double>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count();
        };
        double last = clock();
        int frame = 0;
        while (!s.quit) {
            if (!s.platform.pumpEvents()) break;
            double now = clock();
            float dt = static_cast<float>(now - last);
            last = now;
            Replay::NoteDelta(dt);
            Step(dt);
            if (s.platform.present) s.platform.present();
            ++frame;
            if (options.frames > 0 && frame >= options.frames) break;
            if (targetFrameRate > 0) {
                // The deadline counts from the start of the frame, so work is part of the wait: at
                // 60 frames a second, 10 ms of work leaves about 6.7 ms.
                double next = now + 1.0 / targetFrameRate;
                if (s.platform.waitUntil) {
                    s.platform.waitUntil(next);
                } else {
                    double wait = next - clock();
                    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                }
            }
        }
    }
    w.SendApplicationQuit();
    return s.exitCode;
}

} // namespace Engine
