// Gravity: the one-cell step of a card (straight first, the diagonal rules, the deeper side),
// its arc and landing, whole refill passes with their events, and the cell's bookkeeping.
#include "BoardFixture.h"

using namespace BoardTesting;

namespace {

// Adds two helpers to the board fixture: one makes a single card step and reports where it ended
// in the grid, the other keeps the spawn row supplied during whole refills.
class CellGravityTest : public BoardTest {
protected:
    // Where the card of (x, y) went after one direct step: "x,y".
    std::string StepOf(int x, int y) {
        // The pointer is taken before the step, because Drop changes the grid at once and this
        // cell may be empty afterwards. The search then finds the same card by identity, not by
        // kind.
        CellItem* card = Cell(x, y)->Item();
        Cell(x, y)->Drop();
        for (auto& c : field->Cells)
            if (c->Item() == card)
                return std::to_string(c->Placement.X) + "," + std::to_string(c->Placement.Y);
        return "gone";
    }
    // The spawn row is refilled after every step, as the main scene's manager does.
    void RefillSpawnRowOnSteps() {
        // The handler stays on the field until the event is cleared, and it runs before handlers
        // subscribed later. Tests that look at the refilled spawn row depend on that order.
        field->OnItemsStepped.Subscribe([this] { field->FillTopRow(); });
    }
};

} // namespace

TEST_F(CellGravityTest, StepRules) {
    struct Case {
        std::vector<std::string> rows; // the card that steps is the P of the top row
        std::string expected;
        const char* why;
    };
    // Rows are written from the top down, so the last string is row 0. In the case ".P.", ".C.",
    // ".C#" the card stands at (1,2); the left run reaches row 0 while the right one stops at row
    // 1 above the blocking tile, so the card goes to (0,1).
    const std::vector<Case> cases{
        {{"P"}, "0,0", "the bottom row never moves"},
        {{".P.", "..."}, "1,0", "straight down even with both diagonals open"},
        {{".P.", "#C#"}, "1,1", "no diagonal available"},
        {{"CP.", ".C."}, "2,0", "a card beside closes its diagonal"},
        {{"#P.", ".#."}, "2,0", "a blocking side and a blocking tile below close the corner"},
        {{"#PC", ".C."}, "0,0", "a blocking side alone keeps the diagonal open"},
        {{"CP.", ".#."}, "2,0", "a blocking tile below alone keeps the diagonal open"},
        {{"CPC", "..."}, "1,0", "straight down between two cards"},
        {{"CPC", ".C."}, "1,1", "both sides hold cards"},
        {{".P.", ".C.", ".C#"}, "0,1", "only the left run goes deeper"},
        {{".P.", ".C.", "#C."}, "2,1", "only the right run goes deeper"},
        {{".P.", ".C.", ".C.", "#C."}, "2,2", "the right run reaches lower"},
        {{".P.", ".C.", ".C.", ".C#"}, "0,2", "the left run reaches lower"},
    };
    for (const Case& c : cases) {
        Layout(c.rows);
        const int top = static_cast<int>(c.rows.size()) - 1;
        const int x = static_cast<int>(c.rows[0].find('P'));
        EXPECT_EQ(StepOf(x, top), c.expected) << c.why;
        // The old board is removed at the end of the frame, so one frame passes before the next
        // layout is built.
        Frames(1);
    }
}

TEST_F(CellGravityTest, TiesAndTheDeeperRuleSwitchedOffAreCoinTosses) {
    struct Case {
        std::vector<std::string> rows;
        bool deeper;
    };
    // In the last case the left run reaches row 0 and the right one stops at row 1. With the rule
    // on the card would always go left, so an even split shows that the flag is read.
    const std::vector<Case> cases{
        {{".P.", ".C."}, true},         // neither run goes below the diagonal cell
        {{".P.", ".C.", ".C."}, true},  // equal depth
        {{".P.", ".C.", ".C#"}, false}, // deeper left, but the rule is off
    };
    for (const Case& c : cases) {
        field->FlowToTheDeepestAdjacentCell = c.deeper;
        int left = 0;
        const int n = 200;
        for (int i = 0; i < n; ++i) {
            Layout(c.rows);
            const int top = static_cast<int>(c.rows.size()) - 1;
            // The left diagonal of a card in column 1 is column 0, one row down.
            if (StepOf(1, top) == "0," + std::to_string(top - 1)) ++left;
            Frames(1);
        }
        // 100 lefts are expected and 33 either way allowed, more than four standard deviations of
        // a fair toss.
        EXPECT_NEAR(left, n / 2, n / 6) << c.rows.size() << " rows, deeper " << c.deeper;
    }
}

TEST_F(CellGravityTest, StepMovesTheGridAtOnceAndThePictureAfter) {
    Layout({"P.", ".C"});
    CellItem* card = Cell(0, 1)->Item();
    const Engine::Vector3 start = card->transform()->position();
    Cell(0, 1)->Drop();
    // The grid changed at once, the picture has not moved yet.
    EXPECT_EQ(Cell(0, 0)->Item(), card);
    EXPECT_EQ(Cell(0, 1)->Item(), nullptr);
    // The flag is on the cell the card has left, and it clears only once the card has landed.
    EXPECT_TRUE(Cell(0, 1)->Stacking());
    EXPECT_EQ(card->transform()->position(), start);
    GameSeconds(0.1f);
    const Engine::Vector3 mid = card->transform()->position();
    EXPECT_FLOAT_EQ(mid.x, start.x);
    // A one-cell step takes 0.2 s, so after 0.1 s the card is half a cell down. The tolerance
    // leaves room for the frame length.
    EXPECT_NEAR(mid.y, start.y - 0.5f, 0.05f);
    GameSeconds(0.11f);
    EXPECT_EQ(card->transform()->position(), Cell(0, 0)->GetItemPosition());
    EXPECT_FALSE(Cell(0, 1)->Stacking());
}

TEST_F(CellGravityTest, DiagonalStepSwingsSidewaysThenDrops) {
    // The card on the left closes that diagonal, so the step must end at (2,0) and the path can be
    // checked without a random choice.
    Layout({"CP.", ".C."});
    CellItem* card = Cell(1, 1)->Item();
    const Engine::Vector3 s = card->transform()->position();
    const Engine::Vector3 e = Cell(2, 0)->GetItemPosition();
    Cell(1, 1)->Drop();
    GameSeconds(0.1f);
    const Engine::Vector3 mid = card->transform()->position();
    // Halfway along the arc the card is well past half of the sideways way, but not half down.
    const float across = (mid.x - s.x) / (e.x - s.x), down = (mid.y - s.y) / (e.y - s.y);
    EXPECT_GT(across, 0.55f);
    EXPECT_LT(down, 0.45f);
    EXPECT_GT(down, 0.05f);
    GameSeconds(0.11f);
    EXPECT_NEAR((card->transform()->position() - e).magnitude(), 0.0f, 1e-4f);
}

TEST_F(CellGravityTest, LandingSquashesAndSettles) {
    Layout({"P", "."});
    CellItem* card = Cell(0, 1)->Item();
    Cell(0, 1)->Drop();
    // 0.2 s for the fall, then 0.1 s into the landing, where the card is widest and flattest.
    GameSeconds(0.2f + 0.1f);
    const Engine::Vector3 squashed = card->transform()->localScale();
    EXPECT_NEAR(squashed.x, 1.2f, 0.03f);
    EXPECT_NEAR(squashed.y, 0.8f, 0.03f);
    GameSeconds(0.35f);
    EXPECT_NEAR(card->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(card->transform()->localScale().y, 1.0f, 1e-4f);
}

TEST_F(CellGravityTest, AColumnFallsThreeCellsInThreePassesFedByTheSpawnRow) {
    Layout({"C", "D", "H", "H", "H"});
    // The layout leaves the spawn row empty. It needs a card before the draw, because that card is
    // the first to follow the column down.
    field->FillTopRow();
    // Must come before the recording handler below, or that one would see the spawn cell still
    // empty.
    RefillSpawnRowOnSteps();
    std::vector<std::string> events;
    std::vector<CellItem*> spawnedAt;
    field->OnItemsStepped.Subscribe([&] {
        events.push_back("stepped");
        spawnedAt.push_back(Cell(0, 5)->Item()); // refilled by the handler subscribed first
    });
    field->OnItemsStacked.Subscribe([&] { events.push_back("stacked"); });
    CellItem* d = Cell(0, 3)->Item();
    CellItem* c = Cell(0, 4)->Item();
    CellItem* waiting = Cell(0, 5)->Item();

    Draw({Cell(0, 0), Cell(0, 1), Cell(0, 2)});
    EXPECT_EQ(Picture(), (std::vector<std::string>{"C", "D", ".", ".", "."})); // no fighter: gone at once
    // Three cards at 0.1 s each plus the 0.6 s wait put the refill at 0.9 s. The checks fall at
    // 0.88 s and 0.91 s, just before and just after it.
    GameSeconds(3 * 0.1f + 0.6f - 0.02f);
    EXPECT_FALSE(field->Stacking);
    GameSeconds(0.03f);
    EXPECT_TRUE(field->Stacking);     // the refill starts 0.6 s after the last card's turn
    EXPECT_EQ(Cell(0, 2)->Item(), d); // the grid moves when a pass starts
    for (int pass = 1; pass <= 3; ++pass) {
        GameSeconds(0.2f);
        EXPECT_EQ(std::count(events.begin(), events.end(), "stepped"), pass);
        // The next pass starts as soon as every card of this one has landed.
        EXPECT_EQ(Cell(0, std::max(0, 2 - pass))->Item(), d) << "pass " << pass;
    }
    GameSeconds(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"stepped", "stepped", "stepped", "stacked"}));
    EXPECT_FALSE(field->Stacking);
    // Bottom up: the column that fell, the card that waited above, and one new card per pass.
    ASSERT_EQ(spawnedAt.size(), 3u);
    // Each pass moves the whole column down one row. The card that waited in row 5 ends in row 2,
    // the new cards of the first two passes in rows 3 and 4, and the third one waits in the spawn
    // row.
    const std::vector<CellItem*> column{d, c, waiting, spawnedAt[0], spawnedAt[1], spawnedAt[2]};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(Cell(0, y)->Item(), column[static_cast<size_t>(y)]) << y;
    for (CellItem* item : spawnedAt)
        EXPECT_NE(item, nullptr);
    for (auto& cell : field->Cells) {
        ASSERT_NE(cell->Item(), nullptr);
        EXPECT_EQ(cell->Item()->transform()->position(), cell->GetItemPosition());
    }
}

TEST_F(CellGravityTest, APassThatMovesNothingRestsAtOnce) {
    Layout({"PC", "DH"});
    int stacked = 0, stepped = 0;
    // Stacking is already off when the event is raised, so a handler sees a board at rest. The
    // event comes inside DropItems itself, which is why no time has to pass before the counts are
    // checked.
    field->OnItemsStacked.Subscribe([&] {
        ++stacked;
        EXPECT_FALSE(field->Stacking);
    });
    field->OnItemsStepped.Subscribe([&] { ++stepped; });
    field->DropItems();
    EXPECT_EQ(stacked, 1);
    EXPECT_EQ(stepped, 0);
    EXPECT_FALSE(field->Stacking);
}

TEST_F(CellGravityTest, AHoleTakesACardAtTheFirstRefill) {
    // The environment step turns the hole into an ordinary vacant cell, so the card can fall into
    // it. The grid changes when the pass starts, and the result can be read at once.
    Layout({"P", "O"});
    field->DropItems();
    EXPECT_EQ(Char(Cell(0, 0)), 'P');
}

TEST_F(CellGravityTest, BreakableTilesBlockUntilBroken) {
    Layout({"P", "B"});
    field->DropItems();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"P", "B"}));
}

TEST_F(CellGravityTest, DepthTableGivesTheSameRefillAsWalkingDown) {
    // Boards with blocking tiles and gaps everywhere make both diagonals open often.
    for (uint64_t seed : {3u, 8u, 21u}) {
        std::vector<std::vector<std::string>> results;
        for (bool fast : {true, false}) {
            // Seeded inside the loop so that both lookups get the same layout and the same draws
            // afterwards. One different choice of side would shift the later draws and show up in
            // the final picture.
            Engine::Random::InitState(seed);
            std::vector<std::string> rows;
            for (int y = 0; y < 12; ++y) {
                std::string row;
                for (int x = 0; x < 10; ++x) {
                    const int r = Engine::Random::Range(0, 100);
                    // Out of 100 values, 12 give a blocking tile, 43 a gap and 45 a card, nine for
                    // each of the five kinds. For example 57 is a card, and 57 % 5 = 2 makes it a
                    // D.
                    row += r < 12 ? '#' : r < 55 ? '.' : "PCDHE"[r % 5];
                }
                rows.push_back(row);
            }
            Layout(rows);
            field->FastDepthLookup = fast;
            field->FlowToTheDeepestAdjacentCell = true;
            field->FillTopRow();
            RefillSpawnRowOnSteps();
            field->DropItems();
            Settle(5000);
            ASSERT_FALSE(field->Stacking);
            // The spawn row is included, so a difference in the cards drawn for it is noticed too.
            results.push_back(Picture(true));
            Frames(1);
            // The field is kept for the next run. Without this a second refill handler would be
            // added to the first.
            field->OnItemsStepped.Clear();
        }
        EXPECT_EQ(results[0], results[1]) << "seed " << seed;
    }
}

TEST_F(CellGravityTest, CellsRefuseASecondCardAndReportBadDirections) {
    Layout({"PC"});
    CellItem* pizza = Cell(0, 0)->Item();
    CellItem* chips = Cell(1, 0)->Item();
    capture->Clear();
    // A cell that holds a card keeps it and reports the refusal as three separate warnings; the
    // caller gets no other sign.
    Cell(0, 0)->SetItem(chips);
    EXPECT_EQ(Cell(0, 0)->Item(), pizza);
    EXPECT_EQ(capture->Warnings(),
              (std::vector<std::string>{"Cannot add item <b>CardChips</b>", "    to the cell <b>Cell_0_0</b>",
                                        "    The cell already contains item <b>CardPizza</b>"}));
    capture->Clear();
    EXPECT_EQ(Cell(0, 0)->GetNeighbourCell(8), nullptr);
    EXPECT_EQ(Cell(0, 0)->GetNeighbourCell(-1), nullptr);
    EXPECT_EQ(capture->Warnings(),
              (std::vector<std::string>{
                  "Unsupported direction '8' requested to get the neighbour of 'Cell_0_0'",
                  "Unsupported direction '-1' requested to get the neighbour of 'Cell_0_0'"}));
    EXPECT_EQ(Cell(0, 0)->GetNeighbourCell(FieldDirection::Right), Cell(1, 0));
    EXPECT_EQ(Cell(0, 0)->GetNeighbourCell(FieldDirection::RightUp), Cell(1, 1)); // the spawn row
    EXPECT_EQ(Cell(0, 0)->GetNeighbourCell(FieldDirection::Left), nullptr);
    EXPECT_TRUE(Cell(0, 0)->IsNeighbour(Cell(1, 1)));
    EXPECT_FALSE(Cell(0, 0)->IsNeighbour(Cell(0, 0)));
    EXPECT_FALSE(Cell(0, 0)->IsNeighbour(nullptr));
    // Setting none always clears.
    Cell(1, 0)->SetItem(nullptr);
    EXPECT_EQ(Cell(1, 0)->Item(), nullptr);
}

TEST_F(CellGravityTest, FurthestVacantStartsBelowTheCell) {
    Layout({"..", "P.", ".."});
    // (0,2) is vacant but its first neighbour below holds a card.
    EXPECT_EQ(Cell(0, 2)->GetFurthestAccessibleVacant(FieldDirection::Down), nullptr);
    // The walk passes the vacant cell (1,1) and returns the last vacant one, (1,0). From the
    // bottom row there is no cell to start with, so the result is null.
    EXPECT_EQ(Cell(1, 2)->GetFurthestAccessibleVacant(FieldDirection::Down), Cell(1, 0));
    EXPECT_EQ(Cell(0, 1)->GetFurthestAccessibleVacant(FieldDirection::Down), Cell(0, 0));
    EXPECT_EQ(Cell(1, 0)->GetFurthestAccessibleVacant(FieldDirection::Down), nullptr);
}

TEST_F(CellGravityTest, KeptCountsFollowEveryMove) {
    // Blocking tiles, a breakable one and a hole in the same row force straight and diagonal
    // steps, while the spawn row keeps adding cards. The kept counts must still equal a fresh
    // recount for each kind once the board has settled.
    Layout({"PCDHEPC", ".......", "HE.DP.C", "#.B.O.E", "PPCCDDH"}, true);
    RefillSpawnRowOnSteps();
    field->DropItems();
    Settle();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(field->CountOfKind(k), Recount()[k]) << k;
}
