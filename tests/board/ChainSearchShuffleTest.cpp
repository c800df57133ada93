// Whether a chain can still be drawn, and the shuffle that rearranges a board without one.
#include "BoardFixture.h"

#include "engine/core/KeyCode.h"

using namespace BoardTesting;

namespace {

// Lays out small boards as text rows, top row first, and checks the search for a drawable chain
// against the shuffle that has to produce one. ChainsPresent and DrawableChain are read as two
// views of one search, and the shuffle tests use that search to judge the rearranged board. A
// shuffle is timed: ShuffleItems starts it, game time must pass, then the completion runs and
// Shuffling drops. Cards are tracked by pointer, so a test can tell a moved card from another of
// its kind.
class ChainSearchShuffleTest : public BoardTest {};

} // namespace

TEST_F(ChainSearchShuffleTest, ChainSearch) {
    struct Case {
        std::vector<std::string> rows;
        bool present;
        const char* why;
    };
    // A chain is present only when MinimumChainLength (3) cards can be drawn: pairs are no move.
    const std::vector<Case> cases{
        {{"PCD", "HEP", "CDH"}, false, "no two equal neighbours"},
        {{"PCD", "HEP", "CDP"}, false, "a single vertical pair is no chain"},
        {{"PPCC", "DDHH", "EEPP"}, false, "pairs only"},
        {{"PCD", "HPC", "CDP"}, true, "three on a diagonal"},
        {{"FCD", "HFP", "CDH"}, true, "a power-up between two equal cards"},
        {{"F.P", ".F.", "..."}, false, "two power-ups never join one chain"},
        {{"P#P", "CPC"}, true, "round a tile"},
        {{"P#P", "C.C"}, false, "tiles and holes between equal cards"},
    };
    for (const Case& c : cases) {
        Layout(c.rows);
        EXPECT_EQ(field->ChainsPresent(), c.present) << c.why;
        // The search hands back exactly three cells, the shortest legal chain, or an empty list
        // when there is none.
        EXPECT_EQ(field->DrawableChain().size(), c.present ? 3u : 0u) << c.why;
        Frames(1);
    }
    // A pair waiting for a card in the spawn row does not count.
    Layout({"PC", "PH"});
    // This makes three pizzas in column 0, at heights 0, 1 and 2, but the top one is still in the
    // spawn row.
    AddCard(0, 2, 0);
    EXPECT_FALSE(field->ChainsPresent());
    Frames(1);
    // The drawable chain is one the board accepts: drawn with the scripted touches, it collapses.
    Layout({"CDHE", "PHDP", "EPCD"});
    // Only the D cards at (1,2), (2,1) and (3,0) form a run of three; P and H have touching pairs
    // at best.
    const std::vector<Belmaro::Cell*> chain = field->DrawableChain();
    ASSERT_EQ(chain.size(), 3u);
    int collapsed = 0;
    field->OnCollectionCollapse.Subscribe([&](CollectionChain*) { ++collapsed; });
    Draw(chain);
    EXPECT_EQ(collapsed, 1);
}

TEST_F(ChainSearchShuffleTest, AShuffleLeavesAChainWheneverTheCardsAllowOne) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        // Pairs only, with four pizzas: no move now, but the cards can make one.
        Layout({"PPCC", "DDHH", "EEPP"});
        ASSERT_FALSE(field->ChainsPresent());
        field->ShuffleItems(nullptr);
        GameSeconds(0.3f);
        ASSERT_FALSE(field->Shuffling);
        EXPECT_TRUE(field->ChainsPresent()) << "seed " << seed;
        // Kind 0 is the only one with three or more cards, so the chain found must be made of
        // pizzas.
        EXPECT_EQ(Recount(), (std::map<int, int>{{0, 4}, {1, 2}, {2, 2}, {3, 2}, {4, 2}})) << seed;
        Frames(1);
    }
}

TEST_F(ChainSearchShuffleTest, ShuffleKeepsKindsAndMovesEveryCardButPossiblyTheLast) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Engine::Random::InitState(seed);
        Layout({"PCDHEPC", "C#DHEP.", "PCD.HEP", "EHDCP#C", "PPCCDDE"});
        field->FillTopRow();
        std::vector<CellItem*> spawn;
        for (int x = 0; x < field->Width; ++x)
            spawn.push_back(Cell(x, field->Height - 1)->Item());
        // The spawn row cannot be among these cells: its seven cards stay put and would break the
        // limit on unmoved cards below.
        std::vector<Belmaro::Cell*> live =
            field->CollectLiveCells([](const Belmaro::Cell* c) { return c->Item(); });
        std::map<CellItem*, Belmaro::Cell*> from;
        for (Belmaro::Cell* c : live)
            from[c->Item()] = c;
        const std::map<int, int> kinds = Recount();

        int completed = 0;
        field->ShuffleItems([&] { ++completed; });
        EXPECT_TRUE(field->Shuffling);
        // The two waits bracket the end of the shuffle: still running at 0.22 s, completed once by
        // 0.26 s.
        GameSeconds(0.22f);
        EXPECT_EQ(completed, 0);
        GameSeconds(0.04f);
        ASSERT_EQ(completed, 1) << seed;
        EXPECT_FALSE(field->Shuffling);

        EXPECT_EQ(Recount(), kinds) << seed;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(field->CountOfKind(k), Recount()[k]);
        for (int x = 0; x < field->Width; ++x)
            EXPECT_EQ(Cell(x, field->Height - 1)->Item(), spawn[static_cast<size_t>(x)]);
        std::vector<CellItem*> order;
        for (Belmaro::Cell* c : live)
            order.push_back(from.count(c->Item()) ? c->Item() : nullptr);
        int stayed = 0;
        for (size_t i = 0; i < live.size(); ++i) {
            CellItem* card = live[i]->Item();
            // This has to come before from[card], because operator[] on the map would quietly
            // insert an entry for an unknown card.
            ASSERT_TRUE(from.count(card)) << "every live cell still holds one of the cards";
            EXPECT_EQ(card->transform()->position(), live[i]->GetItemPosition());
            if (from[card] == live[i]) ++stayed;
        }
        // Only the last card in board order may be left where it was.
        EXPECT_LE(stayed, 1) << seed;
        // Looks up the card that started in the last live cell, so that a single unmoved card is
        // accepted there and nowhere else.
        if (stayed == 1) {
            CellItem* lastCard = nullptr;
            for (auto& [card, cell] : from)
                if (cell == live.back()) lastCard = card;
            EXPECT_EQ(live.back()->Item(), lastCard) << seed;
        }
        for (auto& c : field->Cells) {
            if (c->Blocking) {
                EXPECT_EQ(c->Item(), nullptr);
            }
        }
        Frames(1);
    }
}

TEST_F(ChainSearchShuffleTest, ASecondRequestIsIgnoredWithItsCompletion) {
    Layout({"PCD", "HEP"});
    std::vector<std::string> done;
    field->ShuffleItems([&] { done.push_back("first"); });
    GameSeconds(0.1f);
    field->ShuffleItems([&] { done.push_back("second"); });
    // At 0.6 s in total even a queued second shuffle would have ended, as two runs take at most
    // 0.52 s.
    GameSeconds(0.5f);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
}

TEST_F(ChainSearchShuffleTest, OneCardCompletesAtOnceWithoutShuffling) {
    Layout({"P..", "..#"});
    int done = 0;
    // With nothing to swap, the completion runs inside the call itself, so done is already 1
    // without any game time.
    field->ShuffleItems([&] {
        ++done;
        EXPECT_FALSE(field->Shuffling);
    });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(field->Shuffling);
    EXPECT_EQ(Char(Cell(0, 1)), 'P');
    field->ShuffleItems(nullptr); // no completion given: fine
}

TEST_F(ChainSearchShuffleTest, KeyLShufflesAndReportsWhenDone) {
    Layout({"PCD", "HEP"});
    Engine::Input::FeedKey(Engine::KeyCode::L, true);
    // The frame between press and release lets the board see the key go down.
    Frames(1);
    Engine::Input::FeedKey(Engine::KeyCode::L, false);
    EXPECT_TRUE(field->Shuffling);
    GameSeconds(0.3f);
    EXPECT_FALSE(field->Shuffling);
    EXPECT_EQ(FieldLines(), std::vector<std::string>{"Done shuffling"});
}

TEST_F(ChainSearchShuffleTest, RegeneratingDuringAShuffleLeavesAReceptiveBoard) {
    Layout({"PCD", "HEP"});
    field->ShuffleItems(nullptr);
    // The new board arrives mid-shuffle and must not inherit the Shuffling flag, which would keep
    // it from taking touches.
    Layout({"PPP"});
    Frames(30);
    EXPECT_FALSE(field->Shuffling);
    EXPECT_TRUE(field->IsReceptive());
}
