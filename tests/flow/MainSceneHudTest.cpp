// The fight screen of the main scene as the content builds it: the HUD's own band, the shout's
// place, the development readout.
#include "flow/MainSceneFixture.h"

#include "arena/HudTemplates.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fight/HealthBarController.h"
#include "fight/ScrollingDamage.h"
#include "framework/ui/FpsCounter.h"
#include "screens/CoinWidget.h"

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

// Screen pixels from the top of an edge at screen height `y` (the canvas counts from the bottom).
float FromTop(float y) {
    return static_cast<float>(Engine::Screen::height()) - y;
}

TEST_F(MainSceneHudTest, TheHudHasABandOfItsOwnAndTheShoutCoversNoHead) {
    MainManager* main = BuildMainScene<RecordingManager>();
    Frames(3);
    Engine::GameObject* plateObject = Engine::GameObject::Find("HudPlate");
    ASSERT_NE(plateObject, nullptr);
    const auto plate = plateObject->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(FromTop(plate[1].y), 0.0f, 0.5f) << "from the screen's top";
    EXPECT_NEAR(plate[2].x - plate[0].x, static_cast<float>(Engine::Screen::width()), 0.5f) << "across it";
    const float bandBottom = ArenaContent::PlateBottom;
    // The coin counter and both bars (with their portraits and names) sit on the band.
    main->HealthBarController->ShowHealthBars(false);
    Frames(40);
    std::vector<Engine::RectTransform*> parts{
        main->HealthBarController->PlayerHealthBarRect.get(),
        main->HealthBarController->EnemyHealthBarRect.get(),
        static_cast<Engine::RectTransform*>(main->CoinWidget->transform())};
    for (Engine::RectTransform* part : parts) {
        for (const char* child : {"", "Badge", "Name"}) {
            Engine::Transform* t = *child ? part->Find(child) : part;
            if (!t) continue;
            const auto c = static_cast<Engine::RectTransform*>(t)->GetWorldCorners();
            EXPECT_LE(FromTop(c[0].y), bandBottom) << part->gameObject()->name() << " " << child;
            EXPECT_GE(FromTop(c[1].y), 0.0f) << part->gameObject()->name() << " " << child;
        }
    }
    // Damage numbers keep under the band.
    Belmaro::ScrollingDamage* number = ArenaContent::BuildScrollingDamage();
    EXPECT_GE(number->KeepBelowTop, bandBottom);
    Engine::Object::DestroyImmediate(number->gameObject());
    // The shout at its largest stays below both heads in the fight view.
    Engine::Camera* camera = main->MainCamera.get();
    const float playerHead =
        camera->WorldToScreenPoint(MainContent::PlayerSpot + Engine::Vector3{0, 2.0f, 0}).y;
    const float enemyHead =
        camera->WorldToScreenPoint(MainContent::EnemySpot + Engine::Vector3{0, 2.0f, 0}).y;
    EXPECT_GE(FromTop(playerHead), bandBottom) << "the heads stand below the band";
    EXPECT_GE(FromTop(enemyHead), bandBottom);
    // The label rests at scale 0 until it shouts: measure it at full size, grown to 1.2.
    main->FxShoutText->transform()->SetLocalScale(Engine::Vector3::one() * 1.2f);
    Engine::Transform* burst = main->FxShoutText->transform()->Find("Burst");
    ASSERT_NE(burst, nullptr);
    const auto b = static_cast<Engine::RectTransform*>(burst)->GetWorldCorners();
    EXPECT_GT(b[1].y - b[0].y, 100.0f) << "a shout big enough to read";
    EXPECT_LT(b[1].y, std::min(playerHead, enemyHead)) << "below both heads";
    EXPECT_GT(b[0].y, 0.0f);
}

} // namespace
} // namespace FlowTesting
