// The intro scene's hand-over to the main scene, its loading bar, and the screen cover.
#include "flow/LevelFlowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/IntroManager.h"
#include "flow/LoadingProgressBar.h"
#include "flow/Transition.h"
#include "screens/ProgressBar2.h"

namespace FlowTesting {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// An intro whose main scene takes `LoadSeconds` of game time to load, and that counts hand-overs.
// What an intro saw, kept outside it: the intro scene goes once it has handed over.
struct IntroRecord {
    int HandOvers = 0;
    float HandedOverAt = -1;
    float BarAtHandOver = -1;
    float BarFullAt = -1;
};

class TimedIntro : public IntroManager {
public:
    float LoadSeconds = 0.5f;
    IntroRecord* Record = nullptr;

    void FirstUpdate() override {
        IntroManager::FirstUpdate();
        if (Record->BarFullAt < 0 && Bar && Bar->Progress() >= 1.0f) Record->BarFullAt = Engine::Time::time;
    }
    void OnDoneLoading() override {
        ++Record->HandOvers;
        Record->HandedOverAt = Engine::Time::time;
        Record->BarAtHandOver = Bar ? Bar->Progress() : -1;
        IntroManager::OnDoneLoading();
    }

protected:
    Engine::Coroutine LoadSceneAsync() override {
        co_await Engine::WaitForSeconds(LoadSeconds);
        ActualLoadingDone = true;
    }
};

class IntroTest : public FlowTest {
protected:
    TimedIntro* BuildIntro(float loadSeconds) {
        TimedIntro* made = nullptr;
        Engine::Scenes::BuildScene(
            "IntroTest",
            [&](Engine::Scene&) {
                made = Engine::GameObject::Create("IntroManager")->AddComponent<TimedIntro>();
                made->LoadSeconds = loadSeconds;
                made->Record = &record;
                auto* barObject = Engine::GameObject::CreateWith<Engine::RectTransform>("Bar");
                made->Bar.Reset(barObject->AddComponent<ProgressBar2>());
                Engine::GameObject::Create("Ignition")
                    ->AddComponent<Keel::Ignition>()
                    ->ManagerOverride.Reset(made);
            },
            Engine::LoadSceneMode::Single);
        return made;
    }
    void TearDown() override {
        IntroManager::Inst.Reset();
        FlowTest::TearDown();
    }
    IntroRecord record;
};

struct LoadCase {
    float load;
    float handOver; // seconds after the start
};

class IntroHandOverTest : public IntroTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(IntroHandOverTest, TheBarFillsForThreeSecondsAndHandsOverWhenBothAreDone) {
    const LoadCase& c = GetParam();
    BuildIntro(c.load);
    const float start = Engine::Time::time;
    ASSERT_TRUE(FramesUntil([&] { return record.HandOvers > 0; }, 1200));
    Frames(10);
    EXPECT_EQ(record.HandOvers, 1);
    // (The load reports done from the coroutine pass, a frame or two after its time.)
    EXPECT_NEAR(record.HandedOverAt - start, c.handOver, 4 * Frame);
    EXPECT_FLOAT_EQ(record.BarAtHandOver, 1.0f);
    // The bar was full at three seconds, however long the load took.
    EXPECT_NEAR(record.BarFullAt - start, 3.0f, 2 * Frame);
}

INSTANTIATE_TEST_SUITE_P(Loads, IntroHandOverTest,
                         ::testing::Values(LoadCase{0.5f, 3.0f}, LoadCase{5.0f, 5.0f}, LoadCase{3.0f, 3.0f}));

TEST_F(IntroTest, TheHandOverRunsOnceAndTheIntroSceneGoes) {
    // Without a fade-out clip the scene is unloaded at once; with one it waits for the clip.
    Engine::Ref<TimedIntro> intro(BuildIntro(0.1f));
    Engine::Scenes::CreateScene("Main");
    ASSERT_TRUE(FramesUntil([&] { return record.HandOvers > 0; }, 600));
    Frames(3);
    EXPECT_FALSE(intro); // unloaded with its scene
    EXPECT_EQ(Engine::Scenes::GetActiveScene()->name(), "Main");
    EXPECT_EQ(Engine::Scenes::GetSceneByName("IntroTest"), nullptr);
}

TEST_F(IntroTest, OnDoneLoadingRunsOnceWhileTheUpdateGoesOn) {
    // The clip holds the intro scene on screen; the per-frame update keeps running meanwhile.
    TimedIntro* intro = BuildIntro(0.2f);
    auto* player = intro->gameObject()->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = IntroManager::FadeOutClipName;
    clip->length = 1.0f;
    clip->Curve("", Engine::AnimProperty::ScaleX, Engine::AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}}));
    player->AddClip(clip, IntroManager::FadeOutClipName);
    auto* anim = intro->gameObject()->AddComponent<Keel::AnimationController>();
    anim->ClipPlayer.Reset(player);
    intro->Anim.Reset(anim);
    Engine::Ref<TimedIntro> ref(intro);
    ASSERT_TRUE(FramesUntil([&] { return record.HandOvers > 0; }, 600));
    Frames(30);
    ASSERT_TRUE(ref); // still fading out
    EXPECT_EQ(record.HandOvers, 1);
    EXPECT_TRUE(ref->TransitionActivated);
}

TEST_F(IntroTest, TheMainSceneStartsItselfOnlyWithoutAnIntro) {
    // With the intro manager alive the main scene waits for the hand-over.
    BuildIntro(100.0f);
    MainManager* waiting = nullptr;
    Engine::Scenes::BuildScene(
        "Main",
        [&](Engine::Scene&) {
            waiting = static_cast<MainManager*>(MainContent::BuildMainScene(
                [](Engine::GameObject* root) { return root->AddComponent<MainManager>(); }, {}));
        },
        Engine::LoadSceneMode::Additive);
    Frames(120);
    EXPECT_FALSE(waiting->DialogIntro->gameObject()->activeSelf());
    waiting->Run();
    EXPECT_TRUE(FramesUntil([&] { return waiting->DialogIntro->gameObject()->activeSelf(); }, 120));
}

// ---- Loading bar -----------------------------------------------------------------------------------

TEST_F(FlowTest, TheLoadingBarGrowsFromItsMinimumToItsBuiltWidthAndKeepsItsHeight) {
    LoadingProgressBar* bar = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::Scenes::BuildScene(
        "Bar",
        [&](Engine::Scene&) {
            auto* go = Engine::GameObject::CreateWith<Engine::RectTransform>("Fill");
            rect = static_cast<Engine::RectTransform*>(go->transform());
            rect->SetSizeDelta({400, 40});
            bar = go->AddComponent<LoadingProgressBar>();
            bar->Bar.Reset(rect);
        },
        Engine::LoadSceneMode::Single);
    EXPECT_FLOAT_EQ(bar->BarSizeMax(), 400);
    for (auto [p, width] :
         std::vector<std::pair<float, float>>{{0, 30}, {0.5f, 215}, {1, 400}, {-1, 30}, {2, 400}}) {
        bar->SetProgress(p);
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, width) << p;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, 40);
    }
}

// ---- Screen cover ----------------------------------------------------------------------------------

class TransitionTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Engine::Scenes::BuildScene(
            "Cover",
            [&](Engine::Scene&) {
                auto* go = Engine::GameObject::CreateWith<Engine::RectTransform>("Cover");
                cover = go->AddComponent<Transition>();
                auto* overlay =
                    Engine::GameObject::CreateWith<Engine::RectTransform>("Overlay", go->transform());
                cover->OverlayRect.Reset(static_cast<Engine::RectTransform*>(overlay->transform()));
                cover->Overlay.Reset(overlay->AddComponent<Engine::Image>());
                cover->ExtraOverlay.Reset(
                    Engine::GameObject::CreateWith<Engine::RectTransform>("Extra", go->transform())
                        ->AddComponent<Engine::Image>());
                cover->OverlayRect->SetAnchoredPosition(Transition::ReadyPosition);
                cover->Duration = 0.5f;
                cover->Colors = {Engine::Color::Hex("#FF0000"), Engine::Color::Hex("#00FF00")};
            },
            Engine::LoadSceneMode::Single);
    }
    Transition* cover = nullptr;
};

TEST_F(TransitionTest, AHideWithoutAShowSlidesAwayAndWaitsAboveTheScreen) {
    std::vector<float> ys;
    bool done = false;
    cover->Hide([&] { done = true; });
    for (int i = 0; i < 40 && !done; ++i) {
        Frames(1);
        ys.push_back(cover->OverlayRect->anchoredPosition().y);
    }
    ASSERT_TRUE(done);
    // It slid all the way down (ending at -2805) before it was put back above the screen.
    // Down all the way: every frame lower, the last on the way to -2805 (the arrival frame puts
    // it back above the screen at once).
    ASSERT_GE(ys.size(), 3u);
    for (size_t i = 1; i + 1 < ys.size(); ++i)
        EXPECT_LT(ys[i], ys[i - 1]);
    EXPECT_LT(ys[ys.size() - 2], -2400.0f);
    EXPECT_GT(ys[ys.size() - 2], Transition::GoneY);
    EXPECT_EQ(cover->OverlayRect->anchoredPosition(), Transition::ReadyPosition);
    EXPECT_FALSE(cover->gameObject()->activeSelf());
}

TEST_F(TransitionTest, ShowCoversTheScreenThenHideUncoversItAndBothCallBack) {
    std::vector<std::string> order;
    cover->Show([&] { order.push_back("covered"); });
    EXPECT_TRUE(cover->gameObject()->activeSelf());
    GameSeconds(0.55f);
    EXPECT_EQ(order, std::vector<std::string>{"covered"});
    EXPECT_FLOAT_EQ(cover->OverlayRect->anchoredPosition().y, Transition::CoveredY);
    cover->Hide([&] { order.push_back("uncovered"); });
    // A second caller of the same slide hears of it too.
    cover->Hide([&] { order.push_back("uncovered again"); });
    GameSeconds(0.55f);
    EXPECT_EQ(order, (std::vector<std::string>{"covered", "uncovered", "uncovered again"}));
    EXPECT_FALSE(cover->gameObject()->activeSelf());
}

TEST_F(TransitionTest, ACallerThatCoversAgainAtOnceIsNotUndoneByTheHide) {
    bool coveredAgain = false;
    cover->Show(nullptr);
    GameSeconds(0.55f);
    cover->Hide([&] { cover->Show([&] { coveredAgain = true; }); });
    GameSeconds(1.2f);
    EXPECT_TRUE(coveredAgain);
    EXPECT_TRUE(cover->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cover->OverlayRect->anchoredPosition().y, Transition::CoveredY);
}

TEST_F(TransitionTest, AColourPerEnvironmentAndAnErrorForAMissingOne) {
    cover->ChangeColorByID(1);
    EXPECT_EQ(cover->Overlay->color, Engine::Color::Hex("#00FF00"));
    EXPECT_EQ(cover->ExtraOverlay->color, Engine::Color::Hex("#00FF00"));
    cover->ChangeColorByID(2); // two colours: index 2 is missing
    EXPECT_EQ(capture->Errors(), std::vector<std::string>{"Transition is missing environment colors! [2]"});
    EXPECT_EQ(cover->Overlay->color, Engine::Color::Hex("#00FF00"));
}

} // namespace
} // namespace FlowTesting
