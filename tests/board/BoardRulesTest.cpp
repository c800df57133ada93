// The board's scene-free rules: drop steps, card choice under limits, chain search, shuffle.
#include "board/BoardRules.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using Belmaro::BoardRules;
using Belmaro::DropStep;
using Belmaro::DropSurroundings;

namespace {

// Base case for the tests below: there is a row underneath and both diagonals are available, while
// every other field keeps its default. Each test then changes only the fields its case is about.
DropSurroundings OpenBoth() {
    DropSurroundings s;
    s.hasDown = true;
    s.leftDownAvailable = s.rightDownAvailable = true;
    return s;
}

} // namespace

// Each case calls ChooseDropStep without a depth callback and must have one fixed answer. The
// generator is not seeded here, so a case that left both diagonals open as the deciding choice
// would come down to a random side and fail now and then.
TEST(BoardRulesTest, DropStepTable) {
    struct Case {
        std::string name;
        DropSurroundings s;
        DropStep expected;
    };
    std::vector<Case> cases;
    {
        // Both diagonals stay available on purpose: a missing row below has to overrule them.
        DropSurroundings s = OpenBoth();
        s.hasDown = false;
        cases.push_back({"bottom row never moves", s, DropStep::None});
    }
    {
        DropSurroundings s = OpenBoth();
        s.downVacant = true;
        cases.push_back({"straight down wins over open diagonals", s, DropStep::Down});
    }
    {
        // Starts from the defaults instead of OpenBoth, so neither diagonal is marked available.
        DropSurroundings s;
        s.hasDown = true;
        cases.push_back({"no diagonal available", s, DropStep::None});
    }
    {
        DropSurroundings s = OpenBoth();
        s.rightDownAvailable = false;
        cases.push_back({"only the left diagonal", s, DropStep::LeftDown});
    }
    {
        DropSurroundings s = OpenBoth();
        s.leftHasItem = true;
        cases.push_back({"a card beside closes its diagonal", s, DropStep::RightDown});
    }
    {
        // The left corner is closed by the pair of side and below. The right corner shares the
        // same blocking tile below but has no blocking side, so it stays open and takes the card.
        DropSurroundings s = OpenBoth();
        s.leftBlocking = s.downBlocking = true;
        cases.push_back({"two blocking tiles at the corner close it", s, DropStep::RightDown});
    }
    {
        // The card on the left closes that side, which leaves the right diagonal as the only way
        // down. If a blocking side alone closed it, the answer would be None.
        DropSurroundings s = OpenBoth();
        s.rightBlocking = true; // side blocking alone keeps it open
        s.leftHasItem = true;
        cases.push_back({"one blocking tile keeps the diagonal open", s, DropStep::RightDown});
    }
    {
        // The counterpart of the case before: now only the tile below blocks. Again the left side
        // is shut by a card so that the result needs no draw.
        DropSurroundings s = OpenBoth();
        s.downBlocking = true;
        s.leftHasItem = true;
        cases.push_back({"blocking below alone keeps it open", s, DropStep::RightDown});
    }
    {
        DropSurroundings s = OpenBoth();
        s.leftHasItem = s.rightHasItem = true;
        cases.push_back({"both sides hold cards", s, DropStep::None});
    }
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::ChooseDropStep(c.s, true), c.expected) << c.name;
}

// A smaller row number is deeper, and -1 means that side has no depth and loses to any real row.
// So (0, 3) goes left, (4, 1) goes right, and (-1, 5) goes right although -1 is the smaller
// number.
TEST(BoardRulesTest, DeepestSideWinsAndTiesAreRandom) {
    Engine::Random::InitState(7);
    EXPECT_EQ(BoardRules::DeeperSide(0, 3), DropStep::LeftDown);
    EXPECT_EQ(BoardRules::DeeperSide(4, 1), DropStep::RightDown);
    EXPECT_EQ(BoardRules::DeeperSide(-1, 5), DropStep::RightDown);
    EXPECT_EQ(BoardRules::DeeperSide(2, -1), DropStep::LeftDown);

    // Depth is asked only when both diagonals are open and the deeper side decides.
    int asked = 0;
    // Stands in for the depth search and counts its calls. Row 0 on the right is deeper than row 2
    // on the left, so the call that uses it must answer RightDown.
    auto depth = [&](DropSurroundings& s) {
        ++asked;
        s.leftDepthRow = 2;
        s.rightDepthRow = 0;
    };
    EXPECT_EQ(BoardRules::ChooseDropStep(OpenBoth(), true, depth), DropStep::RightDown);
    // Neither of the next two calls may ask for depth: the first has a single open diagonal, the
    // second has the deeper rule switched off. Their results are ignored; only the count, still 1
    // from the call above, matters.
    DropSurroundings one = OpenBoth();
    one.rightDownAvailable = false;
    BoardRules::ChooseDropStep(one, true, depth);
    BoardRules::ChooseDropStep(OpenBoth(), false, depth);
    EXPECT_EQ(asked, 1);

    // Equal depth, no depth on either side, and the deeper rule switched off: about half each.
    struct Tie {
        int left, right;
        bool flow;
    };
    // The third entry would go left each time if the rule were on, since row 0 is deeper than row
    // 3. With the flag false it has to split like the real ties.
    for (Tie t : {Tie{1, 1, true}, Tie{-1, -1, true}, Tie{0, 3, false}}) {
        int left = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            auto d = [&](DropSurroundings& s) {
                s.leftDepthRow = t.left;
                s.rightDepthRow = t.right;
            };
            if (BoardRules::ChooseDropStep(OpenBoth(), t.flow, d) == DropStep::LeftDown) ++left;
        }
        // Accepts 1600 to 2400 lefts out of 4000, far wider than chance needs for a fair draw, yet
        // narrow enough to catch a side that is favoured.
        EXPECT_NEAR(left, n / 2, n / 10) << t.left << " " << t.right << " " << t.flow;
    }
}

TEST(BoardRulesTest, RandomSideDrawsZeroForLeft) {
    // The side is one draw in [0, 2): replaying the generator gives the same sides.
    Engine::Random::InitState(99);
    // The draws are recorded first and the generator is then reset to the same seed. RandomSide
    // must therefore use exactly one draw per call; an extra one would shift all later sides
    // against the list.
    std::vector<int> draws;
    for (int i = 0; i < 50; ++i)
        draws.push_back(Engine::Random::Range(0, 2));
    Engine::Random::InitState(99);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BoardRules::RandomSide(),
                  draws[static_cast<size_t>(i)] == 0 ? DropStep::LeftDown : DropStep::RightDown);
}

TEST(BoardRulesTest, PickTemplateIndexHonoursLimits) {
    // The ids run from 0 in order, so the template index that comes back equals the kind and can
    // be used as the key of the counts below.
    const std::vector<int> ids{0, 1, 2, 3, 4};
    const std::vector<int> limitIds{0, 1, 2, 3, 4};
    const std::vector<int> max{10, 9, 10, 10, 10};
    Engine::Random::InitState(3);
    // Kinds 0 and 1 are at their limits: only 2, 3, 4 come out, each about a third of the time.
    std::map<int, int> seen;
    // The last argument holds the current counts. Kind 0 has 10 of 10 and kind 1 has 9 of 9, so
    // both are out; kind 3 with 8 of 10 is still in and is not made rarer by being close to its
    // limit.
    for (int i = 0; i < 3000; ++i)
        ++seen[BoardRules::PickTemplateIndex(ids, limitIds, max, {10, 9, 0, 8, 0})];
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.count(1), 0u);
    for (int k : {2, 3, 4})
        EXPECT_NEAR(seen[k], 1000, 150) << k;

    // One below the limit is still a candidate.
    seen.clear();
    // Here kinds 0 and 1 stand at 9 of 10 and 8 of 9, while the other three are full.
    for (int i = 0; i < 500; ++i)
        ++seen[BoardRules::PickTemplateIndex(ids, limitIds, max, {9, 8, 10, 10, 10})];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    // Every kind excluded: any template may be chosen.
    seen.clear();
    // With all five at their limits the candidate list would be empty. The pick falls back to the
    // whole set, so a card always comes out.
    for (int i = 0; i < 1000; ++i)
        ++seen[BoardRules::PickTemplateIndex(ids, limitIds, max, {10, 9, 10, 10, 10})];
    EXPECT_EQ(seen.size(), 5u);

    // One draw per card, the same draw as a plain pick among the candidates.
    Engine::Random::InitState(11);
    // Only kind 0 is full, which leaves 1, 2, 3, 4 in template order. A draw of 2 must give kind 3
    // in both runs, so reordering the candidates or drawing more than once per pick breaks the
    // match.
    std::vector<int> picks;
    for (int i = 0; i < 20; ++i)
        picks.push_back(BoardRules::PickTemplateIndex(ids, limitIds, max, {10, 0, 0, 0, 0}));
    Engine::Random::InitState(11);
    const std::vector<int> rest{1, 2, 3, 4};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(picks[static_cast<size_t>(i)], rest[static_cast<size_t>(Engine::Random::Range(0, 4))]);
}

// Each grid is read through a callback, which lets the test check the answer and also which cells
// were looked at. Neighbours include diagonals, and one chain holds a single kind plus at most one
// power-up.
TEST(BoardRulesTest, ChainSearchAsksForAChainThatCanBeCollected) {
    constexpr int N = BoardRules::NoCard, F = BoardRules::Powerup;
    struct Case {
        std::string name;
        std::vector<std::vector<int>> rows; // bottom row first, the last row is the spawn row
        // The minimum chain length asked for. The same grid appears with different lengths where
        // the limit itself is the point: the star of four has a centre touching three tips that do
        // not touch each other, so 3 is reachable and 4 would need the centre twice.
        int length;
        bool expected;
    };
    const std::vector<Case> cases{
        {"no equal neighbours", {{0, 1, 0}, {2, 3, 2}, {0, 0, 0}}, 3, false},
        {"pairs only are no chain of three", {{0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0}}, 3, false},
        {"the same pairs are chains of two", {{0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0}}, 2, true},
        {"three in a row", {{0, 1, 2}, {4, 4, 4}, {0, 0, 0}}, 3, true},
        {"three around a corner, diagonals included", {{0, 1, 2}, {3, 0, 0}, {1, 1, 1}}, 3, true},
        {"the spawn row is never looked at", {{0, 1, 2}, {3, 4, 0}, {3, 0, 0}}, 3, false},
        {"a power-up joins a pair", {{0, 1, 2}, {3, 3, F}, {0, 0, 0}}, 3, true},
        {"a power-up may sit between two cards", {{3, 1, 2}, {1, F, 3}, {0, 0, 0}}, 3, true},
        {"two power-ups never share a chain", {{F, F}, {0, 0}}, 2, false},
        {"two power-ups and one card are no chain", {{F, 0, F}, {3, 1, 2}, {0, 0, 0}}, 3, false},
        {"a star of four is a chain of three", {{0, 1, 0}, {1, 0, 1}, {2, 0, 2}, {0, 0, 0}}, 3, true},
        {"a chain never crosses itself", {{0, 1, 0}, {1, 0, 1}, {2, 0, 2}, {0, 0, 0}}, 4, false},
        {"gaps are not cards", {{N, N, 2}, {N, 2, N}, {0, 0, 0}}, 3, false},
        {"a chain does not jump a gap", {{1, N, 1}, {1, 3, 4}, {0, 0, 0}}, 3, false},
        {"a longer minimum wants a longer chain", {{0, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}}, 5, false},
        {"four cards winding across rows", {{0, 0, 1, 1}, {1, 2, 0, 0}, {1, 1, 1, 1}}, 4, true},
        {"one card is a chain of one", {{N, N}, {N, 4}, {0, 0}}, 1, true},
        {"a board without cards has none", {{N, N}, {N, N}, {0, 0}}, 1, false},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.rows[0].size());
        // The last row is the spawn row and is left out, so a grid of three rows has two live
        // ones.
        const int live = static_cast<int>(c.rows.size()) - 1;
        int reads = 0;
        auto idAt = [&](int x, int y) {
            EXPECT_LT(y, live) << c.name;
            ++reads;
            return c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        };
        // The callback itself fails the case if a row at or above the live count is requested.
        EXPECT_EQ(BoardRules::ChainsPresent(width, live, c.length, idAt), c.expected) << c.name;
        // The total has to be one read per live cell, even when a chain turns up at once, so the
        // search must not go back to the callback while it tries paths.
        EXPECT_EQ(reads, width * live) << c.name;
    }
}

// Checks the path itself and not just the yes or no. The longest chain is cells 1, 2, 6, 9, that
// is 2, 2, power-up, 2, so lengths 1 to 4 succeed and 5 fails.
TEST(BoardRulesTest, TheChainFoundFollowsTheChainRules) {
    constexpr int F = BoardRules::Powerup;
    // Bottom row first: a snake of 2s with a power-up in it, and a lone pair of 1s.
    const std::vector<int> grid{1, 2, 2, 0, //
                                1, 3, F, 0, //
                                4, 2, 3, 4};
    for (int length = 1; length <= 5; ++length) {
        std::vector<int> path;
        const bool found = BoardRules::FindChain(grid, 4, 3, length, &path);
        EXPECT_EQ(found, length <= 4) << length;
        if (!found) continue;
        ASSERT_EQ(static_cast<int>(path.size()), length);
        // The power-up value doubles as "no kind seen yet". A path may begin with the power-up,
        // and the kind is then set by the first real card after it.
        int kind = F, powerups = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            const int k = grid[static_cast<size_t>(path[i])];
            if (k == F)
                ++powerups;
            else if (kind == F)
                kind = k;
            else
                EXPECT_EQ(k, kind) << length;
            if (i == 0) continue;
            // Cells are numbered row by row, so with a width of 4 the column is the remainder and
            // the row the quotient. Cell 6 is (2, 1) and cell 9 is (1, 2): dx is -1 and dy is 1, a
            // legal diagonal step.
            const int dx = path[i] % 4 - path[i - 1] % 4, dy = path[i] / 4 - path[i - 1] / 4;
            EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << length;
        }
        EXPECT_LE(powerups, 1);
        // Sorting a copy puts a cell used twice side by side, where adjacent_find sees it; the
        // path keeps its own order.
        std::vector<int> sorted = path;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "never crosses itself";
    }
}

TEST(BoardRulesTest, TheShuffleLeavesAChainWheneverTheCardsAllowOne) {
    constexpr int N = BoardRules::NoCard, F = BoardRules::Powerup;
    struct Case {
        std::string name;
        int width, rows;
        std::vector<int> grid; // bottom row first; N: a cell without a card
        bool chainPossible;
    };
    // The impossible cases fail for different reasons: one has no kind with three cards and no
    // power-up, the other has three equal cards but only the four corners to put them in, none of
    // which touch.
    const std::vector<Case> cases{
        // Five kinds, two of each but one: a plain shuffle rarely leaves three of a kind together.
        {"three of one kind among pairs", 4, 3, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 5}, true},
        {"a power-up makes up the third card", 4, 2, {0, 1, 2, 3, 0, F, 4, 5}, true},
        {"holes leave one run of three cells", 3, 3, {0, N, 1, N, 2, N, 3, 0, 0}, true},
        {"pairs only can never chain", 4, 2, {0, 0, 1, 1, 2, 2, 3, 3}, false},
        {"three cards but no three cells in a run", 3, 3, {0, N, 0, N, N, N, 0, N, 1}, false},
    };
    for (const Case& c : cases) {
        // Two parallel lists: the grid positions that hold a card, and the kind of the card there.
        // Empty cells are skipped, so the shuffle never gets them as destinations.
        std::vector<int> cells, kinds;
        for (int i = 0; i < c.width * c.rows; ++i) {
            if (c.grid[static_cast<size_t>(i)] == N) continue;
            cells.push_back(i);
            kinds.push_back(c.grid[static_cast<size_t>(i)]);
        }
        // Many seeds are tried because a lucky plain shuffle could pass on one. The impossible
        // cases must likewise stay without a chain for each seed.
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Engine::Random::InitState(seed);
            const std::vector<int> a =
                BoardRules::ShuffleAssignmentWithChain(c.width, c.rows, 3, cells, kinds);
            ASSERT_EQ(a.size(), cells.size());
            std::vector<int> after(c.grid.size(), N);
            std::vector<char> taken(cells.size(), 0);
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_FALSE(taken[static_cast<size_t>(a[i])]) << c.name << ": each cell takes one card";
                taken[static_cast<size_t>(a[i])] = 1;
                // The result maps card i to an index in the cell list, not to a grid position,
                // hence the double lookup. In the third case the list is 0, 2, 4, 6, 7, 8, so a
                // result of 4 puts the card on grid cell 7.
                after[static_cast<size_t>(cells[static_cast<size_t>(a[i])])] = kinds[i];
            }
            EXPECT_EQ(BoardRules::FindChain(after, c.width, c.rows, 3, nullptr), c.chainPossible)
                << c.name << ", seed " << seed;
        }
    }
}

namespace {

// The shuffle's destinations as a plain list walk (quadratic), for comparison.
std::vector<int> ReferenceAssignment(int n) {
    // Destinations still free, kept in ascending order. That order decides which cell a draw
    // stands for, so it is part of what is compared.
    std::vector<int> remaining(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        remaining[static_cast<size_t>(i)] = i;
    std::vector<int> result(static_cast<size_t>(n));
    for (int card = 0; card < n; ++card) {
        std::vector<int> candidates;
        for (int c : remaining)
            if (c != card) candidates.push_back(c);
        // The candidates run out only for the last card, when the one free cell is its own. It
        // then stays put and nothing is drawn. For three cards, the draws 0 and 0 send card 0 to
        // cell 1 and card 1 to cell 0, leaving card 2 on cell 2.
        int target = card;
        if (!candidates.empty())
            target = candidates[static_cast<size_t>(
                Engine::Random::Range(0, static_cast<int>(candidates.size())))];
        // Erasing shifts the rest down without reordering it, unlike swapping with the last
        // element, which would change what later draws mean.
        auto it = std::find(remaining.begin(), remaining.end(), target);
        if (it != remaining.end()) remaining.erase(it);
        result[static_cast<size_t>(card)] = target;
    }
    return result;
}

} // namespace

TEST(BoardRulesTest, ShuffleAssignmentMatchesTheListWalkAndMovesEveryCard) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // Sizes run from 2 to 38, and 200 seeds go through each of them at least five times.
        const int n = 2 + static_cast<int>(seed % 37);
        Engine::Random::InitState(seed);
        // Both versions start from the same seed, so equality requires the same draws in the same
        // order and not merely a valid shuffle.
        const std::vector<int> got = BoardRules::ShuffleAssignment(n);
        Engine::Random::InitState(seed);
        const std::vector<int> expected = ReferenceAssignment(n);
        ASSERT_EQ(got, expected) << "seed " << seed;
        // A permutation; every card but possibly the last moves.
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
        // The last card is left out of the check, since it takes whatever cell remains and that
        // may be its own.
        for (int i = 0; i < n - 1; ++i)
            ASSERT_NE(got[static_cast<size_t>(i)], i) << "seed " << seed;
    }
    // The sizes below the loop's range: no cards give an empty result, and a single card has
    // nowhere else to go.
    EXPECT_TRUE(BoardRules::ShuffleAssignment(0).empty());
    EXPECT_EQ(BoardRules::ShuffleAssignment(1), std::vector<int>{0});
}

TEST(BoardRulesTest, ShuffleLastCardSometimesStays) {
    // With two cards the first takes the other cell, and the last is left with its own.
    Engine::Random::InitState(5);
    // Card 0 can only choose cell 1, and card 1 then gets cell 0, so this result does not depend
    // on the seed.
    EXPECT_EQ(BoardRules::ShuffleAssignment(2), (std::vector<int>{1, 0}));
    int stayed = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<int> a = BoardRules::ShuffleAssignment(3);
        if (a[2] == 2) ++stayed;
    }
    // With three cards the last stays only if card 0 takes cell 1 and card 1 takes cell 0, about
    // one shuffle in four. Both bounds are needed to show that it happens sometimes but not
    // always.
    EXPECT_GT(stayed, 0);
    EXPECT_LT(stayed, 300);
}
