// The dialogs' stock "Show" and "Close" clips: the pop and fade they play on a real dialog,
// and "Close" being "Show" backwards.
#include "ui/DialogClips.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/Dialog.h"
#include "platform/FreshEngine.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Finds the first curve that matches both the property and the custom name; built-in properties
// pass an empty one. The recorded failure is needed besides the -1, since -1 alone would slip
// through the upper-limit check on the scale.
float CurveAt(const AnimationClip& clip, AnimProperty p, const std::string& custom, float t) {
    for (const CurveBinding& c : clip.curves())
        if (c.property == p && c.custom == custom) return c.curve.Evaluate(t);
    ADD_FAILURE() << "no curve";
    return -1;
}

TEST(DialogClipsTest, ShowPopsInWhileFadingAndCloseIsShowBackwards) {
    // The alpha curve reaches the group through this name, so without a registered setter the fade
    // would have nothing to act on.
    ASSERT_NE(AnimationBindings::FindSetter("CanvasGroup.alpha"), nullptr);
    const float L = 0.4f;
    ClipPtr show = UIContent::DialogShowClip(L), close = UIContent::DialogCloseClip(L);
    EXPECT_EQ(show->name, "Show");
    EXPECT_EQ(close->name, "Close");
    EXPECT_FLOAT_EQ(show->length, L);
    struct Key {
        float t, scale, alpha;
    };
    // With L = 0.4 the keys lie at 0, 0.24 and 0.4 s: scale goes 0.8, 1.05, 1, while alpha is
    // already full at the middle key.
    for (const Key& k : {Key{0, 0.8f, 0}, Key{0.6f * L, 1.05f, 1}, Key{L, 1, 1}}) {
        for (auto axis : {AnimProperty::ScaleX, AnimProperty::ScaleY, AnimProperty::ScaleZ})
            EXPECT_NEAR(CurveAt(*show, axis, "", k.t), k.scale, 1e-5f) << k.t;
        EXPECT_NEAR(CurveAt(*show, AnimProperty::Custom, "CanvasGroup.alpha", k.t), k.alpha, 1e-5f) << k.t;
    }
    // The peak is the 1.05 key: nowhere does the pop go further.
    for (float t = 0; t <= L; t += L / 40) {
        EXPECT_LE(CurveAt(*show, AnimProperty::ScaleX, "", t), 1.05f + 1e-5f) << t;
        for (auto axis : {AnimProperty::ScaleX, AnimProperty::Custom}) {
            const std::string custom = axis == AnimProperty::Custom ? "CanvasGroup.alpha" : "";
            // Time runs from the other end: Close at 0.16 s must equal Show at 0.24 s, the 1.05
            // peak.
            EXPECT_NEAR(CurveAt(*close, axis, custom, t), CurveAt(*show, axis, custom, L - t), 1e-5f) << t;
        }
    }
}

class DialogClipsOnADialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Keel::UI::Dialog::ActiveDialogs().clear();
        Scenes::CreateScene("clips");
    }
    void TearDown() override {
        World::Reset();
        Keel::UI::Dialog::ActiveDialogs().clear();
    }
};

TEST_F(DialogClipsOnADialogTest, TheClipsScaleAndFadeTheDialogAsItOpensAndCloses) {
    auto* go = GameObject::Create("dialog");
    // Stays inactive while it is put together, so nothing runs before the player and its clips are
    // in place.
    go->SetActive(false);
    auto* player = go->AddComponent<Animation>();
    player->playAutomatically = false;
    UIContent::AddDialogClips(player);
    auto* dialog = go->AddComponent<Keel::UI::Dialog>();
    dialog->Animations.Reset(player);
    // The test never adds a CanvasGroup itself; the set-up calls above must have brought one for
    // the fade to work on.
    auto* group = go->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);

    bool opened = false;
    dialog->Open(
        "Show", [&] { opened = true; }, nullptr);
    Loop::Step(1 / 60.f);
    EXPECT_LT(go->transform()->localScale().x, 0.85f);
    EXPECT_LT(group->alpha, 0.2f);
    EXPECT_FALSE(dialog->Interactive());
    float peak = 0;
    // Stops after 30 frames, half a second, so a dialog that never opens fails the check below
    // instead of looping forever.
    for (int i = 0; i < 30 && !opened; ++i) {
        Loop::Step(1 / 60.f);
        peak = std::max(peak, go->transform()->localScale().x);
    }
    EXPECT_TRUE(opened);
    // Scale is sampled once a frame and may miss the exact moment of the peak, hence the wider
    // tolerance.
    EXPECT_NEAR(peak, 1.05f, 0.01f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(dialog->Interactive());

    bool closed = false;
    dialog->Close(3, "Close", [&] { closed = true; });
    // Three quarters into Close matches Show at one quarter, before its alpha reaches 1, so the
    // dialog is partly faded but still active. The next step runs well past the end.
    Loop::StepSeconds(UIContent::DialogCloseLength * 0.75f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_TRUE(go->activeSelf());
    Loop::StepSeconds(UIContent::DialogCloseLength);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(go->activeSelf());
    // The closed dialog keeps the last pose of the clip, which is the first key of Show: alpha 0
    // and scale 0.8.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.8f);
}

} // namespace
