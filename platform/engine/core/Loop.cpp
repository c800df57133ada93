#include "engine/core/Loop.h"

#include "engine/core/Replay.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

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
    std::vector<double> frameWork; // ms per windowed frame, since the last take
    // The windowed loop's clock.
    double last = 0;
    int frame = 0;
};
LoopState& S() {
    static LoopState s;
    return s;
}

void RunHooks(FramePhase phase) {
    // Hooks may add hooks: walk by index over a stable count.
    auto& h = S().hooks;
    size_t n = h.size();
    for (size_t i = 0; i < n && i < h.size(); ++i)
        if (h[i].phase == phase && h[i].fn) h[i].fn();
}
} // namespace

int Loop::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    auto& s = S();
    int id = s.nextId++;
    s.hooks.push_back({id, phase, order, std::move(fn)});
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

std::vector<double> Loop::TakeFrameWorkMilliseconds() {
    std::vector<double> out;
    out.swap(S().frameWork);
    return out;
}

namespace {

double Clock() {
    LoopState& s = S();
    return s.platform.now
               ? s.platform.now()
               : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One windowed frame: events, the step, presenting. False when the loop should end.
bool WindowFrame() {
    LoopState& s = S();
    if (s.quit || !s.platform.pumpEvents()) return false;
    double now = Clock();
    float dt = s.options.fixedStep ? s.options.fixedDelta : static_cast<float>(now - s.last);
    s.last = now;
    Replay::NoteDelta(dt);
    Loop::Step(dt);
    if (s.platform.present) s.platform.present();
    if (s.frameWork.size() >= 4096) s.frameWork.erase(s.frameWork.begin(), s.frameWork.begin() + 1024);
    s.frameWork.push_back((Clock() - now) * 1000.0);
    ++s.frame;
    return !s.quit && (s.options.frames <= 0 || s.frame < s.options.frames);
}

#ifdef __EMSCRIPTEN__
void BrowserFrame() {
    if (!WindowFrame()) {
        // The page stays: the last frame remains on the canvas and the page can tell.
        emscripten_cancel_main_loop();
        World::Get().SendApplicationQuit();
        EM_ASM({ Module.sbStopped = true; });
    }
}
#endif

} // namespace

void Loop::Step(float unscaledDelta) {
    World& w = World::Get();
    LoopState& s = S();
    unscaledDelta = std::max(0.0f, unscaledDelta);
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
    while (s.fixedAccumulator >= Time::fixedDeltaTime - 1e-6f && steps < 8) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedTimeStep = true;
        float saved = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        RunHooks(FramePhase::Fixed);
        w.RunFixedUpdate();
        Time::deltaTime = saved;
        Time::inFixedTimeStep = false;
    }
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
    w.RunDestroys();
    std::erase_if(s.hooks, [](const Hook& h) { return !h.fn; });
}

void Loop::StepFrames(int n, float delta) {
    for (int i = 0; i < n; ++i)
        Step(delta);
}

void Loop::StepSeconds(float seconds, float delta) {
    float end = Time::unscaledTime + seconds;
    while (Time::unscaledTime < end - 1e-5f)
        Step(delta);
}

void Loop::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}

bool Loop::QuitRequested() {
    return S().quit;
}
const LoopOptions& Loop::Options() {
    return S().options;
}
void Loop::SetPlatform(Platform p) {
    S().platform = std::move(p);
}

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
        while (!s.quit && (options.frames <= 0 || frame < options.frames)) {
            if (options.beforeHeadlessFrame) options.beforeHeadlessFrame();
            Replay::NoteDelta(options.fixedDelta);
            Step(options.fixedDelta);
            ++frame;
        }
    } else {
        s.last = Clock();
        s.frame = 0;
#ifdef __EMSCRIPTEN__
        // The browser calls every frame at its display's rate; this never returns.
        emscripten_set_main_loop(BrowserFrame, 0, true);
#endif
        while (WindowFrame()) {
            if (targetFrameRate > 0) {
                double next = s.last + 1.0 / targetFrameRate;
                if (s.platform.waitUntil) {
                    s.platform.waitUntil(next);
                } else {
                    double wait = next - Clock();
                    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                }
            }
        }
    }
    w.SendApplicationQuit();
    return s.exitCode;
}

} // namespace Engine
