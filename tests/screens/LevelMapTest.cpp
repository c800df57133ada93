// The start screen's level map (groups of levels by environment, stick sizes, colours, badges,
// the two environment pictures) and the fights' stage dots with the boss dot and the arrow.
#include "ScreensFixture.h"

#include <algorithm>

namespace {

using namespace ScreensTesting;
using Engine::Vector2;
using LS = LevelWidget::LevelStates;

// Copies the first level of the test database and changes its environment and type, so every other
// field keeps a usable value. The active set must not be empty, because front() on an empty vector
// is undefined.
Level MakeLevel(int environment, LevelType type = LevelType::Simple) {
    Level level = TestDatabase().ActiveLevelsSet.Levels.front();
    level.EnvironmentId = environment;
    level.LevelType = type;
    return level;
}

class LevelMapTest : public ScreensTest {
protected:
    // Levels in environments 0, 0, 1, 1, 1, 0 (the types given per level).
    void UseLevels(std::vector<LevelType> types = std::vector<LevelType>(6, LevelType::Simple)) {
        // Works on a copy, so nothing changes until SetGlobal. The types are read by index without
        // a check, so a caller must pass at least six.
        GameDatabase db = TestDatabase();
        const int environments[] = {0, 0, 1, 1, 1, 0};
        db.ActiveLevelsSet.Levels.clear();
        for (size_t i = 0; i < 6; ++i)
            db.ActiveLevelsSet.Levels.push_back(MakeLevel(environments[i], types[i]));
        // Has to happen before the first ShowAt, which does not rebuild groups that already exist.
        GameDatabase::SetGlobal(db);
    }
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        map = screen.Intro->WidgetLevelMap.get();
        map->gameObject()->SetActive(true);
    }
    // Puts the map on a level counted from zero. The level is set first because the update reads
    // it, and the map is switched on again because an earlier call with level 0 may have hidden
    // it.
    void ShowAt(int level) {
        Game::CurrentLevel = level;
        map->gameObject()->SetActive(true);
        // Groups are built while the list is empty and then kept, so a level set installed after
        // that is not picked up here.
        if (map->environmentLevels.empty()) map->GetAllLevelsInfo();
        map->UpgradeMapInfo();
    }
    // The index is a place on the screen, not a level: with the group of levels 2, 3, 4 shown,
    // Slot(0) is level 2. There is no bounds check.
    const StickVisual& Slot(int i) const { return map->LevelSticksInfo[static_cast<size_t>(i)]; }
    // Reads the badge's own flag, so a hidden parent does not change the answer.
    bool Badge(int i) const { return Slot(i).HeaderImage->gameObject()->activeSelf(); }
    WidgetLevelMap* map = nullptr;
};

TEST_F(LevelMapTest, TheSlotsAreReadFromTheHolder) {
    // Enough slots for the longest run of one environment in both shipped level sets.
    GameDatabase shipped = GameDatabase::Load();
    size_t longest = 0;
    for (const LevelsSet* set : {&shipped.OldLevelSet, &shipped.NewLevelSet}) {
        size_t run = 0;
        for (size_t i = 0; i < set->Levels.size(); ++i) {
            // Counts equal neighbours and starts again at 1 on a change: environments 0, 0, 1, 1,
            // 1, 0 give 1, 2, 1, 2, 3, 1, so the longest is 3. The test for i > 0 keeps the first
            // level from reading before the start.
            run = i > 0 && set->Levels[i].EnvironmentId == set->Levels[i - 1].EnvironmentId ? run + 1 : 1;
            longest = std::max(longest, run);
        }
    }
    // With two empty sets the comparison below would hold for any number of slots.
    EXPECT_GT(longest, 0u);
    EXPECT_GE(map->LevelSticksInfo.size(), longest);
    for (const StickVisual& slot : map->LevelSticksInfo) {
        // Stops the test here, since the next line dereferences these references.
        ASSERT_TRUE(slot.rect && slot.Image && slot.HeaderImage);
        EXPECT_EQ(slot.HeaderImage->transform()->parent(), slot.rect.get());
    }
    // Drops what building the screens may have logged, so the count covers this one call.
    capture->Clear();
    map->GetSticksInfoInScene();
    EXPECT_EQ(capture->Count("Map data set!"), 1);
}

TEST_F(LevelMapTest, RunsOfOneEnvironmentMakeGroupsAndPickThePictures) {
    UseLevels();
    ShowAt(3);
    // The groups are {0, 1}, {2, 3, 4} and {5}. Level 5 has environment 0 again but is not joined
    // to the first group, because another environment lies between them.
    ASSERT_EQ(map->environmentLevels.size(), 3u);
    EXPECT_EQ(map->environmentLevels[0].size(), 2u);
    EXPECT_EQ(map->environmentLevels[1].size(), 3u);
    EXPECT_EQ(map->environmentLevels[2].size(), 1u);
    ASSERT_EQ(map->CurrentSticks().size(), 3u);
    // Level 3 lies in the second group, whose first level is 2. Level ids count from zero through
    // the whole set.
    EXPECT_EQ(map->CurrentSticks().front().LevelId, 2);
    // The pictures are indexed by environment, not by group. The next one belongs to the following
    // group, {5}, which is environment 0.
    EXPECT_EQ(map->CurrentMapImage->sprite, map->EnvironmentMaps[1].map);
    EXPECT_EQ(map->NextMapImage->sprite, map->EnvironmentMaps[0].map);
    // The group fills the first three slots, and the slots left over must be switched off.
    for (size_t j = 0; j < map->LevelSticksInfo.size(); ++j)
        EXPECT_EQ(Slot(static_cast<int>(j)).LevelSticksObj->activeSelf(), j < 3) << j;
    // Levels 2, 3, 4: past, current, future.
    EXPECT_EQ(Slot(0).Image->color, WidgetLevelMap::PastColor);
    EXPECT_EQ(Slot(1).Image->color, WidgetLevelMap::CurrentColor);
    EXPECT_EQ(Slot(2).Image->color, WidgetLevelMap::FutureColor);
    // A plain stick is 50 high and gains 5 when current. It is 18 wide once past and 16 otherwise.
    EXPECT_EQ(Slot(0).rect->sizeDelta(), (Vector2{18, 50}));
    EXPECT_EQ(Slot(1).rect->sizeDelta(), (Vector2{16, 55}));
    EXPECT_EQ(Slot(2).rect->sizeDelta(), (Vector2{16, 50}));
    EXPECT_FALSE(Badge(0) || Badge(1) || Badge(2));
}

// The sticks are looked up by environment, and the first group with that environment wins. Level 5
// is alone in its group, but the map shows levels 0 and 1, both below 5 and so past. The next
// picture follows from that first group too: environment 1.
TEST_F(LevelMapTest, AnEnvironmentThatComesBackShowsItsFirstGroupAllPast) {
    UseLevels();
    ShowAt(5);
    ASSERT_EQ(map->CurrentSticks().size(), 2u);
    EXPECT_EQ(map->CurrentSticks()[0].LevelId, 0);
    EXPECT_EQ(map->CurrentSticks()[1].LevelId, 1);
    EXPECT_EQ(Slot(0).Image->color, WidgetLevelMap::PastColor);
    EXPECT_EQ(Slot(1).Image->color, WidgetLevelMap::PastColor);
    EXPECT_EQ(map->CurrentMapImage->sprite, map->EnvironmentMaps[0].map);
    EXPECT_EQ(map->NextMapImage->sprite, map->EnvironmentMaps[1].map);
}

// The group after index 2 of three wraps round to index 0.
TEST_F(LevelMapTest, AtTheLastGroupTheNextPictureIsTheFirstGroups) {
    GameDatabase db = TestDatabase();
    db.ActiveLevelsSet.Levels = {MakeLevel(0), MakeLevel(1), MakeLevel(2)};
    GameDatabase::SetGlobal(db);
    ShowAt(2);
    EXPECT_EQ(map->CurrentMapImage->sprite, map->EnvironmentMaps[2].map);
    EXPECT_EQ(map->NextMapImage->sprite, map->EnvironmentMaps[0].map);
}

TEST_F(LevelMapTest, TheMapIsHiddenOnTheVeryFirstLevel) {
    UseLevels();
    ShowAt(0);
    EXPECT_FALSE(map->gameObject()->activeSelf());
    // ShowAt switches the map on before updating it, so this shows that the update leaves it on
    // from level 1, while at level 0 the update itself hides it.
    ShowAt(1);
    EXPECT_TRUE(map->gameObject()->activeSelf());
}

TEST_F(LevelMapTest, SpecialLevelsAreTallerAndCarryTheirBadge) {
    using T = LevelType;
    // Level 2 is current: Upgrade in the past, Boss current, Vault and Upgrade ahead.
    GameDatabase db = TestDatabase();
    // All six levels share environment 0, so they make one group and slot i shows level i.
    db.ActiveLevelsSet.Levels = {MakeLevel(0, T::Upgrade), MakeLevel(0, T::Vault),   MakeLevel(0, T::Boss),
                                 MakeLevel(0, T::Vault),   MakeLevel(0, T::Upgrade), MakeLevel(0, T::Simple)};
    GameDatabase::SetGlobal(db);
    // Has to be on for vaults to keep their type and badge; the next test covers the other
    // setting.
    Balance::Config.UsePresetChestRooms = 1;
    Game::Fighters = {FighterInfo{true, 0, {}}, FighterInfo{false, 1, {}}};
    ShowAt(2);
    struct Want {
        Vector2 size;
        Engine::Color color;
        Engine::SpritePtr badge; // none: hidden
    };
    // A special type adds 15 to the height and makes the stick 18 wide at any time, so the current
    // boss is 50 + 15 + 5 = 70 high. A past upgrade keeps its badge, while a past vault changes
    // from the gift to the complete badge.
    const Want want[] = {{{18, 65}, WidgetLevelMap::PastColor, map->UpgradeHeaderImage},
                         {{18, 65}, WidgetLevelMap::PastColor, map->CompleteHeaderImage},
                         {{18, 70}, WidgetLevelMap::CurrentColor, map->BossHeaderImage},
                         {{18, 65}, WidgetLevelMap::FutureColor, map->GiftHeaderImage},
                         {{18, 65}, WidgetLevelMap::FutureColor, map->UpgradeHeaderImage},
                         {{16, 50}, WidgetLevelMap::FutureColor, nullptr}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slot(i).rect->sizeDelta(), want[i].size);
        EXPECT_EQ(Slot(i).Image->color, want[i].color);
        EXPECT_EQ(Badge(i), want[i].badge != nullptr);
        // A hidden badge may hold any sprite, so its picture is not compared.
        if (want[i].badge) {
            EXPECT_EQ(Slot(i).HeaderImage->sprite, want[i].badge);
        }
    }
}

TEST_F(LevelMapTest, WithoutPresetChestRoomsAVaultIsAPlainStick) {
    GameDatabase db = TestDatabase();
    db.ActiveLevelsSet.Levels = {MakeLevel(0), MakeLevel(0, LevelType::Vault), MakeLevel(0)};
    GameDatabase::SetGlobal(db);
    Game::Fighters = {FighterInfo{true, 0, {}}, FighterInfo{false, 1, {}}};
    Balance::Config.UsePresetChestRooms = 0;
    ShowAt(2);
    EXPECT_FALSE(Badge(1));
    // The width of 18 comes from the level being past, not from its type. A vault still treated as
    // special would be 65 high.
    EXPECT_EQ(Slot(1).rect->sizeDelta(), (Vector2{18, 50}));
    EXPECT_EQ(map->CurrentSticks()[1].type, LevelType::Simple) << "the stick itself is changed";
}

TEST_F(LevelMapTest, WithoutEnvironmentPicturesTheSticksStayAsTheyWere) {
    UseLevels();
    map->EnvironmentMaps.clear();
    // Taken before the first update. With pictures present, ShowAt(3) would make this slot 18 by
    // 50, as the grouping test shows.
    const Vector2 before = Slot(0).rect->sizeDelta();
    ShowAt(3);
    EXPECT_EQ(Slot(0).rect->sizeDelta(), before);
}

// ---- Stage dots ----------------------------------------------------------------------------------

class LevelWidgetTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        widget = UIContent::BuildLevelBar(ui, main);
        widget->transform()->parent()->gameObject()->SetActive(true);
        // The tests raise the manager's events instead of calling the widget, so without this no
        // dots would appear.
        widget->SubscribeToManager(main); // as the main manager does when it starts
        Frames(1);
    }
    // Counts the dots in use, not all dots in the bar. The list has to be filled by OnFirstEnemy
    // first, as the index is not checked.
    LS State(int i) const { return widget->StateOf(widget->ActiveWidgets[static_cast<size_t>(i)].get()); }
    Vector2 At(int i) const {
        return static_cast<Engine::RectTransform*>(widget->ActiveWidgets[static_cast<size_t>(i)]->transform())
            ->anchoredPosition();
    }
    LevelWidget* widget = nullptr;
};

TEST_F(LevelWidgetTest, ABossLevelOfFourShowsThreeDotsAndTheBossDot) {
    EXPECT_EQ(LevelWidget::Inst.get(), widget);
    main->OnFirstEnemy.Invoke(4, true);
    ASSERT_EQ(widget->ActiveWidgets.size(), 4u);
    // The boss dot is the last of all the widgets, whatever the number of enemies, so the plain
    // dots come from the front and any gap is left unused.
    EXPECT_EQ(widget->ActiveWidgets.back(), widget->WidgetsGO.back()) << "the boss has the last slot";
    EXPECT_EQ(State(0), LS::NotCompleted);
    EXPECT_EQ(State(3), LS::Boss);
    int shown = 0;
    for (auto& dot : widget->WidgetsGO)
        shown += dot->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 4);

    for (int enemy = 0; enemy < 4; ++enemy) {
        main->EnemyArrived.Invoke(enemy);
        EXPECT_EQ(State(enemy), enemy == 3 ? LS::Boss : LS::Current);
        // Takes no index: it completes the dot that the last EnemyArrived made current, so the two
        // calls must alternate. The boss dot keeps its own pair of states, Boss and then
        // CompletedBoss.
        widget->OnEnemyDefeated();
        EXPECT_EQ(State(enemy), enemy == 3 ? LS::CompletedBoss : LS::Completed);
    }
}

TEST_F(LevelWidgetTest, TheArrowGoesOverTheCurrentDotAndShowsWhenItArrives) {
    main->OnFirstEnemy.Invoke(3, true);
    Engine::RectTransform* arrow = widget->Indicator.get();
    // The arrow is hidden by a scale of zero, not by switching its object off.
    EXPECT_EQ(arrow->localScale(), Engine::Vector3::zero());
    main->EnemyArrived.Invoke(1);
    Seconds(0.1f);
    EXPECT_EQ(arrow->localScale(), Engine::Vector3::zero()) << "hidden until it has arrived";
    // Together with the 0.1 seconds above this makes 0.25, enough for the move to end and the
    // arrow to appear.
    Seconds(0.15f);
    EXPECT_EQ(arrow->anchoredPosition(), (At(1) + Vector2{8, 120}));
    EXPECT_EQ(arrow->localScale(), Engine::Vector3::one());
    main->EnemyArrived.Invoke(2); // the boss
    Seconds(0.25f);
    // The arrow stands 20 higher over the boss dot than over a plain one, 140 against 120.
    EXPECT_EQ(arrow->anchoredPosition(), (At(2) + Vector2{8, 140}));
}

TEST_F(LevelWidgetTest, FallsBounceTheCurrentDotAndAResetClearsEverything) {
    main->OnFirstEnemy.Invoke(3, false);
    EXPECT_EQ(widget->ActiveWidgets.size(), 3u);
    EXPECT_EQ(State(2), LS::NotCompleted) << "no boss dot on a plain level";
    main->EnemyArrived.Invoke(0);
    widget->OnPlayerDefeated();
    Engine::Transform* dot = widget->ActiveWidgets[0]->transform();
    // Read before any frame runs, so the bounce has to start at its full size and shrink back to
    // 1. A defeated enemy uses the smaller 1.2.
    EXPECT_FLOAT_EQ(dot->localScale().x, 1.3f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(dot->localScale().x, 1.0f);
    widget->OnEnemyDefeated();
    EXPECT_FLOAT_EQ(dot->localScale().x, 1.2f);

    // No frame has run since the bounce, so the dot still stands at 1.2. The reset itself has to
    // put the scale back, along with the states and the arrow.
    widget->ResetAllWidgets();
    EXPECT_TRUE(widget->ActiveWidgets.empty());
    EXPECT_EQ(widget->CurrentLevels, 0);
    EXPECT_EQ(widget->Indicator->localScale(), Engine::Vector3::zero());
    for (auto& d : widget->WidgetsGO) {
        EXPECT_FALSE(d->gameObject()->activeSelf());
        EXPECT_EQ(widget->StateOf(d.get()), LS::NotCompleted);
        EXPECT_EQ(d->transform()->localScale(), Engine::Vector3::one());
    }
}

TEST_F(LevelWidgetTest, TheDotsInUseAreCentredAndAnEnemyWithoutADotIsIgnored) {
    main->OnFirstEnemy.Invoke(3, false);
    // With three dots the middle one lies at 0 and the outer two mirror each other.
    EXPECT_FLOAT_EQ(At(0).x, -At(2).x);
    EXPECT_FLOAT_EQ(At(1).x, 0);
    // Three dots have indices 0 to 2, so 9 makes none of them current, and the two calls after it
    // must find nothing to complete or bounce.
    main->EnemyArrived.Invoke(9);
    widget->OnEnemyDefeated();
    widget->OnPlayerDefeated();
    EXPECT_EQ(State(0), LS::NotCompleted);
}

TEST_F(LevelWidgetTest, TheStageShowsTheLevelCountedFromOne) {
    // Levels are stored from zero, so 6 is shown as 7.
    Game::CurrentLevel = 6;
    main->LevelWidgetsGroup->Refresh(true, true);
    auto* stage = main->LevelWidgetsGroup->GetComponentInChildren<WidgetStage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Stage->text, "7");
}

} // namespace
