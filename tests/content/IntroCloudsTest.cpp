// The loading screen's sky: its clouds drift from their start markers toward their end markers,
// each at its own pace, behind the title.
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/ui/Dialog.h"
#include "game/FreshGame.h"
#include "platform/RenderProbe.h"
#include "platform/TempFolder.h"
#include "scenery/CloudAnimation.h"
#include "sdk/Sdk.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

TEST(IntroCloudsTest, TheLoadingScreensCloudsDriftTowardTheirEndMarkers) {
    // Declared first so the folder outlives everything that may write to it; the path is reset
    // before the folder goes.
    TempFolder saves;
    FreshGame(5);
    Application::SetPersistentDataPath(saves.path());
    OrvexSdk::Sdk::ResetForTests();
    Keel::UI::Dialog::ActiveDialogs().clear();
    RenderProbe::UseProjectContent();
    AudioDevice::OpenNull();
    ASSERT_TRUE(Scenes::Exists("Intro"));
    Scenes::LoadScene("Intro");
    Loop::StepFrames(2);
    auto* holder = World::Get().FindObjectOfType<Belmaro::CloudHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->clouds.size(), 3u);
    std::vector<float> before;
    for (const auto& cloud : holder->clouds) {
        ASSERT_TRUE(cloud);
        before.push_back(cloud->transform()->localPosition().x);
    }
    // Long enough for a visible drift. A cloud that returned to its start marker in this time
    // would fail the check that it moved right.
    Loop::StepSeconds(1.5f);
    for (size_t i = 0; i < holder->clouds.size(); ++i) {
        const float x = holder->clouds[i]->transform()->localPosition().x;
        EXPECT_GT(x, before[i]) << "cloud " << i << " moves right";
        // The three lists run in parallel: cloud i travels from cloudPos[i] to cloudEndPos[i].
        // Half a unit of slack is allowed beyond either marker.
        EXPECT_LE(x, holder->cloudEndPos[i]->localPosition().x + 0.5f) << "cloud " << i;
        EXPECT_GE(x, holder->cloudPos[i]->localPosition().x - 0.5f) << "cloud " << i;
    }
    // There is no fixture here, so the test cleans up itself: the world first, then one mix so the
    // mixer notices the stopped sounds before the device closes.
    World::Reset();
    AudioDevice::MixNull(256);
    Tweening::Tweens::Clear();
    Keel::UI::Dialog::ActiveDialogs().clear();
    AudioDevice::Close();
    OrvexSdk::Sdk::ResetForTests();
    Application::SetPersistentDataPath({});
}

} // namespace
