// The sliding bar with its counting number: clamped progress, change reports, the slide, the
// count with its suffix, and the full reset.
#include "fight/HudFixture.h"

#include "engine/ui/Image.h"
#include "screens/ProgressBar2.h"

namespace {

using namespace HudTesting;
using Belmaro::ProgressBar2;

// Each test drives one freshly built bar whose fill travels from x -400 (empty) to 0 (full), while
// its label shows the progress times 200 plus " HP". SetProgress only starts the slide and the
// count, so simulated time has to pass before position or text is read; FullReset takes effect at
// once.
class ProgressBar2Test : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Engine::RectTransform* root = ArenaContent::BuildLayer(ui, "Bar");
        Engine::GameObject* fill = Engine::GameObject::CreateWith<Engine::RectTransform>("Fill", root);
        Engine::GameObject* label = Engine::GameObject::CreateWith<Engine::RectTransform>("Label", root);
        bar = root->gameObject()->AddComponent<ProgressBar2>();
        bar->MovableBar.Reset(fill->AddComponent<Engine::Image>());
        bar->ProgressBarText.Reset(label->AddComponent<Engine::Text>());
        bar->EmptyBarLocation = -400;
        bar->FullBarLocation = 0;
        bar->ProgressBarMultiplier = 200;
        bar->ProgressBarSuffix = " HP";
        static_cast<Engine::RectTransform*>(fill->transform())->SetAnchoredPosition({-400, 0}); // empty
        bar->OnProgressChange.Subscribe([this](float v) { changes.push_back(v); });
    }
    float X() const { return bar->MovableBar->rectTransform()->anchoredPosition().x; }
    ProgressBar2* bar = nullptr;
    std::vector<float> changes;
};

TEST_F(ProgressBar2Test, ProgressIsClampedAndOnlyChangesAreReported) {
    // 1.5 clamps to 1 and is reported, so the 1.0 after it is no change; -0.5 clamps to 0 in the
    // same way, and the second 0.25 stays silent.
    for (float v : {1.5f, 1.0f, -0.5f, 0.0f, 0.25f, 0.25f})
        bar->SetProgress(v);
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.0f, 0.25f}));
    EXPECT_FLOAT_EQ(bar->Progress(), 0.25f);
}

TEST_F(ProgressBar2Test, BarSlidesAndTheNumberCounts) {
    bar->SetProgress(0.5f);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(X(), -200.0f);
    Seconds(0.2f);
    EXPECT_EQ(bar->ProgressBarText->text, "100 HP");
}

TEST_F(ProgressBar2Test, SettingTheSameValueDoesNotRestartTheSlide) {
    bar->SetProgress(1.0f);
    // This has to end inside the slide: with the bar already at 0, the "greater than midway" check
    // could not pass.
    Seconds(0.15f);
    const float midway = X();
    bar->SetProgress(1.0f);
    Frames(1);
    EXPECT_GT(X(), midway); // still on its way, not sent back to the start of a new slide
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(ProgressBar2Test, MultiplierChangesTheNumberShownAtTheSameProgress) {
    bar->SetProgress(0.5f);
    Seconds(0.6f);
    bar->ChangeMultiplier(60);
    Seconds(0.6f);
    // 0.5 x 60 = 30. The position depends on progress alone, so the bar stays halfway, at -200.
    EXPECT_EQ(bar->ProgressBarText->text, "30 HP");
    EXPECT_FLOAT_EQ(X(), -200.0f);
}

TEST_F(ProgressBar2Test, FullResetEmptiesAtOnce) {
    bar->SetProgress(0.8f);
    Seconds(0.1f);
    bar->FullReset();
    EXPECT_FLOAT_EQ(bar->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(X(), -400.0f);
    EXPECT_EQ(bar->ProgressBarText->text, "0 HP");
    // A slide or count left over from the 0.8 would show up here, heading for x -80 and "160 HP".
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(X(), -400.0f);
    EXPECT_EQ(bar->ProgressBarText->text, "0 HP");
}

} // namespace
