#include "../board/BoardFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "flow/TutorialManager.h"

namespace BoardTesting {

namespace {

struct TutorialTest : BoardTest {
    void SetUp() override {
        BoardTest::SetUp();
        Layout({"CDHEC", "DHECD", "PPPHE"});
        Settle();
        field->OnCollectionBegin.Subscribe([this] { ++begins; });
        field->OnCollectionEnd.Subscribe([this](CollectionChain*) { ++ends; });
        field->OnCollectionCollapse.Subscribe([this](CollectionChain*) { ++collapses; });
    }
    TutorialManager* MakeTutorial(std::vector<Coordinates> path, bool showHint = true) {
        GameObject* go = GameObject::Create("Tutorial");
        go->SetActive(false);
        finger = go->AddComponent<Engine::SpriteRenderer>();
        tutorial = go->AddComponent<TutorialManager>();
        tutorial->CellField.Reset(field);
        tutorial->FingerIdle = idle;
        tutorial->FingerClicked = clicked;
        tutorial->ShowHint = showHint;
        tutorial->TutorialLevel.push_back({{Steps{std::move(path)}}});
        go->SetActive(true);
        Frames(1);
        return tutorial;
    }
    using GameObject = Engine::GameObject;
    // Runs on to `t` seconds after `start`.
    void At(float t) {
        while (Engine::Time::time < start + t - 1e-4f)
            Frames(1);
    }
    int ChainLength() const { return field->CollectionActive ? field->Chain->CurrentChainLength() : 0; }
    bool Shown() const { return finger->enabled(); }

    Engine::SpritePtr idle = std::make_shared<Engine::Sprite>();
    Engine::SpritePtr clicked = std::make_shared<Engine::Sprite>();
    Engine::SpriteRenderer* finger = nullptr;
    TutorialManager* tutorial = nullptr;
    float start = 0;
    int begins = 0, ends = 0, collapses = 0;
};

const std::vector<Coordinates> Pizzas{{0, 0}, {1, 0}, {2, 0}};

TEST_F(TutorialTest, TheFingerPressesDragsOutAndBackAndLetsGoWithNothingCollected) {
    MakeTutorial(Pizzas);
    start = Engine::Time::time;
    tutorial->StartShowHint(0);
    const std::vector<std::string> before = Picture();
    struct Moment {
        float t;
        bool shown;
        int chain; // cards in the board's chain, 0 when none is being drawn
        bool pressed;
    };
    // Wait 1, pause 0.5, move 1, press; then per card a move, a pause, an enter and a pause of 0.5;
    // back with a pause of 0.6 between cards and 0.5 before letting go, then 0.8 before hiding.
    for (const Moment& m :
         {Moment{0.95f, false, 0, false}, Moment{1.05f, true, 0, false}, Moment{2.45f, true, 0, false},
          Moment{2.55f, true, 1, true}, Moment{4.95f, true, 1, true}, Moment{5.05f, true, 2, true},
          Moment{7.45f, true, 2, true}, Moment{7.55f, true, 3, true}, Moment{9.95f, true, 3, true},
          Moment{10.05f, true, 2, true}, Moment{12.55f, true, 2, true}, Moment{12.65f, true, 1, true},
          Moment{13.05f, true, 1, true}, Moment{13.15f, true, 0, false}, Moment{13.85f, true, 0, false},
          Moment{13.95f, false, 0, false}}) {
        At(m.t);
        SCOPED_TRACE("at " + std::to_string(m.t) + " s");
        EXPECT_EQ(Shown(), m.shown);
        EXPECT_EQ(ChainLength(), m.chain);
        if (m.shown) {
            EXPECT_EQ(finger->sprite, m.pressed ? clicked : idle);
        }
    }
    // At the far end the whole path was lit, in drawing order.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(collapses, 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(tutorial->ShowingHint);
}

TEST_F(TutorialTest, TheFingerTravelsToEachCardBeforeItTouchesIt) {
    MakeTutorial(Pizzas);
    start = Engine::Time::time;
    tutorial->StartShowHint(0);
    EXPECT_EQ(tutorial->transform()->position(), Cell(0, 0)->transform()->position());
    At(5.05f);
    EXPECT_NEAR((tutorial->transform()->position() - Cell(1, 0)->transform()->position()).magnitude(), 0.0f,
                1e-3f);
    EXPECT_TRUE(field->Chain->Cells[1] == Engine::Ref<Belmaro::Cell>(Cell(1, 0)));
}

TEST_F(TutorialTest, TheFirstHintComesAfterFourSecondsTheNextFiveSecondsAfterEachEnds) {
    MakeTutorial(Pizzas);
    start = Engine::Time::time;
    At(3.9f);
    EXPECT_FALSE(tutorial->Demonstrating());
    At(4.1f);
    EXPECT_TRUE(tutorial->Demonstrating());
    // The demonstration ends 13.9 s after it began; the next begins 5 s later, on the same path.
    At(4.0f + 13.9f + 4.9f);
    EXPECT_FALSE(tutorial->Demonstrating());
    EXPECT_EQ(begins, 1);
    At(4.0f + 13.9f + 5.1f);
    EXPECT_TRUE(tutorial->Demonstrating());
    At(4.0f + 13.9f + 5.0f + 2.6f);
    EXPECT_EQ(begins, 2);
    EXPECT_TRUE(field->Chain->Cells.at(0) == Engine::Ref<Belmaro::Cell>(Cell(0, 0)));
    EXPECT_EQ(tutorial->Step, 0);
    EXPECT_EQ(collapses, 0);
}

TEST_F(TutorialTest, ATouchMidDragHidesTheFingerAndTheBoardIsLetGoBeforeTheTouchReachesIt) {
    MakeTutorial(Pizzas);
    start = Engine::Time::time;
    tutorial->StartShowHint(0);
    At(5.2f); // two cards lit, in the pause before the third
    ASSERT_EQ(ChainLength(), 2);
    // The player presses the chips at the top left.
    Pointer(Cell(0, 2)->GetItemPosition(), true);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tutorial->ShowingHint);
    EXPECT_FALSE(tutorial->Demonstrating());
    // The rest of the drag, the drag back and the release went to the board at once ...
    EXPECT_EQ(ends, 1);
    // ... so the player's press starts a chain of its own.
    ASSERT_TRUE(field->CollectionActive);
    ASSERT_EQ(field->Chain->CurrentChainLength(), 1);
    EXPECT_TRUE(field->Chain->Cells[0] == Engine::Ref<Belmaro::Cell>(Cell(0, 2)));
    Pointer(Cell(0, 2)->GetItemPosition(), false);
    EXPECT_EQ(collapses, 0);
    // Nothing more of the demonstration reaches the board later.
    const int seen = begins;
    Seconds(3.0f);
    EXPECT_EQ(begins, seen);
}

TEST_F(TutorialTest, ATouchWhileTheHintWaitsToShowCallsItOff) {
    MakeTutorial(Pizzas);
    start = Engine::Time::time;
    tutorial->StartShowHint(0);
    At(0.5f);
    Pointer(Cell(4, 2)->GetItemPosition(), true);
    Pointer(Cell(4, 2)->GetItemPosition(), false);
    EXPECT_FALSE(tutorial->Demonstrating());
    EXPECT_EQ(begins, 1); // the player's own press only
    Seconds(2.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(begins, 1);
}

TEST_F(TutorialTest, WithShowHintOffNoFingerIsEverShown) {
    MakeTutorial(Pizzas, false);
    for (int i = 0; i < 60 * 30; ++i) {
        Frames(1);
        ASSERT_FALSE(Shown());
    }
    EXPECT_FALSE(tutorial->Demonstrating());
    EXPECT_EQ(begins, 0);
}

TEST_F(TutorialTest, TheHintWaitsForTheBoardToTakeTouches) {
    MakeTutorial(Pizzas);
    field->Interactive = false; // the enemy's turn
    start = Engine::Time::time;
    At(10.0f);
    EXPECT_FALSE(tutorial->Demonstrating());
    field->Interactive = true;
    At(14.1f);
    EXPECT_TRUE(tutorial->Demonstrating());
}

TEST_F(TutorialTest, AOneCardPathLetsGoAfterItsPress) {
    MakeTutorial({{1, 0}});
    start = Engine::Time::time;
    tutorial->StartShowHint(0);
    At(2.55f);
    EXPECT_EQ(ChainLength(), 1);
    At(3.05f); // the forward pause of 0.5, then the release
    EXPECT_FALSE(field->CollectionActive);
    EXPECT_EQ(finger->sprite, idle);
    At(3.75f); // 0.8 s after letting go it hides
    EXPECT_TRUE(Shown());
    At(3.85f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(collapses, 0);
}

TEST_F(TutorialTest, APathThatNoLongerHoldsOneKindIsNotShown) {
    MakeTutorial({{2, 0}, {3, 0}});
    start = Engine::Time::time;
    tutorial->StartShowHint(0); // a pizza beside a hot dog
    At(3.0f);
    EXPECT_FALSE(tutorial->Demonstrating());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(begins, 0);
}

TEST_F(TutorialTest, APathOffTheBoardIsReportedAndNotShown) {
    MakeTutorial({{0, 0}, {9, 9}});
    tutorial->PlayHintPath(0, 0);
    EXPECT_FALSE(tutorial->Demonstrating());
    EXPECT_TRUE(capture->Contains("(9, 9)"));
}

} // namespace

} // namespace BoardTesting
