// The showcase scene: it builds, and a few seconds of its demonstration run without an error
// line while every part of it does its job (particles fly, the ragdoll falls, the dialogs open
// and forward, the list glides, the tone plays through the moving low-pass), it draws, and its
// ad button and tone toggle work under the pointer.
#include "Content.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"
#include "platform/FreshEngine.h"
#include "platform/RenderProbe.h"
#include "sdk/AdPanel.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Content::RegisterAll();
        OrvexSdk::Sdk::ResetForTests();
        Keel::UI::Dialog::ActiveDialogs().clear();
        RenderProbe::UseProjectContent();
        AudioDevice::OpenNull();
    }
    void TearDown() override {
        World::Reset();
        AudioDevice::MixNull(256); // lets the mixer see the stops before the device closes
        Tweening::Tweens::Clear();
        Keel::UI::Dialog::ActiveDialogs().clear();
        AudioDevice::Close();
        AudioMixer::Reset();
        Input::Reset();
        OrvexSdk::Sdk::ResetForTests();
    }
    static std::vector<std::string> OpenDialogNames() {
        std::vector<std::string> names;
        for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs())
            names.push_back(d->gameObject()->name());
        return names;
    }
    static GameObject* Find(const std::string& name) {
        for (GameObject* go : World::Get().AllGameObjects())
            if (go->name() == name && !go->IsDestroyRequested()) return go;
        return nullptr;
    }
    static bool Active(const std::string& name) {
        GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
};

TEST_F(ShowcaseTest, TheDemonstrationRunsWithoutAnErrorAndEveryPartMoves) {
    ASSERT_TRUE(Scenes::Exists("showcase"));
    LogCapture capture;
    Scenes::LoadScene("showcase");
    ASSERT_NE(OrvexSdk::AdPanel::Instance(), nullptr);

    Loop::Step(1 / 60.f);
    GameObject* torsoAtStart = Find("Torso");
    ASSERT_NE(torsoAtStart, nullptr);
    const float spawnY = torsoAtStart->transform()->position().y;
    float cutoffAtStart = 0;
    ASSERT_TRUE(AudioMixer::GetFloat("showcaseCutoff", cutoffAtStart));

    // 1.5 s in (the screenshot's frame): A is open and settled, the list has glided.
    Loop::StepFrames(89);
    EXPECT_EQ(OpenDialogNames(), std::vector<std::string>{"A"});
    EXPECT_TRUE(Active("A"));
    EXPECT_FALSE(Active("B"));
    auto* scroll = World::Get().FindObjectOfType<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
    auto* fountain = Find("Fountain")->GetComponent<ParticleSystem>();
    EXPECT_GT(fountain->particleCount(), 30);
    // The ragdoll was knocked over and came down onto the floor.
    GameObject* torso = Find("Torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_LT(torso->transform()->position().y, spawnY - 0.8f);
    EXPECT_GT(torso->transform()->position().y, -2.45f); // the floor's top
    float cutoff = 0;
    AudioMixer::GetFloat("showcaseCutoff", cutoff);
    EXPECT_GT(cutoff, cutoffAtStart * 2);
    EXPECT_GT(AudioDevice::VoicesInUse(), 0);

    // It draws (this is the frame of the screenshot): the button and the toggle where the
    // widgets card puts them, over the world's cards.
    Framebuffer frame = RenderProbe::Draw();
    ASSERT_EQ(frame.width(), 1080);
    EXPECT_TRUE(RenderProbe::Is(frame, 120, 1392, {255, 138, 61}, 10)) << "the Open dialog button";
    EXPECT_TRUE(RenderProbe::Is(frame, 330, 1540, {76, 208, 125}, 10)) << "the toggle, on";

    // A hands over to B, which later closes and brings A back, which then closes.
    Loop::StepSeconds(2.0f);
    EXPECT_EQ(OpenDialogNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(Active("A"));
    EXPECT_TRUE(Active("B"));
    Loop::StepSeconds(2.5f);
    EXPECT_TRUE(Active("A"));
    EXPECT_FALSE(Active("B"));
    Loop::StepSeconds(2.5f);
    EXPECT_TRUE(OpenDialogNames().empty());
    EXPECT_FALSE(Active("A"));

    // The ad button shows the simulated ad full screen over everything, until its result.
    ASSERT_TRUE(OrvexSdk::Sdk::Initialize({"test-app-key"}));
    OrvexSdk::Ads::SetDelay(1.0f);
    Input::FeedPointer(276, 1920 - 1680);
    Input::FeedButton(0, true);
    Loop::Step(1 / 60.f);
    Input::FeedButton(0, false);
    Loop::Step(1 / 60.f);
    OrvexSdk::AdPanel* panel = OrvexSdk::AdPanel::Instance();
    ASSERT_TRUE(panel->IsShown());
    frame = RenderProbe::Draw();
    // The button shows only faintly through the overlay's 94 %.
    EXPECT_TRUE(RenderProbe::Is(frame, 120, 1392, {22, 16, 18}, 4)) << "the overlay covers the button";
    Loop::StepSeconds(1.0f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_NE(Find("AdStatus")->GetComponent<Text>()->text.find("Rewarded"), std::string::npos);

    // The tone reaches the output; the toggle mutes it.
    auto loudness = [] {
        AudioDevice::SetCapture(true);
        Loop::StepFrames(6);
        std::vector<float> out = AudioDevice::TakeCapture();
        AudioDevice::SetCapture(false);
        double sum = 0;
        for (float v : out)
            sum += v * v;
        return out.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(out.size()));
    };
    EXPECT_GT(loudness(), 0.01);
    Input::FeedPointer(386, 1920 - 1545);
    Input::FeedButton(0, true);
    Loop::Step(1 / 60.f);
    Input::FeedButton(0, false);
    Loop::StepSeconds(0.4f); // the knob slides over, then the state changes
    EXPECT_LT(loudness(), 1e-4);

    EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{});
}

} // namespace
