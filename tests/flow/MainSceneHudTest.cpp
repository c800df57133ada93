// The fight screen of the main scene as the content builds it: the development readout.
#include "flow/MainSceneFixture.h"

#include "engine/Text.h"
#include "framework/ui/FpsCounter.h"

namespace FlowTesting {
namespace {

class MainSceneHudTest : public FlowTest {
protected:
    void TearDown() override {
        Engine::Application::SetDevelopmentBuild(false);
        FlowTest::TearDown();
    }
};

TEST_F(MainSceneHudTest, ADevelopmentBuildShowsTheFrameRateAndAReleaseBuildDoesNot) {
    for (bool dev : {true, false}) {
        Engine::Application::SetDevelopmentBuild(dev);
        BuildMainScene<RecordingManager>();
        Frames(40); // more than the half second of one reading at 1/60 s a frame
        auto* counter = Engine::World::Get().FindObjectOfType<Keel::FpsCounter>(true);
        ASSERT_NE(counter, nullptr) << dev;
        EXPECT_EQ(counter->gameObject()->activeInHierarchy(), dev);
        if (dev) {
            ASSERT_TRUE(counter->ReadoutText);
            EXPECT_EQ(counter->ReadoutText->text, "60.0");
        }
        Engine::World::Reset();
    }
}

} // namespace
} // namespace FlowTesting
