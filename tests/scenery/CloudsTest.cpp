/*
 * Checks how a cloud layer launches, moves, halts and retires its clouds. MakeLayer builds a layer
 * with bare objects for clouds, the tests step time, and Flying reports which clouds are active.
 * With the default range of 60 units and a crossing time of 6 s, a cloud covers 10 units a second,
 * and the expected times and places follow from that.
 */
#include "ArenaFixture.h"

namespace ArenaTesting {

namespace {

struct CloudsTest : ArenaTest {
    Clouds* MakeLayer(int count, Engine::Vector2 range = {-30, 30}, float speed = 6.0f) {
        GameObject* go = GameObject::Create("Clouds");
        // Kept inactive until range, speed and clouds are set, so that the layer wakes with its
        // final settings.
        go->SetActive(false);
        layer = go->AddComponent<Clouds>();
        layer->rangeX = range;
        layer->speed = speed;
        for (int i = 0; i < count; ++i) {
            GameObject* cloud = GameObject::Create("Cloud " + std::to_string(i), go->transform());
            cloud->transform()->SetPosition({0, 10, 50});
            layer->clouds.emplace_back(cloud);
        }
        go->SetActive(true);
        return layer;
    }
    std::vector<GameObject*> Flying() const {
        std::vector<GameObject*> out;
        for (const CloudObject& c : layer->actualClouds)
            if (c.Cloud->activeSelf()) out.push_back(c.Cloud.get());
        return out;
    }
    Clouds* layer = nullptr;
};

TEST_F(CloudsTest, TheFirstCloudStartsMidSkyAndTakesOnlyWhatIsLeftOfTheWay) {
    MakeLayer(3);
    Engine::Loop::StepFrames(2);
    std::vector<GameObject*> flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    // The tolerance allows for the two frames already flown: 0.5 units is 0.05 s of flight.
    EXPECT_NEAR(flying[0]->transform()->position().x, 0.0f, 0.5f);
    // Half the way in half the time: at 3 s of a 6 s crossing it is at the exit.
    Seconds(2.9f);
    EXPECT_NEAR(flying[0]->transform()->position().x, 30.0f, 1.2f);
    // Passes the 3 s mark, where the cloud is switched off and put back at the left end.
    Seconds(0.2f);
    EXPECT_FALSE(flying[0]->activeSelf());
    EXPECT_FLOAT_EQ(flying[0]->transform()->position().x, -30.0f);
}

TEST_F(CloudsTest, TheCrossingTimeBehindACloudFollowsItsPlace) {
    // A crossing time of 60 s over 60 units makes seconds equal units, so the expected value is x
    // + 30: at x 15 it is 45.
    MakeLayer(1, {-30, 30}, 60);
    struct Case {
        float x, behind;
    };
    for (const Case& c : {Case{-30, 0}, Case{0, 30}, Case{15, 45}, Case{30, 60}}) {
        GameObject* cloud = layer->clouds[0].get();
        cloud->transform()->SetPosition({c.x, 0, 0});
        EXPECT_FLOAT_EQ(layer->CalculateDistance(cloud), c.behind) << "at x " << c.x;
    }
}

TEST_F(CloudsTest, HaltsComeAtMostOnceInTwoThirdsOfASecondAndTheCloudsGoOnHalfASecondLater) {
    MakeLayer(2);
    Engine::Loop::StepFrames(2);
    GameObject* cloud = Flying().at(0);
    layer->HaltClouds();
    const float x = cloud->transform()->position().x;
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(cloud->transform()->position().x, x);
    layer->HaltClouds(); // 0.3 s later: ignored, the restart stays at 0.5 s after the first
    // Now 0.55 s after the first halt. Had the second call counted, the clouds would stand still
    // until 0.8 s and the check below would fail.
    Seconds(0.25f);
    EXPECT_GT(cloud->transform()->position().x, x);
}

TEST_F(CloudsTest, ABlockedLayerLetsItsCloudsFinishButStartsNoNewOnes) {
    MakeLayer(3);
    Engine::Loop::StepFrames(2);
    GameObject* first = Flying().at(0);
    layer->BlockClouds = true;
    // The first cloud is done after 3 s, and a second would have been due at 1.5 s, so an empty
    // sky shows that the block held.
    Seconds(3.5f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(Flying().empty());
    Seconds(5.0f);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(CloudsTest, CloudsFollowOneAnotherAtHalfTheirCrossingTime) {
    MakeLayer(3);
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(Flying().size(), 1u);
    // Also short of the 3 s at which the first cloud retires, so both are counted.
    Seconds(1.6f); // the first cloud needs 3 s, the next starts after half of that
    EXPECT_EQ(Flying().size(), 2u);
}

} // namespace

} // namespace ArenaTesting
