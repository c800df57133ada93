// A chain collected in the real main scene, followed frame by frame: the cards' flights into
// the player's fighter, its growth, the puffs, the damage to the tiles beside them, the end of
// the visual collection, the combo and the refill.
#include "flow/MainSceneFixture.h"

#include "board/Cell.h"
#include "board/CellItem.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "engine/render/Camera.h"
#include "scenery/Environment.h"

#include <optional>

namespace FlowTesting {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Tiles for `rows` (top visible row first): P C D H E a card of that kind, B a breakable tile.
ScriptableTiles Tiles(const std::vector<std::string>& rows) {
    ScriptableTiles t;
    t.rows = static_cast<int>(rows.size());
    t.cols = static_cast<int>(rows.front().size());
    int index = 0;
    for (const std::string& row : rows)
        for (char c : row) {
            ECell e(index++, 0, TileVariationPlain, 1);
            const std::string kinds = "PCDHE";
            if (const size_t k = kinds.find(c); k != std::string::npos) {
                e.type = 1;
                e.variation = static_cast<int>(k);
            } else if (c == 'B') {
                e.variation = TileVariationBreakable;
                e.Health = 2;
            }
            t.variables.push_back(e);
        }
    return t;
}

class CollectionTimelineTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        MainContent::MainSceneOptions options;
        options.startScreen = false;
        main = BuildMainScene<MainManager>(options);
        // The first fight starts and the player's move waits for a chain.
        ASSERT_TRUE(FramesUntil([&] { return main->GameInProgress && main->Field->Interactive; }, 600));
        fighter = main->PlayerHuman->Character.get();
        ASSERT_NE(fighter, nullptr);
        ASSERT_EQ(Character::PlayerCharacter.get(), fighter);
        field = main->Field.get();
        // A known board: three pizzas in the middle row, a breakable tile under the middle one.
        field->GenerateFromData(Tiles({"CDHEC", "PPPDH", "DBHCE"}), ItemTemplate::DatabaseCards(), false,
                                &main->Environment->environments[0]);
        main->FieldCamera->Frame(static_cast<float>(field->Width));
        main->EnableInteraction(true);
        Frames(1);
    }

    MainManager* main = nullptr;
    Character* fighter = nullptr;
    CellField* field = nullptr;
};

TEST_F(CollectionTimelineTest, TheCardsFlyGrowTheFighterAndStartTheCombo) {
    const std::vector<Cell*> chain = {field->GetCell(0, 1), field->GetCell(1, 1), field->GetCell(2, 1)};
    const int n = static_cast<int>(chain.size());
    std::vector<Engine::Ref<CellItem>> cards;
    std::vector<Engine::Vector3> startPositions;
    for (Cell* c : chain) {
        ASSERT_NE(c->Item(), nullptr);
        cards.emplace_back(c->Item());
        startPositions.push_back(c->Item()->transform()->position());
    }
    Cell* breakable = field->GetCell(1, 0);
    ASSERT_TRUE(breakable->Breakable);
    ASSERT_EQ(breakable->Health, 2);
    const float startScale = fighter->CurrentCharacterScale;
    EXPECT_FLOAT_EQ(startScale, 1.0f);

    std::optional<float> visualOver;
    field->OnItemsVisualCollectionOver.Subscribe([&](CollectionChain*) { visualOver = Engine::Time::time; });
    int steps = 0;
    field->OnItemsStepped.Subscribe([&] { ++steps; });

    field->NotifyCellMouseDown(chain[0]);
    for (int i = 1; i < n; ++i)
        field->NotifyMouseEnter(chain[static_cast<size_t>(i)]);
    const float t0 = Engine::Time::time;
    field->NotifyCellMouseUp();
    // The collapse turned the board off for the rest of the move.
    EXPECT_FALSE(field->Interactive);

    std::vector<std::optional<float>> left(n), arrived(n);
    std::vector<float> scaleOnArrival(n);
    std::vector<float> puffs;
    std::optional<float> damaged, comboStarted, refill;
    Engine::Transform* fx = field->FxGroup.get();
    int puffCount = fx->childCount();
    while (Engine::Time::time - t0 < 1.5f) {
        Frames(1);
        const float t = Engine::Time::time - t0;
        for (int i = 0; i < n; ++i) {
            CellItem* card = cards[static_cast<size_t>(i)].get();
            if (!left[i] && card && (card->transform()->position() - startPositions[i]).magnitude() > 1e-4f)
                left[i] = t;
            if (!arrived[i] && !card) {
                arrived[i] = t;
                scaleOnArrival[i] = fighter->CurrentCharacterScale;
            }
        }
        if (fx->childCount() > puffCount) puffs.push_back(t);
        puffCount = fx->childCount();
        if (!damaged && breakable->Health < 2) damaged = t;
        if (!comboStarted && fighter->ComboRunning()) comboStarted = t;
        if (!refill && field->Stacking) refill = t;
    }

    // Card i leaves at i * 0.1 s and reaches the fighter 0.5 s later; each one grows it by 0.05.
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        const float leave = 0.1f * static_cast<float>(i);
        ASSERT_TRUE(left[i].has_value());
        EXPECT_GT(*left[i], leave - 1e-4f);
        EXPECT_LE(*left[i], leave + 2 * Frame);
        ASSERT_TRUE(arrived[i].has_value());
        EXPECT_GE(*arrived[i], leave + 0.5f - 1e-4f);
        EXPECT_LE(*arrived[i], leave + 0.5f + 2 * Frame);
        EXPECT_NEAR(scaleOnArrival[i], startScale + 0.05f * static_cast<float>(i + 1), 1e-4f);
    }
    // The cell's puff, a quarter of a second after its card leaves.
    ASSERT_EQ(puffs.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(puffs[static_cast<size_t>(i)], 0.1f * static_cast<float>(i) + 0.25f - 1e-4f);
        EXPECT_LE(puffs[static_cast<size_t>(i)], 0.1f * static_cast<float>(i) + 0.25f + 2 * Frame);
    }
    // The tile under the middle card cracks when that card arrives, not before.
    ASSERT_TRUE(damaged.has_value());
    EXPECT_FLOAT_EQ(*damaged, *arrived[1]);
    EXPECT_EQ(breakable->Health, 1);
    // The visual collection ends with the last card; the combo follows after DelayAfterGrowth.
    ASSERT_TRUE(visualOver.has_value());
    EXPECT_FLOAT_EQ(*visualOver - t0, *arrived[n - 1]);
    ASSERT_TRUE(comboStarted.has_value());
    const float delay = main->PlayerHuman->DelayAfterGrowth;
    EXPECT_GE(*comboStarted, *arrived[n - 1] + delay - 1e-4f);
    EXPECT_LE(*comboStarted, *arrived[n - 1] + delay + 2 * Frame);
    // The refill starts at n * 0.1 + 0.6 s, after the last card has arrived.
    ASSERT_TRUE(refill.has_value());
    EXPECT_GE(*refill, 0.1f * static_cast<float>(n) + 0.6f - 1e-4f);
    EXPECT_LE(*refill, 0.1f * static_cast<float>(n) + 0.6f + 2 * Frame);
    EXPECT_GT(*refill, *arrived[n - 1]);
    EXPECT_GT(steps, 0);
    // Each step refilled the spawn row.
    FramesUntil([&] { return !field->Stacking; });
    for (int x = 0; x < field->Width; ++x)
        EXPECT_NE(field->GetCell(x, field->Height - 1)->Item(), nullptr);
}

TEST_F(CollectionTimelineTest, TheComboLandsOnTheEnemyAndTheMoveCompletes) {
    const std::vector<Cell*> chain = {field->GetCell(0, 1), field->GetCell(1, 1), field->GetCell(2, 1)};
    PlayerAI* enemy = main->PlayerAI.get();
    const int health = enemy->Health;
    field->NotifyCellMouseDown(chain[0]);
    for (size_t i = 1; i < chain.size(); ++i)
        field->NotifyMouseEnter(chain[i]);
    field->NotifyCellMouseUp();
    ASSERT_TRUE(FramesUntil([&] { return main->ActivePlayer.get() == static_cast<Player*>(enemy); }, 1200));
    EXPECT_LT(enemy->Health, health);
    EXPECT_TRUE(capture->Contains(">Starting combo. Chain size 3. Type 0</color>"));
    // The enemy answers, and the turn comes back to the player.
    ASSERT_TRUE(FramesUntil(
        [&] { return main->ActivePlayer.get() == static_cast<Player*>(main->PlayerHuman.get()); }, 1200));
    EXPECT_TRUE(capture->Errors().empty());
}

// The finger on the screen: the board's camera sees the cards through the HUD, and the arena's
// camera (which draws over the same pixels' depth first) picks nothing of the board.
TEST_F(CollectionTimelineTest, AMouseDragOnTheScreenCollectsTheChain) {
    const std::vector<Cell*> chain = {field->GetCell(0, 1), field->GetCell(1, 1), field->GetCell(2, 1)};
    int collapsed = 0;
    field->OnCollectionCollapse.Subscribe([&](CollectionChain* c) {
        ++collapsed;
        EXPECT_EQ(c->CurrentChainLength(), 3);
    });
    Engine::Camera* camera = main->FieldCamera->Camera.get();
    auto pointer = [&](Cell* cell, bool held) {
        const Engine::Vector3 s = camera->WorldToScreenPoint(cell->GetItemPosition());
        Engine::Input::FeedPointer(s.x, s.y);
        Engine::Input::FeedButton(0, held);
        Frames(1);
    };
    for (Cell* c : chain)
        pointer(c, true);
    pointer(chain.back(), false);
    EXPECT_EQ(collapsed, 1);
    EXPECT_FALSE(field->Interactive);
}

} // namespace
} // namespace FlowTesting
