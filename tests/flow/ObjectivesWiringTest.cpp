// The objectives widget in the main scene as the content builds it: built before the manager's
// FirstAwake, it still hears the board, the human player's combo end and the arena.
#include "flow/MainSceneFixture.h"

#include "scenery/Environment.h"

namespace FlowTesting {
namespace {

class ObjectivesWiringTest : public FlowTest {};

// The current level gets two objectives of one card each, so the widget rebuilds to 2.
void GiveTheCurrentLevelTwoObjectives() {
    LevelsSet& set = GameDatabase::Global().ActiveLevelsSet;
    const int index = set.GetSequentialAccessLevelDataIndex(Game::CurrentLevel);
    ASSERT_GE(index, 0);
    set.Levels[static_cast<size_t>(index)].ComboItems = {ComboItems(CellItems::Pizza, 1),
                                                         ComboItems(CellItems::Chips, 1)};
}

TEST_F(ObjectivesWiringTest, TheWidgetIsWiredInTheRealMainScene) {
    Balance::Config.ObjectiveCardsInField = 1;
    GiveTheCurrentLevelTwoObjectives();
    MainManager* main = BuildMainScene<RecordingManager>();
    Frames(3);
    WidgetCombo* widget = main->WidgetCombo.get();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(WidgetCombo::Inst.get(), widget);
    ASSERT_TRUE(main->PlayerHuman->OnComboEndAction) << "the combo end reaches the widget";

    // Every objective done: the end of the next combo starts the set again.
    widget->Build(*main->CurrentLevelData());
    ASSERT_EQ(widget->ActiveTweens, 2);
    widget->CollectCombo(static_cast<int>(CellItems::Pizza));
    widget->CollectCombo(static_cast<int>(CellItems::Chips));
    ASSERT_EQ(widget->ActiveTweens, 0);
    main->PlayerHuman->OnComboEndAction();
    EXPECT_EQ(widget->ActiveTweens, 2);

    // A new environment gives the tiles its background.
    main->SetEnvironment(2, EnvironmentType::End);
    ASSERT_GT(widget->EnvironmentSprites.size(), 2u);
    for (const WidgetComboItems& tile : widget->WidgetItems) {
        const auto* back =
            tile.WidgeContent->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->sprite, widget->EnvironmentSprites[2]);
    }

    // A newly generated board rebuilds the widget for the level it was built for.
    widget->CollectCombo(static_cast<int>(CellItems::Pizza));
    ASSERT_EQ(widget->ActiveTweens, 1);
    main->Field->OnFieldGenerated.Invoke();
    EXPECT_EQ(widget->ActiveTweens, 2);
}

} // namespace
} // namespace FlowTesting
