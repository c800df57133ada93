#pragma once
// One pointer (the mouse, or the first finger: they are the same pointer) and the keyboard.
// The platform back end feeds raw changes at any time through the Feed* calls; they take
// effect together at the start of the next frame (FramePhase::Events), so "down this
// frame" and "up this frame" hold for exactly one frame. Tests feed it directly.
// Positions are in screen pixels, origin bottom-left, y up.
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The pointer seen as a touch: present while the primary button is held and in the
// frame it is released.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition; // since the previous frame
    float deltaTime = 0;   // unscaled seconds since the previous frame
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Pointer.
    static Vector3 mousePosition(); // z is 0
    static Vector2 mouseDelta();    // movement since the previous frame
    static Vector2 mouseScrollDelta();
    static bool mousePresent(); // false until the pointer was first seen, or after it left the window
    static bool GetMouseButton(int button);     // 0 primary, 1 secondary, 2 middle
    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButtonUp(int button);   // went up this frame
    static int touchCount();                    // 0 or 1
    static Touch GetTouch(int index);           // index 0 only; a default Touch otherwise
    static bool touchSupported();

    // Keyboard (the mouse buttons answer as Mouse0..Mouse2 too).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();     // a key or mouse button is held
    static bool anyKeyDown(); // a key or mouse button went down this frame

    // Feed from the platform back end; applied at the next BeginFrame.
    static void FeedPointer(float x, float y);
    static void FeedPointerLeft(); // the pointer left the window
    static void FeedButton(int button, bool down);
    static void FeedKey(KeyCode key, bool down);
    static void FeedScroll(float dx, float dy);
    static void FeedTouchSupported(bool supported);

    // Applies the fed changes and rolls the per-frame flags. Runs first in FramePhase::Events;
    // call it directly only when driving input without the main loop.
    static void BeginFrame();

    // Clears input and pointer dispatch state (tests).
    static void Reset();
    // The layers that dispatch the pointer (the UI event system, world picking) keep state of
    // their own; they register how to clear it, and Reset clears it too.
    static void AddResetHook(void (*reset)());
    // Adds the input pass to the frame (idempotent; done at start-up). The UI and the picking
    // add their own passes after it, in FramePhase::Picking.
    static void InstallFrameHooks();
};

} // namespace Engine
