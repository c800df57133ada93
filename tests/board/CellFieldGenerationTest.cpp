// Building a board from level data: the grid and its spawn row, the tile table, designed cards,
// the environment's art, per-kind limits and the random fill.
#include "BoardFixture.h"

#include "board/BoardArt.h"

#include "board/BoardRules.h"

using namespace BoardTesting;

namespace {

class CellFieldGenerationTest : public BoardTest {};

std::string SpriteFile(const Engine::SpriteRenderer* r) {
    return r && r->sprite ? r->sprite->file().filename().string() : std::string("none");
}

} // namespace

TEST_F(CellFieldGenerationTest, GridHasASpawnRowHiddenAndFilled) {
    field->GenerateFromData(ScriptableTiles::Plain(5, 7), ItemTemplate::DatabaseCards(), true, &Looks());
    EXPECT_EQ(field->Width, 7);
    EXPECT_EQ(field->Height, 6);
    ASSERT_EQ(field->Cells.size(), 42u);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            Belmaro::Cell* c = Cell(x, y);
            ASSERT_EQ(field->Cells[static_cast<size_t>(x + y * 7)].get(), c);
            EXPECT_EQ(c->gameObject()->name(), "Cell_" + std::to_string(x) + "_" + std::to_string(y));
            EXPECT_EQ(c->transform()->localPosition(), Engine::Vector3(x + 0.5f, y + 0.5f, 0));
            EXPECT_EQ(c->Placement, (CellPlacement{x, y}));
            EXPECT_NE(c->Item(), nullptr) << x << "," << y;
            const bool spawn = y == 5;
            EXPECT_EQ(c->Live(), !spawn);
            EXPECT_EQ(c->Shape->activeSelf(), !spawn);
            EXPECT_EQ(c->Collider->enabled(), !spawn);
            // A card rests exactly on its cell.
            EXPECT_EQ(c->Item()->transform()->position(), c->GetItemPosition());
        }
    }
    EXPECT_EQ(FieldLines(), (std::vector<std::string>{"Added 42 item(s) to fill the empty cells"}));
    EXPECT_EQ(field->GetCell(-1, 0), nullptr);
    EXPECT_EQ(field->GetCell(7, 0), nullptr);
    EXPECT_EQ(field->GetCell(0, 6), nullptr);
    // The mask covers the visible rows; the background grows one unit per cell beyond one.
    EXPECT_EQ(field->Mask->localScale().x, 7.0f);
    EXPECT_EQ(field->Mask->localScale().y, 5.0f);
    EXPECT_FLOAT_EQ(field->BackgroundRenderer->size.x, field->BackgroundUnitSize.x + 6);
    EXPECT_FLOAT_EQ(field->BackgroundRenderer->size.y, field->BackgroundUnitSize.y + 4);
}

TEST_F(CellFieldGenerationTest, TileTable) {
    struct Case {
        int type, variation, health;
        bool blocking, breakable, empty, card;
        int cardKind;
    };
    const std::vector<Case> cases{
        {0, 0, 3, false, false, false, false, -1}, // plain
        {0, 1, 3, true, false, false, false, -1},  // blocking
        {0, 2, 3, true, true, false, false, -1},   // breakable
        {0, 3, 3, false, false, true, false, -1},  // hole
        {1, 2, 3, false, false, false, true, 2},   // a designed donut
        {4, 4, 3, false, false, false, true, 4},   // any other type holds a designed card too
    };
    for (const Case& c : cases) {
        ScriptableTiles t = ScriptableTiles::Plain(1, 1);
        t.variables[0] = ECell(0, c.type, c.variation, c.health);
        field->GenerateFromData(t, ItemTemplate::DatabaseCards(), false, nullptr);
        Belmaro::Cell* cell = Cell(0, 0);
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.variation);
        EXPECT_EQ(cell->Blocking, c.blocking) << what;
        EXPECT_EQ(cell->Breakable, c.breakable) << what;
        EXPECT_EQ(cell->Empty, c.empty) << what;
        if (c.type == 0) {
            EXPECT_EQ(cell->Health, c.health) << what;
        }
        ASSERT_EQ(cell->Item() != nullptr, c.card) << what;
        if (c.card) {
            EXPECT_EQ(cell->Item()->Id, c.cardKind);
            EXPECT_EQ(cell->Item()->gameObject()->name(), BoardContent::CardTemplateNames[c.cardKind]);
        }
        Frames(1); // the old board goes at the end of the frame
    }
}

TEST_F(CellFieldGenerationTest, DesignedCardsOnlyBeforeTheConfiguredLevel) {
    const std::vector<std::string> rows{"PCDHE", "EHDCP"};
    Balance::Config.StopUsingPremadeFieldValues = 20;
    Game::CurrentLevel = 19;
    Layout(rows);
    EXPECT_EQ(Picture(), rows);
    Frames(1);

    // From that level on the designed cards are ignored: the cells stay vacant for the fill.
    Game::CurrentLevel = 20;
    Layout(rows);
    EXPECT_EQ(Picture(), (std::vector<std::string>{".....", "....."}));
    Frames(1);
    Layout(rows, true);
    for (const std::string& row : Picture())
        EXPECT_EQ(row.find('.'), std::string::npos);
}

TEST_F(CellFieldGenerationTest, HolesAndBlockingTilesStayEmptyAndTheEnvironmentDressesThem) {
    Layout({"P#BO."}, true);
    EXPECT_EQ(Char(Cell(1, 0)), '#');
    EXPECT_EQ(Char(Cell(2, 0)), 'B');
    EXPECT_EQ(Cell(3, 0)->Item(), nullptr);
    EXPECT_NE(Cell(4, 0)->Item(), nullptr);
    // The environment step clears holes: the first refill that reaches one fills it.
    EXPECT_FALSE(Cell(3, 0)->Empty);
    EXPECT_TRUE(Cell(3, 0)->Vacant());

    EXPECT_EQ(SpriteFile(field->BackgroundRenderer.get()), "board_background.svg");
    EXPECT_NE(field->BackgroundRenderer->sprite->file().string().find("desert"), std::string::npos);
    EXPECT_EQ(SpriteFile(Cell(1, 0)->Background.get()), "board_block.svg");
    EXPECT_FALSE(Cell(1, 0)->BackgroundExtraObject->gameObject()->activeSelf());
    // Health 2: the crack art of two hits left.
    EXPECT_TRUE(Cell(2, 0)->BackgroundExtraObject->gameObject()->activeSelf());
    EXPECT_EQ(SpriteFile(Cell(2, 0)->BackgroundExtraObject.get()), "board_breakable_2.svg");
    EXPECT_EQ(SpriteFile(Cell(0, 0)->Background.get()), "tile_unlocked.svg");
}

TEST_F(CellFieldGenerationTest, TheBoardTakesItsLooksFromTheArenasEnvironmentAlone) {
    // An arena whose environment was dressed differently from the database's record: the board
    // follows the arena, so the two can never disagree.
    EnvironmentItems arena = Looks();
    arena.FieldBackgroundSprite = BoardArt::Load("cards/pizza");
    arena.FieldBlockSprite = BoardArt::Load("cards/donut");
    arena.FieldBreakableSprites = {BoardArt::Load("cards/chips"), BoardArt::Load("cards/energy")};
    field->GenerateFromData(Tiles({"P#BB"}), ItemTemplate::DatabaseCards(), true, &arena);
    EXPECT_EQ(SpriteFile(field->BackgroundRenderer.get()), "pizza.svg");
    EXPECT_EQ(SpriteFile(Cell(1, 0)->Background.get()), "donut.svg");
    EXPECT_EQ(SpriteFile(Cell(2, 0)->BackgroundExtraObject.get()), "energy.svg"); // two hits left
    EXPECT_EQ(field->BreakableSprite(0), arena.FieldBreakableSprites[0]);
    EXPECT_EQ(field->BreakableSprite(2), nullptr) << "past the last crack";
}

TEST_F(CellFieldGenerationTest, ShortTileListsAreLaidInTheOrderOfTheReversedRows) {
    // Two rows of three with only four tiles stored: the reversed rows skip the missing ones,
    // and the cells take the tiles in that order (the rest stay plain).
    ScriptableTiles t;
    t.rows = 2;
    t.cols = 3;
    t.variables = {ECell(0, 0, TileVariationHole, 2), ECell(1, 0, TileVariationBlocking, 2),
                   ECell(2, 0, TileVariationBreakable, 3), ECell(3, 0, TileVariationBlocking, 1)};
    field->GenerateFromData(t, ItemTemplate::DatabaseCards(), false, nullptr);
    const std::vector<ECell> order = t.GetReversedRows();
    ASSERT_EQ(order.size(), 4u);
    for (size_t i = 0; i < field->Cells.size(); ++i) {
        const Belmaro::Cell* cell = field->Cells[i].get();
        const int v = i < order.size() ? order[i].variation : TileVariationPlain;
        EXPECT_EQ(cell->Empty, v == TileVariationHole) << i;
        EXPECT_EQ(cell->Blocking, v == TileVariationBlocking || v == TileVariationBreakable) << i;
        EXPECT_EQ(cell->Breakable, v == TileVariationBreakable) << i;
        if (i < order.size()) {
            EXPECT_EQ(cell->Health, order[i].Health) << i;
        }
    }
    EXPECT_TRUE(Cell(0, 0)->Blocking); // the one stored tile of the bottom row comes first
    EXPECT_TRUE(Cell(1, 0)->Empty);
}

TEST_F(CellFieldGenerationTest, HoleKeepsEmptyWithoutAnEnvironment) {
    Layout({"O"}, true, false);
    EXPECT_TRUE(Cell(0, 0)->Empty);
    EXPECT_FALSE(Cell(0, 0)->Vacant());
    EXPECT_EQ(Cell(0, 0)->Item(), nullptr);
}

TEST_F(CellFieldGenerationTest, LimitsFromObjectives) {
    Level level;
    level.ComboItems = {ComboItems(CellItems::Pizza, 5), ComboItems(CellItems::Energy, 12)};
    field->SetItemLimits(level);
    ASSERT_EQ(field->ItemsAmountLimits.size(), 5u);
    const int expected[] = {9, 10, 10, 10, 16};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(field->ItemsAmountLimits[static_cast<size_t>(i)].id, i);
        EXPECT_EQ(field->ItemsAmountLimits[static_cast<size_t>(i)].food, static_cast<CellItems>(i));
        EXPECT_EQ(field->ItemsAmountLimits[static_cast<size_t>(i)].maxAmount, expected[i]) << i;
    }
}

TEST_F(CellFieldGenerationTest, AKindStopsAtItsLimitSpawnRowIncluded) {
    Level level;
    level.ComboItems = {ComboItems(CellItems::Pizza, 5)};
    struct Case {
        std::vector<std::string> rows;
        int kind;
        bool generated;
    };
    // Each layout has one spawn row above it, filled with pizza or chips below.
    const std::vector<Case> cases{
        {{"PPPP", "PPPP"}, 0, true},          // 8 pizzas: still generated
        {{"PPPP", "PPPP", "P..."}, 0, false}, // 9 pizzas: stopped by the objective of 5
        {{"CCCC", "CCCC", "C..."}, 1, true},  // 9 chips: no objective, the limit is 10
        {{"CCCC", "CCCC", "CC.."}, 1, false}, // 10 chips: stopped
    };
    for (const Case& c : cases) {
        Layout(c.rows);
        field->SetItemLimits(level);
        int seen = 0;
        for (int i = 0; i < 400; ++i)
            if (field->GetRandomItemTemplate()->Id == c.kind) ++seen;
        EXPECT_EQ(seen > 0, c.generated) << c.rows.size() << " rows of kind " << c.kind << ": " << seen;
        Frames(1);
    }
    // The spawn row counts too: 8 pizzas below and one waiting above.
    Layout({"PPPP", "PPPP"});
    field->SetItemLimits(level);
    AddCard(0, 2, 0);
    for (int i = 0; i < 400; ++i)
        ASSERT_NE(field->GetRandomItemTemplate()->Id, 0);
}

TEST_F(CellFieldGenerationTest, KeptCountsGiveTheSameBoardAsRecounting) {
    Level level;
    level.ComboItems = {ComboItems(CellItems::Donut, 20), ComboItems(CellItems::Chips, 60)};
    field->SetItemLimits(level);
    ScriptableTiles tiles = ScriptableTiles::Plain(19, 20);
    for (size_t i = 0; i < tiles.variables.size(); i += 7)
        tiles.variables[i].variation = TileVariationBlocking;

    Engine::Random::InitState(77);
    field->GenerateFromData(tiles, ItemTemplate::DatabaseCards(), true, nullptr);

    // The same fill with the board recounted for every card.
    Engine::Random::InitState(77);
    std::vector<int> grid(field->Cells.size(), -1);
    const std::vector<int> ids{0, 1, 2, 3, 4};
    std::vector<int> limitIds, max;
    for (const auto& f : field->ItemsAmountLimits) {
        limitIds.push_back(f.id);
        max.push_back(f.maxAmount);
    }
    for (size_t i = 0; i < grid.size(); ++i) {
        if (field->Cells[i]->Blocking) continue;
        std::vector<int> counts(5, 0);
        for (int k : grid)
            if (k >= 0) ++counts[static_cast<size_t>(k)];
        grid[i] = BoardRules::PickTemplateIndex(ids, limitIds, max, counts);
    }
    for (size_t i = 0; i < grid.size(); ++i) {
        const CellItem* item = field->Cells[i]->Item();
        ASSERT_EQ(item ? item->Id : -1, grid[i]) << "cell " << i;
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(field->CountOfKind(k), Recount()[k]) << k;
}

TEST_F(CellFieldGenerationTest, GreyingTheBoardStaggersWithinItsSpan) {
    Layout({"PCDH", "EPCD"});
    field->SetGrayedOut(false);
    // Staggered over 0.3 s, each change lasting 0.1 s.
    GameSeconds(0.42f);
    for (auto& c : field->Cells)
        if (c->Item()) {
            EXPECT_FLOAT_EQ(c->Item()->IconMaterial()->GetFloat("_EffectAmount"), 1.0f);
        }
    field->SetGrayedOut(true);
    GameSeconds(0.17f);
    for (auto& c : field->Cells)
        if (c->Item()) {
            EXPECT_FLOAT_EQ(c->Item()->IconMaterial()->GetFloat("_EffectAmount"), 0.0f);
        }

    Frames(1);
    Layout({"...."});
    field->SetGrayedOut(false); // no card: nothing to do
    EXPECT_TRUE(capture->Errors().empty());
}

TEST_F(CellFieldGenerationTest, OnFieldGeneratedAtTheEnd) {
    std::vector<std::string> seen;
    field->OnFieldGenerated.Subscribe([&] { seen.push_back(Picture(true).front()); });
    Layout({"PC"}, true);
    ASSERT_EQ(seen.size(), 1u);
    // Raised after the fill: the spawn row already holds its cards.
    EXPECT_EQ(seen[0].find('.'), std::string::npos);
}
