/*
 * Collects pointer, button, key and scroll input as it arrives and turns it into state that stays
 * fixed for a whole frame. The Feed calls drop live input while a replay blocks it, note what they
 * accept and queue it; BeginFrame, run by a loop hook, applies the queue in order. The query
 * methods read only that applied state, so callers see no change between two BeginFrame calls,
 * short of a Reset. Touch support is the exception and takes effect at once.
 */
#include "engine/core/Input.h"

#include "engine/core/Replay.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"

#include <array>
#include <vector>

namespace Engine {

namespace {
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct Switch {
    bool held = false;
    bool down = false; // this frame
    bool up = false;   // this frame
    void Roll() { down = up = false; }
    // Only changes count, so a repeated press of a held key gives no second down. A press and
    // release in one frame leave down and up both true and held false, so a quick tap is still
    // seen.
    void Apply(bool press) {
        if (press && !held) {
            held = true;
            down = true;
        } else if (!press && held) {
            held = false;
            up = true;
        }
    }
};

enum class FeedKind { Pointer, PointerLeft, Button, Key, Scroll };
// For Pointer, x and y are a position; for Scroll, an amount. The code indexes buttons or keys,
// depending on kind.
struct Feed {
    FeedKind kind;
    float x = 0, y = 0;
    int code = 0;
    bool down = false;
};

struct InputState {
    std::vector<Feed> pending;
    Vector2 position;
    Vector2 previous;
    Vector2 delta;
    Vector2 scroll;
    bool present = false;
    bool wasPresent = false;
    bool touchSupported = false;
    std::array<Switch, kButtons> buttons{};
    std::array<Switch, kKeys> keys{};
};
InputState& S() {
    static InputState s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
bool ValidKey(KeyCode k) {
    // A negative code turns into a huge size_t and fails the range test as well.
    return static_cast<size_t>(k) < kKeys && k != KeyCode::None;
}
// Mouse buttons also have key codes. Both routes lead to the buttons array, so GetKey(Mouse0) and
// GetMouseButton(0) agree.
int MouseButtonOf(KeyCode k) {
    switch (k) {
    case KeyCode::Mouse0:
        return 0;
    case KeyCode::Mouse1:
        return 1;
    case KeyCode::Mouse2:
        return 2;
    default:
        return -1;
    }
}

// Kept apart from InputState, which Reset clears.
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

// Installed at start-up so that every program that reads input also runs its pass.
[[maybe_unused]] const bool g_hooksInstalled = (Input::InstallFrameHooks(), true);
} // namespace

Vector3 Input::mousePosition() {
    return {S().position.x, S().position.y, 0};
}
Vector2 Input::mouseDelta() {
    return S().delta;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::mousePresent() {
    return S().present;
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().buttons[static_cast<size_t>(b)].held;
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().buttons[static_cast<size_t>(b)].down;
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().buttons[static_cast<size_t>(b)].up;
}

int Input::touchCount() {
    const Switch& b = S().buttons[0];
    // The left button stands in for a single touch. The release frame still counts, so that
    // GetTouch can report Ended.
    return b.held || b.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    const InputState& s = S();
    const Switch& b = s.buttons[0];
    t.position = t.rawPosition = s.position;
    t.deltaPosition = s.delta;
    t.deltaTime = Time::unscaledDeltaTime;
    // A press and release inside one frame reads as a beginning: a touch that is seen to end
    // must have been seen to begin.
    if (b.down)
        t.phase = TouchPhase::Began;
    else if (b.up)
        t.phase = TouchPhase::Ended;
    else
        t.phase = s.delta.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::touchSupported() {
    return S().touchSupported;
}

bool Input::GetKey(KeyCode k) {
    if (int b = MouseButtonOf(k); b >= 0) return GetMouseButton(b);
    return ValidKey(k) && S().keys[static_cast<size_t>(k)].held;
}
bool Input::GetKeyDown(KeyCode k) {
    if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonDown(b);
    return ValidKey(k) && S().keys[static_cast<size_t>(k)].down;
}
bool Input::GetKeyUp(KeyCode k) {
    if (int b = MouseButtonOf(k); b >= 0) return GetMouseButtonUp(b);
    return ValidKey(k) && S().keys[static_cast<size_t>(k)].up;
}

bool Input::anyKey() {
    // Mouse key codes are not stored among the keys, hence the second loop over the buttons.
    for (auto& k : S().keys)
        if (k.held) return true;
    for (auto& b : S().buttons)
        if (b.held) return true;
    return false;
}

bool Input::anyKeyDown() {
    for (auto& k : S().keys)
        if (k.down) return true;
    for (auto& b : S().buttons)
        if (b.down) return true;
    return false;
}

// While a replay plays, the platform's live input is dropped and the recorded input is fed in
// its place; while one records, everything fed is noted.
void Input::FeedPointer(float x, float y) {
    if (Replay::LiveInputBlocked()) return;
    Replay::Note(ReplayEventType::Pointer, 0, 0, x, y);
    S().pending.push_back({FeedKind::Pointer, x, y});
}
void Input::FeedPointerLeft() {
    if (Replay::LiveInputBlocked()) return;
    Replay::Note(ReplayEventType::PointerLeft);
    S().pending.push_back({FeedKind::PointerLeft});
}
void Input::FeedButton(int button, bool down) {
    // Checked before queueing, because BeginFrame indexes the arrays without a further test.
    if (Replay::LiveInputBlocked() || !ValidButton(button)) return;
    Replay::Note(ReplayEventType::Button, button, down ? 1 : 0);
    S().pending.push_back({FeedKind::Button, 0, 0, button, down});
}
void Input::FeedKey(KeyCode key, bool down) {
    // Redirected before noting, so a replay records a mouse key code as a Button event.
    if (int b = MouseButtonOf(key); b >= 0) return FeedButton(b, down);
    if (Replay::LiveInputBlocked() || !ValidKey(key)) return;
    Replay::Note(ReplayEventType::Key, static_cast<int>(key), down ? 1 : 0);
    S().pending.push_back({FeedKind::Key, 0, 0, static_cast<int>(key), down});
}
void Input::FeedScroll(float dx, float dy) {
    if (Replay::LiveInputBlocked()) return;
    Replay::Note(ReplayEventType::Scroll, 0, 0, dx, dy);
    S().pending.push_back({FeedKind::Scroll, dx, dy});
}
void Input::FeedTouchSupported(bool supported) {
    if (Replay::LiveInputBlocked()) return;
    Replay::Note(ReplayEventType::TouchSupported, 0, supported ? 1 : 0);
    S().touchSupported = supported;
}

void Input::BeginFrame() {
    InputState& s = S();
    // Edges and scroll last one frame, so they are cleared before the new feeds are applied; held
    // carries over.
    for (auto& b : s.buttons)
        b.Roll();
    for (auto& k : s.keys)
        k.Roll();
    s.scroll = {};
    // Position and presence are saved before the feeds change them; the delta below needs both.
    s.previous = s.position;
    s.wasPresent = s.present;
    std::vector<Feed> feeds;
    // The swap empties the queue, so each feed is applied once.
    feeds.swap(s.pending);
    for (const Feed& f : feeds) {
        switch (f.kind) {
        case FeedKind::Pointer:
            s.position = {f.x, f.y};
            s.present = true;
            break;
        case FeedKind::PointerLeft:
            // The position stays where the pointer was last seen.
            s.present = false;
            break;
        case FeedKind::Button:
            s.buttons[static_cast<size_t>(f.code)].Apply(f.down);
            break;
        case FeedKind::Key:
            s.keys[static_cast<size_t>(f.code)].Apply(f.down);
            break;
        case FeedKind::Scroll:
            // Several scrolls in one frame add up: 1 and 0.5 give 1.5.
            s.scroll += Vector2{f.x, f.y};
            break;
        }
    }
    // The first sighting of the pointer is a jump, not a movement.
    s.delta = s.wasPresent ? s.position - s.previous : Vector2{};
}

void Input::Reset() {
    // Also discards queued feeds and touch support. The hooks run afterwards and so find cleared
    // input.
    S() = InputState{};
    for (void (*reset)() : ResetHooks())
        reset();
}

void Input::AddResetHook(void (*reset)()) {
    // Null is ignored, but a function added twice runs twice.
    if (reset) ResetHooks().push_back(reset);
}

void Input::InstallFrameHooks() {
    // The start-up initialiser above already calls this, so a later call must not add a second
    // hook: another BeginFrame in the same frame would wipe the down and up edges.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Input first in its phase, so everything after reads this frame's state.
    Loop::AddHook(
        FramePhase::Events, [] { Input::BeginFrame(); }, -1000);
}

} // namespace Engine
