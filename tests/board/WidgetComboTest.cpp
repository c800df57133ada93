// The objectives widget: its tiles for a level, the counting of collected cards, completed
// tiles leaving and the rest closing up, the armed finisher, and the board's limits.
#include "BoardFixture.h"

#include "fight/PlayerHuman.h"
#include "scenery/Environment.h"

using namespace BoardTesting;

namespace {

// Drives the objectives widget through Build, which lays out one tile per objective and sets the
// board's card limits, and CollectCombo, which counts one card at a time. ActiveTweens is the
// number of objectives still open; counting it down to zero arms the finisher. Each test sets
// ObjectiveCardsInField first, then calls MakeWidget, because the widget reads that switch when it
// is activated. Tile positions and scales are animated, so checks on them depend on how much game
// time has passed.
class WidgetComboTest : public BoardTest {
protected:
    // With ObjectiveCardsInField at 0 the widget ends up inactive in spite of SetActive(true), and
    // Inst stays empty.
    WidgetCombo* MakeWidget(int tiles = 4) {
        widget = BoardContent::BuildWidgetCombo(tiles, field);
        widget->gameObject()->SetActive(true);
        return widget;
    }
    static Level LevelWith(std::vector<ComboItems> objectives) {
        Level l;
        l.Name = "Test";
        l.ComboItems = std::move(objectives);
        return l;
    }
    // Needs MakeWidget to have run and i to be below its tile count; neither is checked.
    Engine::Transform* Tile(int i) const {
        return widget->WidgetItems[static_cast<size_t>(i)].WidgeContent.get();
    }
    WidgetCombo* widget = nullptr;
};

} // namespace

TEST_F(WidgetComboTest, SwitchedOffItStaysHiddenButTheLimitsAreStillSet) {
    Balance::Config.ObjectiveCardsInField = 0;
    MakeWidget();
    EXPECT_FALSE(widget->gameObject()->activeSelf());
    EXPECT_FALSE(WidgetCombo::Inst);
    // Build is called on an inactive widget on purpose: the limits belong to the board and must be
    // written either way.
    widget->Build(LevelWith({ComboItems(CellItems::Donut, 5)}));
    ASSERT_EQ(field->ItemsAmountLimits.size(), 5u);
    EXPECT_EQ(field->ItemsAmountLimits[2].maxAmount, 9);
}

TEST_F(WidgetComboTest, BuildLaysOutOneTilePerObjective) {
    Balance::Config.ObjectiveCardsInField = 1;
    MakeWidget();
    EXPECT_EQ(WidgetCombo::Inst.get(), widget);
    widget->Build(LevelWith({ComboItems(CellItems::Pizza, 5), ComboItems(CellItems::Energy, 2)}));
    // Despite its name this follows open objectives, not running animations: it drops by one with
    // each completed tile.
    EXPECT_EQ(widget->ActiveTweens, 2);
    EXPECT_TRUE(Tile(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Tile(1)->gameObject()->activeSelf());
    // The widget was made with four tiles; those beyond the level's objectives stay hidden.
    EXPECT_FALSE(Tile(2)->gameObject()->activeSelf());
    // Tile i stands at i * xPos and starts at MinY, from where it rises to MaxY.
    EXPECT_FLOAT_EQ(Tile(1)->localPosition().x, widget->xPos);
    EXPECT_FLOAT_EQ(Tile(1)->localPosition().y, widget->MinY);
    const auto& second = widget->WidgetItems[1];
    EXPECT_EQ(second.CountText->text, "x2");
    EXPECT_EQ(second.ItemId, CellItems::Energy);
    EXPECT_EQ(second.Icon->sprite->file().filename().string(), "energy.svg");
    EXPECT_EQ(second.Shadow->sprite->file().filename().string(), "energy_shadow.svg");
    EXPECT_FALSE(second.Tick->gameObject()->activeSelf());
    EXPECT_FALSE(second.CountText->gameObject()->activeSelf());
    // Tile i rises after 0.1 * i s over 0.5 s; its count then grows in over 0.3 s.
    GameSeconds(0.55f);
    EXPECT_NEAR(Tile(0)->localPosition().y, widget->MaxY, 1e-4f);
    // Tile 1 rises from 0.1 s to 0.6 s, so at 0.55 s it is still on its way while tile 0 has
    // arrived.
    EXPECT_GT(std::fabs(Tile(1)->localPosition().y - widget->MaxY), 1e-3f);
    // Now at 0.95 s: tile 1 arrived at 0.6 s and its count finished growing at 0.9 s.
    GameSeconds(0.4f);
    EXPECT_NEAR(Tile(1)->localPosition().y, widget->MaxY, 1e-4f);
    EXPECT_TRUE(second.CountText->gameObject()->activeSelf());
    EXPECT_NEAR(second.CountText->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(field->ItemsAmountLimits[0].maxAmount, 9);
    EXPECT_EQ(field->ItemsAmountLimits[4].maxAmount, 6);
}

TEST_F(WidgetComboTest, CountingCompletesInLayoutOrderAndArmsTheFinisher) {
    Balance::Config.ObjectiveCardsInField = 1;
    MakeWidget();
    widget->Build(LevelWith(
        {ComboItems(CellItems::Pizza, 1), ComboItems(CellItems::Pizza, 2), ComboItems(CellItems::Chips, 1)}));
    // The third tile is the last to settle: it rises from 0.2 s to 0.7 s and its count grows until
    // 1.0 s.
    GameSeconds(1.0f);
    EXPECT_FALSE(widget->CollectCombo(-1)); // a power-up matches no tile
    EXPECT_FALSE(widget->CollectCombo(3));  // nor does a kind without an objective
    // The result says whether this card completed an objective, not whether it was counted. A card
    // goes to the first open tile of its kind only, so the second pizza objective keeps its 2.
    EXPECT_TRUE(widget->CollectCombo(0));   // a count of 1 completes with its first card
    EXPECT_FALSE(widget->WidgetItems[0].IsActive);
    EXPECT_TRUE(widget->WidgetItems[0].Tick->gameObject()->activeSelf());
    EXPECT_FALSE(widget->WidgetItems[0].CountText->gameObject()->activeSelf());
    EXPECT_FALSE(widget->CollectCombo(0)); // the second pizza objective counts now
    EXPECT_EQ(widget->WidgetItems[1].Count, 1);
    EXPECT_EQ(widget->WidgetItems[1].CountText->text, "x1");
    // Still open are the second pizza objective, with one card to go, and the chips.
    EXPECT_EQ(widget->ActiveTweens, 2);
    EXPECT_FALSE(WidgetCombo::IsFinisher());
    EXPECT_TRUE(widget->CollectCombo(1));
    EXPECT_TRUE(widget->CollectCombo(0));
    EXPECT_EQ(widget->ActiveTweens, 0);
    EXPECT_TRUE(WidgetCombo::IsFinisher());
    EXPECT_FALSE(widget->CollectCombo(0)); // nothing left to count
}

TEST_F(WidgetComboTest, CompletingTheMiddleTileClosesTheGap) {
    Balance::Config.ObjectiveCardsInField = 1;
    MakeWidget();
    widget->Build(LevelWith(
        {ComboItems(CellItems::Pizza, 3), ComboItems(CellItems::Chips, 1), ComboItems(CellItems::Donut, 3)}));
    GameSeconds(1.0f);
    AddFighter();
    int bursts = 0;
    BoardSounds::FinisherBurstSeq = [&](float, float) { ++bursts; };
    EXPECT_TRUE(widget->CollectCombo(1));
    EXPECT_EQ(bursts, 1); // the fighter celebrates every completed objective
    EXPECT_FLOAT_EQ(Tile(1)->localScale().x, widget->CompleteScale);
    GameSeconds(0.49f);
    // Tiles keep their index when the row closes up: the donut tile is still number 2 here and
    // after it has moved to the second place.
    EXPECT_NEAR(Tile(2)->localPosition().x, 2 * widget->xPos, 1e-4f); // the slide waits 0.5 s
    EXPECT_NEAR(Tile(0)->localPosition().x, 0.0f, 1e-4f);
    // At 1.02 s the slide is over; the finished tile has sunk back to MinY and shrunk, and tile 0,
    // left of the gap, has not moved.
    GameSeconds(0.53f);
    EXPECT_NEAR(Tile(2)->localPosition().x, widget->xPos, 1e-4f);
    EXPECT_NEAR(Tile(1)->localPosition().y, widget->MinY, 1e-4f);
    EXPECT_NEAR(Tile(1)->localScale().x, 0.69f, 1e-4f);
    EXPECT_NEAR(Tile(0)->localPosition().x, 0.0f, 1e-4f);
}

TEST_F(WidgetComboTest, ALevelWithoutObjectivesShowsNothingAndAStaleTileCountsNoMore) {
    Balance::Config.ObjectiveCardsInField = 1;
    MakeWidget();
    // Objectives of one card: a tile left in play would complete (and say so) at the first card.
    widget->Build(LevelWith({ComboItems(CellItems::Pizza, 1), ComboItems(CellItems::Chips, 1)}));
    // Building again has to retire the tiles of the previous level as well as set up the new ones.
    widget->Build(LevelWith({}));
    EXPECT_EQ(widget->ActiveTweens, 0);
    for (auto& item : widget->WidgetItems)
        EXPECT_FALSE(item.WidgeContent->gameObject()->activeSelf());
    EXPECT_FALSE(widget->CollectCombo(0));
    EXPECT_FALSE(widget->CollectCombo(1));
    EXPECT_EQ(widget->ActiveTweens, 0);
    EXPECT_FALSE(widget->WidgetItems[0].Tick->gameObject()->activeSelf());
    // No open objectives is not enough to arm the finisher; with an empty list there was nothing
    // to complete.
    EXPECT_FALSE(WidgetCombo::IsFinisher());
}

TEST_F(WidgetComboTest, CardsReachingTheFighterCountAndANewBoardRebuilds) {
    Balance::Config.ObjectiveCardsInField = 1;
    MakeWidget();
    const Level level = LevelWith({ComboItems(CellItems::Pizza, 3)});
    widget->Build(level);
    AddFighter();
    Layout({"PPPC"});
    // The board's generation rebuilt the widget for the level it was built for.
    EXPECT_EQ(widget->ActiveTweens, 1);
    EXPECT_EQ(widget->WidgetItems[0].Count, 3);
    Draw({Cell(0, 0), Cell(1, 0), Cell(2, 0)});
    // The count falls as each card reaches the fighter, not when the chain is released: two of the
    // three have arrived by 0.65 s, the last by 0.75 s.
    GameSeconds(0.65f);
    EXPECT_EQ(widget->WidgetItems[0].Count, 1);
    GameSeconds(0.1f);
    EXPECT_TRUE(WidgetCombo::IsFinisher());
}

TEST_F(WidgetComboTest, AFinishedSetStartsAgainAfterTheComboAndTilesFollowTheEnvironment) {
    Balance::Config.ObjectiveCardsInField = 1;
    // Manager, human and arena are set up before the widget, which attaches itself to the human's
    // combo end and the arena's environment change.
    auto* main = Engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
    MainManager::Inst.Reset(main);
    auto* human = Engine::GameObject::Create("Human")->AddComponent<PlayerHuman>();
    main->PlayerHuman.Reset(human);
    auto* arena = Engine::GameObject::Create("Arena")->AddComponent<Environment>();
    main->Environment.Reset(arena);
    ASSERT_EQ(main->CurrentLevelData(), nullptr); // the widget falls back to the level it was built for
    MakeWidget();

    widget->Build(LevelWith({ComboItems(CellItems::Pizza, 1), ComboItems(CellItems::Chips, 1)}));
    // The widget must have installed this handler by now, since the test ends combos by calling it
    // directly.
    ASSERT_TRUE(human->OnComboEndAction);
    widget->CollectCombo(static_cast<int>(CellItems::Pizza));
    human->OnComboEndAction(); // one objective still open: nothing changes
    EXPECT_EQ(widget->ActiveTweens, 1);
    widget->CollectCombo(static_cast<int>(CellItems::Chips));
    EXPECT_EQ(widget->ActiveTweens, 0);
    // With every objective done, the end of the combo lays the same set out again with full
    // counts, so both tiles go from 0 back to 1.
    human->OnComboEndAction();
    EXPECT_EQ(widget->ActiveTweens, 2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(widget->WidgetItems[i].IsActive) << i;
        EXPECT_EQ(widget->WidgetItems[i].Count, 1) << i;
    }

    // The value passed is the index into EnvironmentSprites. The check runs over all four tiles,
    // so the two unused ones must change too.
    arena->OnEnvironmentChange.Invoke(2);
    for (const WidgetComboItems& tile : widget->WidgetItems) {
        // The background is taken as the first child of the tile's content, so the order of those
        // children matters.
        const auto* back =
            tile.WidgeContent->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>();
        EXPECT_EQ(back->sprite, widget->EnvironmentSprites[2]);
    }
}
