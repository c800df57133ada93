/*
 * Runs one SDL window, on the desktop or in a browser page, for frames drawn in software. Open
 * creates it and sets the first focus, touch and screen values; PumpEvents then drains SDL's queue
 * into Input, the screen size and focus, Present copies a finished frame out, and WaitUntil sleeps
 * to a given time on Now's clock. The window and its state sit in the one WindowState behind W(),
 * which Close puts back to its defaults. Screen and focus changes are also noted for Replay, and
 * are ignored while it blocks live input.
 */
#include "engine/render/SdlWindow.h"

#include "engine/core/Replay.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// The defaults matter: Close assigns a fresh WindowState, so they are also what the next Open
// starts from.
struct WindowState {
    SDL_Window* window = nullptr;
    // True when something else paces the frames; WaitUntil may then return at once.
    bool vsync = false;
    // Stays 60 in the browser, or when SDL can't tell the display's rate.
    int refreshRate = 60;
    bool focused = true;
    // The visibility last passed to SDL, compared with Cursor::visible() after each pump.
    bool cursorShown = true;
    SDL_FingerID finger = 0; // the finger that is the pointer
    bool fingerDown = false;
#ifdef __EMSCRIPTEN__
    std::vector<uint32_t> rgba; // the frame in the canvas's byte order
#endif
};

WindowState& W() {
    static WindowState w;
    return w;
}

// Brings Screen in line with the window, in real pixels rather than window units, which differ on
// a high-DPI display. Needs an open window.
void UpdateScreenSize() {
    WindowState& w = W();
    if (Replay::LiveInputBlocked()) return; // the recorded screen stands
    int dw = 0, dh = 0;
#ifdef __EMSCRIPTEN__
    SDL_GetWindowSize(w.window, &dw, &dh);
#else
    SDL_GetWindowSizeInPixels(w.window, &dw, &dh);
#endif
    // An empty size is skipped, so Screen keeps its last usable one, and SetResolution is called
    // only for a real change.
    if (dw > 0 && dh > 0 && (dw != Screen::width() || dh != Screen::height())) Screen::SetResolution(dw, dh);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    float ddpi = 0;
    // SDL's figure is scaled by pixels per window unit: 96 dpi with 1600 pixels across an 800-unit
    // window gives 192.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0 &&
        ww > 0)
        Screen::SetDpi(ddpi * static_cast<float>(dw) / static_cast<float>(ww));
    Replay::Note(ReplayEventType::Screen, Screen::width(), Screen::height(), Screen::dpi());
}

// Window coordinates to screen pixels (origin bottom-left, the centre of the pixel under the mouse).
void FeedPointer(int x, int y) {
    WindowState& w = W();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    // Scale from window units to screen pixels; max keeps the division valid for a window of no
    // size. With an 800x600 window on a 1600x1200 screen both scales are 2, so the mouse at (0,
    // 0), the top-left, is fed as (1, 1199).
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    Input::FeedPointer((static_cast<float>(x) + 0.5f) * sx,
                       static_cast<float>(Screen::height()) - (static_cast<float>(y) + 0.5f) * sy);
}

// A finger's normalised position on the window to screen pixels (origin bottom-left).
void FeedFinger(float nx, float ny) {
    // The position already runs from 0 to 1, so it needs no window size and no half-pixel shift.
    // Only y is flipped, since SDL counts it from the top.
    Input::FeedPointer(nx * static_cast<float>(Screen::width()),
                       (1.0f - ny) * static_cast<float>(Screen::height()));
}

// SDL numbers the middle button before the right one, Input the other way round, so a plain
// subtraction would swap them. Further buttons give -1, which the caller drops.
int ButtonIndex(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Goes by the key's symbol in the current keyboard layout, not by its place on the keyboard. A key
// without a counterpart gives None, and PumpEvents feeds nothing for it.
KeyCode MapKey(SDL_Keycode k) {
    // The ranges are mapped by offset: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. This
    // holds only while the KeyCode entries of each range stay consecutive and in the same order as
    // SDL's.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it is left out of this range and has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_PRINTSCREEN:
        return KeyCode::Print;
    case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode::Numlock;
    case SDLK_SCROLLLOCK:
        return KeyCode::ScrollLock;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LGUI:
        return KeyCode::LeftCommand;
    case SDLK_RGUI:
        return KeyCode::RightCommand;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    default:
        return KeyCode::None;
    }
}

// Passes a change of focus on once: a repeat of the current state stops at the check, so a page
// that sends both a blur and a hidden event notifies the world a single time.
void SetFocus(bool focused) {
    WindowState& w = W();
    if (w.focused == focused || Replay::LiveInputBlocked()) return;
    Replay::Note(ReplayEventType::Focus, 0, focused ? 1 : 0);
    w.focused = focused;
    Application::SetFocused(focused);
    World::Get().SendApplicationFocus(focused);
}

} // namespace

// With a window already open this changes nothing, not even title or size, and reports success.
// Each failure after SDL_InitSubSystem must undo it, because SDL counts those calls and Close
// makes just one matching quit.
bool SdlWindow::Open(const std::string& title, int width, int height, bool vsync) {
    WindowState& w = W();
    if (w.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("No window could be opened: ") + SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page scales the canvas to the screen; the frame is drawn into its 2D context.
    const uint32_t windowFlags = 0;
#else
    const uint32_t windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    // A requested size of zero or less is raised to 1.
    w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, width), std::max(1, height), windowFlags);
    if (!w.window) {
        Debug::LogError(std::string("No window could be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
#ifdef __EMSCRIPTEN__
    (void)vsync;
    w.vsync = true; // the browser paces the frames
    w.focused = true;
    Application::SetFocused(true);
    Input::FeedTouchSupported(
        EM_ASM_INT({ return ('ontouchstart' in window) || navigator.maxTouchPoints > 0; }) != 0);
    UpdateScreenSize();
    return true;
#else
    // The frame is drawn in software, so it is copied straight into the window's own surface:
    // a GPU renderer would add its driver's memory (100 MB and more) only to show one picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // the system's own framebuffer, no GL under it
    // Asked for here so that a system without a usable window surface fails in Open and not at the
    // first Present. The hint has to be set before this call, which creates the surface.
    if (!SDL_GetWindowSurface(w.window)) {
        Debug::LogError(std::string("No window could be opened: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    (void)vsync; // the loop paces the frames itself
    w.vsync = false;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w.window), &mode) == 0 && mode.refresh_rate > 0)
        w.refreshRate = mode.refresh_rate;
    // Set directly and not through SetFocus, which would see no change from the default true and
    // never tell Application.
    w.focused = true;
    Application::SetFocused(true);
    Input::FeedTouchSupported(SDL_GetNumTouchDevices() > 0);
    // Comes last because it reads the size and display of the window stored in w.
    UpdateScreenSize();
    return true;
#endif
}

void SdlWindow::Close() {
    WindowState& w = W();
    if (w.window) {
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // Also forgets a finger still held down and the cursor state, so neither carries over to
    // another window. Closing twice does no harm.
    w = WindowState{};
}

bool SdlWindow::isOpen() {
    return W().window != nullptr;
}

// Empties the whole queue even after a quit event, so input that arrived with it is still fed. The
// result covers this call's events only, so the caller has to act on a false when it gets one.
bool SdlWindow::PumpEvents() {
    WindowState& w = W();
    if (!w.window) return false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetFocus(false);
                break;
#ifdef __EMSCRIPTEN__
            // A phone's browser hides the page when the player leaves it, often without a blur.
            case SDL_WINDOWEVENT_HIDDEN:
                SetFocus(false);
                break;
            case SDL_WINDOWEVENT_SHOWN:
                SetFocus(true);
                break;
#endif
            // SDL can send both for one resize; the second finds the size unchanged and leaves the
            // resolution alone.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_LEAVE:
                Input::FeedPointerLeft();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                open = false;
                break;
            default:
                break;
            }
            break;
        // Touches come as fingers; the mouse events SDL makes from them would repeat them.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            FeedPointer(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes first, so that the press or release counts at the place where it
            // happened and not at the last motion. Fingers keep the same order.
            FeedPointer(e.button.x, e.button.y);
            if (int b = ButtonIndex(e.button.button); b >= 0)
                Input::FeedButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
            if (w.fingerDown) break;
            w.fingerDown = true;
            // The id is remembered because SDL reports each finger's motion and lift separately,
            // and only this one may move or release the pointer.
            w.finger = e.tfinger.fingerId;
            FeedFinger(e.tfinger.x, e.tfinger.y);
            Input::FeedButton(0, true);
            break;
        case SDL_FINGERMOTION:
            if (w.fingerDown && e.tfinger.fingerId == w.finger) FeedFinger(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            // Another finger lifting must not release button 0 while the pointer finger is still
            // down.
            if (!w.fingerDown || e.tfinger.fingerId != w.finger) break;
            w.fingerDown = false;
            FeedFinger(e.tfinger.x, e.tfinger.y);
            Input::FeedButton(0, false);
            break;
        case SDL_MOUSEWHEEL:
            Input::FeedScroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated downs from the system; only the first press and the
            // release reach Input.
            if (e.key.repeat) break;
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
                Input::FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
        }
    }
    if (Cursor::visible() != w.cursorShown) {
        w.cursorShown = Cursor::visible();
        SDL_ShowCursor(w.cursorShown ? SDL_ENABLE : SDL_DISABLE);
    }
    return open;
}

void SdlWindow::Present(const Framebuffer& frame) {
    WindowState& w = W();
#ifdef __EMSCRIPTEN__
    // ARGB words become the canvas's R, G, B, A bytes, opaque.
    const int n = frame.width() * frame.height();
    if (!w.window || n <= 0) return;
    // The buffer is kept between frames, so it is allocated again only when a frame outgrows it.
    w.rgba.resize(static_cast<size_t>(n));
    const uint32_t* src = frame.data();
    uint32_t* dst = w.rgba.data();
    for (int i = 0; i < n; ++i) {
        uint32_t p = src[i];
        // Swaps red and blue and forces alpha to full: 0x80112233 becomes 0xFF332211, which lies
        // in little-endian memory as 11 22 33 FF.
        dst[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    EM_ASM(
        {
            var canvas = Module['canvas'];
            if (canvas.width != $1 || canvas.height != $2) {
                canvas.width = $1;
                canvas.height = $2;
                // The cached image still has the old size; clearing it makes the check below
                // create one that fits.
                Module.sbImage = null;
            }
            var ctx = Module.sbContext || (Module.sbContext = canvas.getContext('2d', {alpha : false}));
            if (!Module.sbImage) Module.sbImage = ctx.createImageData($1, $2);
            Module.sbImage.data.set(HEAPU8.subarray($0, $0 + $1 * $2 * 4));
            ctx.putImageData(Module.sbImage, 0, 0);
            if (Module.sbOnFrame) Module.sbOnFrame();
        },
        w.rgba.data(), frame.width(), frame.height());
    return;
#endif
    if (!w.window || frame.width() <= 0 || frame.height() <= 0) return;
    SDL_Surface* target = SDL_GetWindowSurface(w.window); // a new one after a resize
    if (!target) return;
    // At equal sizes the pixels are only converted to the window's format, without scaling. Both
    // pitches are in bytes, and the window's may include padding.
    if (target->w == frame.width() && target->h == frame.height()) {
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        SDL_ConvertPixels(frame.width(), frame.height(), SDL_PIXELFORMAT_ARGB8888, frame.data(),
                          frame.width() * 4, target->format->format, target->pixels, target->pitch);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
        // Between a resize and the next frame drawn at the new size.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.data()),
                                                                 frame.width(), frame.height(), 32,
                                                                 frame.width() * 4, SDL_PIXELFORMAT_ARGB8888);
        // The source surface only wraps the frame's memory, so freeing it leaves the frame intact.
        if (source) {
            SDL_BlitScaled(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
        }
    }
    // Nothing shows on screen until this call, whichever way the surface was filled.
    SDL_UpdateWindowSurface(w.window);
}

// Seconds from an arbitrary start, so only differences and times built from this clock mean
// anything. The counter's frequency is fixed while the system runs, so it is read once.
double SdlWindow::Now() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void SdlWindow::WaitUntil(double t) {
    WindowState& w = W();
    // Presenting already waited for the display's refresh: waiting again would halve the rate.
    if (w.vsync && Loop::targetFrameRate >= w.refreshRate - 1) return;
    for (;;) {
        double left = t - Now();
        if (left <= 0) return;
        // SDL_Delay can oversleep, so it is asked for 1 ms less than is left: 10 ms left sleeps
        // about 9. The last 2 ms are spent yielding in a loop, trading some processor time for a
        // punctual return.
        if (left > 0.002)
            SDL_Delay(static_cast<uint32_t>((left - 0.001) * 1000.0));
        else
            SDL_Delay(0);
    }
}

} // namespace Engine
