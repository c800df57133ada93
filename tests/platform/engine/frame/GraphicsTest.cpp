// The back ends: the offscreen frame drawn by the render pass, the PNG of a headless run's last
// frame, the null back end, and the window (on SDL's dummy video driver) feeding focus, pointer
// and quit into the engine.
#include "platform/RenderProbe.h"
#include "platform/TempFolder.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/frame/Graphics.h"
#include "engine/render/Camera.h"
#include "platform/FreshEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Engine;
using namespace RenderProbe;

namespace {

// Runs the engine loop against the offscreen, null and window back ends and checks what comes out:
// pixels, sizes, input state and log lines. The fixture builds a scene whose one object holds a
// camera and a FrameColour, so a frame's red value tells its number. Each test calls
// Graphics::Init itself, then steps the loop, then reads Graphics::frame() or the input state.
// Focus callbacks land in g_focus, which outlives a test and is therefore cleared in SetUp.
std::vector<bool> g_focus;

GraphicsOptions Options(GraphicsBackend backend, std::filesystem::path screenshot = {}) {
    GraphicsOptions o;
    o.backend = backend;
    o.screenshotPath = std::move(screenshot);
    return o;
}

// Paints the camera's background from the frame number, so a picture tells which frame it shows.
class FrameColour : public Component {
public:
    void Update() override {
        // Needs a Camera on the same object, which SetUp adds first. Frame 1 gives red 40, frame 2
        // gives 80, frame 3 gives 120. The cast wraps from frame 7 on (280 becomes 24), so longer
        // runs can't rely on the colour alone.
        GetComponent<Camera>()->backgroundColor =
            Color::FromBytes(static_cast<uint8_t>(Time::frameCount * 40), 0, 0);
    }
    void OnApplicationFocus(bool focus) override { g_focus.push_back(focus); }
};

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Screen::SetResolution(64, 48);
        Scenes::CreateScene("s");
        g_focus.clear();
        auto* go = GameObject::Create("cam");
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        go->AddComponent<FrameColour>();
    }
    void TearDown() override {
        // Also runs after tests that have already called Shutdown themselves, so a second Shutdown
        // must do no harm.
        Graphics::Shutdown();
        World::Reset();
        Input::Reset();
        Screen::Reset();
        Application::ResetForTests();
    }
    Camera* cam = nullptr;
};

TEST_F(GraphicsTest, OffscreenBackEndDrawsEveryFrameAtTheScreenSize) {
    ASSERT_TRUE(Graphics::Init(Options(GraphicsBackend::Offscreen)));
    Loop::Step(1 / 60.f);
    ASSERT_EQ(Graphics::frame().width(), 64);
    ASSERT_EQ(Graphics::frame().height(), 48);
    EXPECT_TRUE(Is(Graphics::frame(), 10, 10, {40, 0, 0}, 1));
    Loop::Step(1 / 60.f);
    EXPECT_TRUE(Is(Graphics::frame(), 10, 10, {80, 0, 0}, 1));
    // The new size has to reach the frame on the next step, without another Init.
    Screen::SetResolution(32, 20);
    Loop::Step(1 / 60.f);
    EXPECT_EQ(Graphics::frame().width(), 32);
}

TEST_F(GraphicsTest, HeadlessRunWritesItsLastFrameAsPng) {
    TempFolder dir;
    const auto shot = dir / "shot.png";
    ASSERT_TRUE(Graphics::Init(Options(GraphicsBackend::Offscreen, shot)));
    LoopOptions o;
    o.headless = true;
    o.frames = 3;
    Loop::Run(o);
    // The picture is read back only after Shutdown, so the test doesn't depend on whether the file
    // is written at the end of the run or during shutdown.
    Graphics::Shutdown();
    Framebuffer png;
    ASSERT_TRUE(Screenshot::ReadPng(shot, png));
    EXPECT_EQ(png.width(), 64);
    EXPECT_EQ(png.height(), 48);
    // Three frames at 40 red each: 3 * 40 = 120. A picture of the second frame would show 80.
    EXPECT_TRUE(Is(png, 5, 5, {120, 0, 0}, 1)) << "the third frame";
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
}

TEST_F(GraphicsTest, ScreenshotToAnUnwritablePlaceFailsWithAnError) {
    ASSERT_TRUE(Graphics::Init(Options(GraphicsBackend::Offscreen)));
    Loop::Step(1 / 60.f);
    // Created after the good frame, just before the save, so that the single error counted belongs
    // to the failed save.
    LogCapture log;
    EXPECT_FALSE(Graphics::SaveScreenshot("/nonexistent-folder/x/shot.png"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GraphicsTest, NullBackEndDrawsNothing) {
    ASSERT_TRUE(Graphics::Init(Options(GraphicsBackend::Null)));
    Loop::StepFrames(2);
    EXPECT_EQ(Graphics::frame().width(), 0);
}

TEST_F(GraphicsTest, WindowFeedsFocusPointerAndQuit) {
    // SDL reads this variable when its video subsystem starts, so it must be set before Init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GraphicsOptions o = Options(GraphicsBackend::Window);
    o.width = 60;
    o.height = 80;
    o.vsync = false;
    bool opened = Graphics::Init(o);
    // Unset before the assertion, because a failing ASSERT returns from the test at once and would
    // leave the variable set for later tests.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(opened);
    // The window's size replaces the 64 x 48 that SetUp chose.
    EXPECT_EQ(Screen::width(), 60);
    EXPECT_EQ(Screen::height(), 80);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so the window event's fields would otherwise show through as parts of
    // the motion event.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    SDL_PushEvent(&e);
    LoopOptions one;
    one.frames = 1;
    Loop::Run(one);
    EXPECT_EQ(g_focus, std::vector<bool>{false});
    EXPECT_FALSE(Application::isFocused());
    // The pointer sits at the pixel's centre, hence 10 + 0.5. SDL counts y from the top and the
    // engine from the bottom, so 20 becomes 80 - 20.5 = 59.5.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.5f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 80 - 20.5f);
    EXPECT_EQ(Graphics::frame().width(), 60) << "the window's frame is drawn too";

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const int before = Time::frameCount;
    LoopOptions untilQuit;
    Loop::Run(untilQuit);
    // Both events wait in the queue when the run starts. The focus change must still be delivered
    // although quit allows no further frame.
    EXPECT_EQ(Time::frameCount, before) << "quit ends the loop before another frame";
    EXPECT_EQ(g_focus, (std::vector<bool>{false, true}));
    Graphics::Shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window is gone";
}

// Touches: the first finger is the pointer (its normalised position on the window), a second
// finger changes nothing, and the mouse events SDL makes from touches do not count twice.
// With --fixed-step the window's frames are 1/60 s whatever the clock says.
TEST_F(GraphicsTest, WindowTakesTheFirstFingerAsThePointerAndStepsFixedFrames) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GraphicsOptions o = Options(GraphicsBackend::Window);
    o.width = 100;
    o.height = 200;
    o.vsync = false;
    bool opened = Graphics::Init(o);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(opened);
    // Positions are fractions of the window with y from the top: on this 100 x 200 window, (0.25,
    // 0.5) is 25 across and 100 down.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // Builds the mouse event SDL derives from a touch, marked by SDL_TOUCH_MOUSEID. Its position
    // differs from the finger's on purpose, so a counted event would show in the pointer position.
    auto touchMouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    LoopOptions one;
    one.frames = 1;
    one.fixedStep = true;
    const float t0 = Time::unscaledTime;
    // Taking the list empties it, so the count at the end covers just this test's four frames.
    Loop::TakeFrameWorkMilliseconds(); // frames of earlier windows

    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    touchMouse(SDL_MOUSEBUTTONDOWN, 90, 10);
    Loop::Run(one);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 25.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 100.0f);

    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f); // a second finger
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    // Finger 7 moves to 50 across and 50 down, which is y = 200 - 50 = 150. The second finger
    // would have put the pointer at x = 80, the derived mouse event near x = 90.
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    touchMouse(SDL_MOUSEMOTION, 90, 10);
    Loop::Run(one);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 50.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 150.0f);

    finger(SDL_FINGERUP, 8, 0.8f, 0.8f); // not the pointer's finger
    Loop::Run(one);
    EXPECT_TRUE(Input::GetMouseButton(0));
    finger(SDL_FINGERUP, 7, 0.5f, 0.0f);
    touchMouse(SDL_MOUSEBUTTONUP, 90, 10);
    Loop::Run(one);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release carries a position too: y = 0 is the window's top edge, which is 200 counted
    // from the bottom.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 200.0f);

    EXPECT_FLOAT_EQ(Time::unscaledTime - t0, 4.0f / 60.0f) << "four fixed frames";
    EXPECT_EQ(Loop::TakeFrameWorkMilliseconds().size(), 4u);
    EXPECT_TRUE(Loop::TakeFrameWorkMilliseconds().empty()) << "taken once";
    Graphics::Shutdown();
}

} // namespace
