// The input layer: fed changes take effect at the next frame, "down" and "up" last one
// frame, the pointer reads as a touch while pressed, and key names round-trip.
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Engine;

namespace {

// Feeds button, pointer, key and scroll changes to the input layer and checks what its queries
// answer frame by frame. A fed change waits until the next Loop::Step, so the tests repeat feed,
// Frame(), then read. Input state is shared by the whole process, which is why it is reset after
// each test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { FreshEngine(1); }
    void TearDown() override { Input::Reset(); }
    static void Frame() { Loop::Step(1 / 60.f); }
};

struct ButtonState {
    bool down, held, up;
    // Lets one EXPECT_EQ compare all three flags, so a test states the full button state of a
    // frame and no flag goes unchecked.
    bool operator==(const ButtonState&) const = default;
};
ButtonState Button(int b) {
    return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)};
}

TEST_F(InputTest, ButtonsGoDownAndUpForExactlyOneFrame) {
    Input::FeedButton(1, true);
    EXPECT_EQ(Button(1), (ButtonState{false, false, false})); // not before the frame starts
    Frame();
    EXPECT_EQ(Button(1), (ButtonState{true, true, false}));
    // A mouse button also answers as a key code, with the same one-frame press.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    Frame();
    EXPECT_EQ(Button(1), (ButtonState{false, true, false}));
    Input::FeedButton(1, true); // a repeat while held is no new press
    Frame();
    EXPECT_EQ(Button(1), (ButtonState{false, true, false}));
    Input::FeedButton(1, false);
    Frame();
    EXPECT_EQ(Button(1), (ButtonState{false, false, true}));
    Frame();
    EXPECT_EQ(Button(1), (ButtonState{false, false, false}));
    // Button 0 was never fed, so the changes to button 1 must not show on it; nor on number 7,
    // which just reads as not pressed.
    EXPECT_EQ(Button(0), (ButtonState{false, false, false}));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, AClickInsideOneFrameIsSeenDownAndUp) {
    Input::FeedButton(0, true);
    Input::FeedButton(0, false);
    Frame();
    // Both edges show in the same frame while `held` is already false, so code that asks only for
    // the held state misses this click.
    EXPECT_EQ(Button(0), (ButtonState{true, false, true}));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch reports Began although the button is up again. It is gone in the next frame
    // without ever reporting Ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ThePrimaryButtonReadsAsOneTouchWithPhases) {
    Input::FeedPointer(100, 200);
    Frame();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mouseDelta(), Vector2{}); // first sighting is no movement
    EXPECT_EQ(Input::touchCount(), 0);
    Input::FeedButton(0, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedPointer(130, 160);
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The movement since the last frame: 130 - 100 and 160 - 200.
    EXPECT_EQ(t.deltaPosition, (Vector2{30, -40}));
    EXPECT_EQ(Input::mousePosition(), (Vector3{130, 160, 0}));
    Input::FeedButton(0, false);
    Frame();
    // The touch still counts in the frame of its release, so a reader can see Ended; it disappears
    // one frame later.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Leaving is a fed change too and shows after the next frame.
    Input::FeedPointerLeft();
    Frame();
    EXPECT_FALSE(Input::mousePresent());
}

TEST_F(InputTest, KeysAndAnyKey) {
    Input::FeedKey(KeyCode::L, true);
    Input::FeedKey(KeyCode::F5, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKey(KeyCode::F5));
    EXPECT_FALSE(Input::GetKey(KeyCode::K));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::FeedKey(KeyCode::L, false);
    Frame();
    // F5 is still held, but only a new press counts here. anyKey() below stays true because of it.
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::L));
    EXPECT_FALSE(Input::GetKey(KeyCode::L));
    Input::FeedKey(KeyCode::F5, false);
    Input::FeedKey(KeyCode::None, true); // not a key: ignored
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, ScrollLastsOneFrameAndAddsUp) {
    Input::FeedScroll(0, 1);
    Input::FeedScroll(0, 2);
    Frame();
    // Both feeds fell into one frame, so they are summed: 1 + 2 = 3.
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2{});
}

TEST_F(InputTest, KeyNamesAreUniqueAndRoundTrip) {
    std::set<std::string> names;
    for (KeyCode k : KeyboardKeyCodes()) {
        std::string_view n = KeyCodeName(k);
        ASSERT_FALSE(n.empty());
        // insert() reports false for a name already in the set, which catches two keys sharing one
        // name.
        EXPECT_TRUE(names.insert(std::string(n)).second) << n;
        EXPECT_EQ(KeyCodeFromName(n), k) << n;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(KeyCodeName(KeyCode::UpArrow), "UpArrow");
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    EXPECT_EQ(KeyCodeName(KeyCode::Tab), "Tab");
    EXPECT_EQ(KeyCodeName(KeyCode::Mouse0), "Mouse0");
    // An unknown name gives None rather than some real key.
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
    // Count is no key and gets an empty name, which the loop above rejects for keys in the list.
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "");
    // The keyboard list holds no mouse buttons.
    EXPECT_EQ(names.count("Mouse0"), 0u);
}

} // namespace
