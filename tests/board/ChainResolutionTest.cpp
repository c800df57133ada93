// What a released chain does: the collection timeline in scaled time, damage to breakable
// tiles, the refill, the finisher power-ups by chain length and the use of a collected one.
#include "BoardFixture.h"

using namespace BoardTesting;

namespace {

class ChainResolutionTest : public BoardTest {
protected:
    std::vector<Belmaro::Cell*> Row(int y, int from, int count) {
        std::vector<Belmaro::Cell*> out;
        for (int x = from; x < from + count; ++x)
            out.push_back(Cell(x, y));
        return out;
    }
    // Skips puffs already marked for destruction, which can still hang under the group when it is
    // counted.
    int Puffs() const {
        int n = 0;
        for (Engine::Transform* t : field->FxGroup->children())
            if (t->gameObject()->name() == "CollapsePuff" && !t->gameObject()->IsDestroyRequested()) ++n;
        return n;
    }
};

} // namespace

TEST_F(ChainResolutionTest, TimelineOfACollectedChainInScaledTime) {
    // The first string is the top row, so the chain lies at y = 1 and the breakable tile B at (1,
    // 0), right below its second card.
    Layout({"PPPP", "CBHE"});
    Character* fighter = AddFighter();
    Engine::Time::timeScale = 0.5f; // slow motion stretches every step of the timeline
    // Taken before the draw, because the cells give up their cards when the chain is released.
    std::vector<Engine::Ref<CellItem>> cards;
    for (Belmaro::Cell* c : Row(1, 0, 4))
        cards.emplace_back(c->Item());
    const Engine::Vector3 lastStart = cards[3]->transform()->position();
    // -1 stands for "has not happened yet", which the check on stacked before the refill relies
    // on.
    float visualOver = -1, stacked = -1;
    field->OnItemsVisualCollectionOver.Subscribe([&](CollectionChain*) { visualOver = Engine::Time::time; });
    field->OnItemsStacked.Subscribe([&] { stacked = Engine::Time::time; });

    const float t0 = Engine::Time::time;
    Draw(Row(1, 0, 4));
    // Moves to a moment counted from the release, not by a step: after at(0.28), at(0.33) waits
    // only what is left, about 0.05 s. Frame overshoot thus does not pile up, but the moments must
    // be asked for in rising order.
    auto at = [&](float s) { GameSeconds(t0 + s - Engine::Time::time); };

    at(0.28f);
    EXPECT_EQ(cards[3]->transform()->position(), lastStart); // the 4th card waits its 0.3 s
    EXPECT_EQ(Puffs(), 1);                                   // card 0's puff at 0.25
    at(0.33f);
    EXPECT_NE(cards[3]->transform()->position(), lastStart);
    for (int i = 0; i < 4; ++i) {
        // Start delay plus flight time: 0.5, 0.6, 0.7 and 0.8 s for the four cards. The checks sit
        // 0.02 s to either side.
        const float arrival = 0.1f * static_cast<float>(i) + 0.5f;
        at(arrival - 0.02f);
        EXPECT_TRUE(cards[static_cast<size_t>(i)]) << i;
        at(arrival + 0.02f);
        EXPECT_FALSE(cards[static_cast<size_t>(i)]) << i << " has reached the fighter";
        // Each arrival adds 0.05 to the scale, so it reaches 1.2 after the fourth card.
        EXPECT_FLOAT_EQ(fighter->CurrentCharacterScale, 1.0f + 0.05f * static_cast<float>(i + 1));
        // The tile below the second card takes its hit when that card arrives.
        EXPECT_EQ(Cell(1, 0)->Health, i >= 1 ? 1 : 2) << i;
    }
    // The visual collection is over when the last card arrives, at 0.3 + 0.5 s.
    EXPECT_NEAR(visualOver - t0, 0.8f, 0.02f);
    EXPECT_EQ(Cell(1, 0)->BackgroundExtraObject->sprite->file().filename().string(), "board_breakable_1.svg");
    EXPECT_LT(stacked, 0.0f);
    at(1.05f);
    EXPECT_NEAR(stacked - t0, 1.0f, 0.02f); // the refill at n * 0.1 + 0.6
}

TEST_F(ChainResolutionTest, BreakableTileTakesOneHitPerStraightNeighbourAndThenTakesCards) {
    Layout({"PPP", "CBC"});
    AddFighter();
    auto hits = std::make_shared<int>(0), broken = std::make_shared<int>(0);
    BoardSounds::breakablePreBreak.Play = [hits](float) { ++*hits; };
    BoardSounds::breakableBreak.Play = [broken](float) { ++*broken; };
    // Three cards above the tile: only the one straight above hits it.
    Draw(Row(1, 0, 3));
    GameSeconds(1.0f);
    // The cards at (0, 1) and (2, 1) touch the tile only diagonally, so it drops from 2 to 1 and
    // goes on blocking.
    EXPECT_EQ(Cell(1, 0)->Health, 1);
    EXPECT_EQ(*hits, 1);
    EXPECT_TRUE(Cell(1, 0)->Blocking);
    // The upper row is filled again by hand, so that a second chain can strike the same tile.
    for (int x = 0; x < 3; ++x)
        AddCard(x, 1, 3);
    Draw(Row(1, 0, 3));
    // The middle card arrives at 0.1 + 0.5 = 0.6 s, so the tile has only just broken here.
    GameSeconds(0.62f);
    EXPECT_EQ(*broken, 1);
    EXPECT_FALSE(Cell(1, 0)->Blocking);
    // The cell is free at once, while its broken picture stays on for a moment and is gone by 0.82
    // s.
    EXPECT_TRUE(Cell(1, 0)->BackgroundExtraObject->gameObject()->activeSelf());
    GameSeconds(0.2f);
    EXPECT_FALSE(Cell(1, 0)->BackgroundExtraObject->gameObject()->activeSelf());
    EXPECT_TRUE(Cell(1, 0)->Vacant());
    // A broken tile is an ordinary cell: the next card falls into it.
    GameSeconds(0.5f);
    AddCard(1, 1, 2);
    field->DropItems();
    EXPECT_EQ(Char(Cell(1, 0)), 'D');
}

TEST_F(ChainResolutionTest, FinisherPowerupStrengthByChainLength) {
    struct Case {
        int length;
        int strength; // 0: no power-up
    };
    // Strength grows by 2 at lengths 4, 6 and 8; an odd length earns the same as the even one
    // below it.
    const std::vector<Case> cases{{3, 0}, {4, 2}, {5, 2}, {6, 4}, {7, 4}, {8, 6}, {9, 6}};
    for (const Case& c : cases) {
        Layout({"PPPPPPPPP"});
        auto merged = std::make_shared<int>(0);
        BoardSounds::finisherPowerUpMerge.Play = [merged](float) { ++*merged; };
        std::vector<std::pair<float, float>> seqs;
        BoardSounds::FinisherChainSeq = [&](float a, float b) { seqs.emplace_back(a, b); };
        std::vector<Belmaro::Cell*> chainCells = Row(0, 0, c.length);
        Draw(chainCells);
        // The power-up appears in the cell where the chain ended, without any game time passing.
        Belmaro::Cell* last = chainCells.back();
        auto* powerup = dynamic_cast<CellPowerupFinisher*>(last->Item());
        if (c.strength == 0) {
            EXPECT_EQ(last->Item(), nullptr) << c.length;
            EXPECT_EQ(*merged, 0);
        } else {
            ASSERT_NE(powerup, nullptr) << c.length;
            EXPECT_EQ(powerup->Strength, c.strength) << c.length;
            EXPECT_EQ(powerup->Caption->text, std::to_string(c.strength));
            // The id -1 keeps a power-up apart from the card kinds, which count from 0.
            EXPECT_EQ(powerup->Id, -1);
            EXPECT_EQ(*merged, 1);
            // Only the last call belongs to the merge, as reaching a finisher length while drawing
            // has already made calls of its own.
            EXPECT_EQ(seqs.back(), std::make_pair(0.1f, 1.0f));
            for (Belmaro::Cell* other : chainCells) {
                if (other != last) {
                    EXPECT_EQ(other->Item(), nullptr);
                }
            }
        }
        Frames(1);
    }
}

TEST_F(ChainResolutionTest, PowerupsNeedTheTracingConfiguration) {
    // Five cards would otherwise earn a power-up of strength 2, so the empty last cell is due to
    // this setting alone.
    Balance::Config.TracingFinisherPowerups = 0;
    Layout({"PPPPP"});
    Draw(Row(0, 0, 5));
    EXPECT_EQ(Cell(4, 0)->Item(), nullptr);
}

TEST_F(ChainResolutionTest, ACollectedPowerupArmsTheFinisherAndLeavesNoNewOne) {
    Layout({"PPPFPP"});
    AddFighter();
    dynamic_cast<CellPowerupFinisher*>(Cell(3, 0)->Item())->Setup(4);
    std::vector<std::string> order;
    BoardSounds::FinisherBurstSeq = [&](float in, float out) {
        EXPECT_EQ(in, 0.35f);
        EXPECT_EQ(out, 0.75f);
        order.push_back("burst");
    };
    field->OnItemsVisualCollectionOver.Subscribe(
        [&](CollectionChain* c) { order.push_back("over " + std::to_string(c->CurrentChainLength())); });
    // A leftover value that differs from the power-up's 4 shows that the strength is replaced,
    // neither kept nor added to.
    Character::FinisherStrength = 9;
    Draw(Row(0, 0, 6));
    EXPECT_EQ(Character::FinisherStrength, 4);
    EXPECT_EQ(Cell(5, 0)->Item(), nullptr); // the chain held a power-up: no new one
    // The sixth card starts after 0.5 s and flies for 0.5 s. Nothing may be reported at 0.97 s,
    // and by 1.03 s the burst must have come before the end of the collection.
    GameSeconds(0.5f + 0.5f - 0.03f);
    EXPECT_TRUE(order.empty());
    GameSeconds(0.06f);
    EXPECT_EQ(order, (std::vector<std::string>{"burst", "over 6"}));

    // The next collection without a power-up clears the strength.
    Frames(1);
    Layout({"PPP"});
    Draw(Row(0, 0, 3));
    // Cleared on release, with no wait for the cards to fly.
    EXPECT_EQ(Character::FinisherStrength, 0);
}

TEST_F(ChainResolutionTest, AShortChainChangesNothing) {
    Layout({"PPC"});
    AddFighter();
    int ended = 0, collapsed = 0;
    field->OnCollectionEnd.Subscribe([&](CollectionChain* c) {
        ++ended;
        EXPECT_EQ(c->CurrentChainLength(), 2);
    });
    field->OnCollectionCollapse.Subscribe([&](CollectionChain*) { ++collapsed; });
    // Kept to compare the card itself later: an equal new card in its place would leave the
    // picture the same.
    CellItem* first = Cell(0, 0)->Item();
    Draw(Row(0, 0, 2));
    GameSeconds(1.5f);
    // A chain of two still ends with its event; only the collapse, and with it the refill, is left
    // out.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(collapsed, 0);
    EXPECT_EQ(Cell(0, 0)->Item(), first);
    EXPECT_FALSE(first->Highlighted());
    EXPECT_FALSE(field->Stacking);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"PPC"}));
}

TEST_F(ChainResolutionTest, WithoutAFighterCardsVanishAndTheRefillStillRuns) {
    Layout({"...", "PPP"});
    field->FillTopRow();
    // Each step of the fall empties the top row. Filling it again here supplies the cards that the
    // lower row and the top row need.
    field->OnItemsStepped.Subscribe([this] { field->FillTopRow(); });
    int over = 0, stacked = 0;
    field->OnItemsVisualCollectionOver.Subscribe([&](CollectionChain*) { ++over; });
    field->OnItemsStacked.Subscribe([&] { ++stacked; });
    std::vector<Engine::Ref<CellItem>> cards;
    for (Belmaro::Cell* c : Row(0, 0, 3))
        cards.emplace_back(c->Item());
    Draw(Row(0, 0, 3));
    Frames(1);
    for (auto& c : cards)
        EXPECT_FALSE(c);
    GameSeconds(3.0f);
    // This event depends on cards reaching a fighter, so code waiting for it hears nothing on such
    // a board.
    EXPECT_EQ(over, 0);
    EXPECT_EQ(stacked, 1);
    for (const std::string& row : Picture())
        EXPECT_EQ(row.find('.'), std::string::npos) << row;
}

TEST_F(ChainResolutionTest, EventsAndLogLinesInOrder) {
    Layout({"PPP"});
    std::vector<std::string> events;
    field->OnCollectionBegin.Subscribe([&] { events.push_back("begin"); });
    field->OnCollectionCollapse.Subscribe([&](CollectionChain*) { events.push_back("collapse"); });
    field->OnCollectionEnd.Subscribe([&](CollectionChain*) { events.push_back("end"); });
    int lowCutIn = 0, lowCutOut = 0;
    BoardSounds::CollectionBeginLowCut = [&] { ++lowCutIn; };
    BoardSounds::CollectionEndLowCut = [&] { ++lowCutOut; };
    Draw(Row(0, 0, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "collapse", "end"}));
    EXPECT_EQ(lowCutIn, 1);
    EXPECT_EQ(lowCutOut, 1);
    // The log runs in another order than the events: the collapse event comes before the end
    // event, yet its line is written after "Collection Ended".
    EXPECT_EQ(FieldLines(), (std::vector<std::string>{"Collection Started -->", "<-- Collection Ended",
                                                      "Collapsing 3 item(s)"}));
    // The chain keeps its cells for whoever reads it after the cards have flown.
    EXPECT_EQ(field->Chain->CurrentChainLength(), 3);
}

TEST_F(ChainResolutionTest, CardsCollectedInTheMiddleOfAStepDoNotStallTheRefill) {
    // Scripted touches (a tutorial's hint) do not wait for the board to rest.
    Layout({"PPP", "...", "CDE"});
    int stacked = 0;
    field->OnItemsStacked.Subscribe([&] { ++stacked; });
    field->DropItems();
    // Long enough for the step to have begun, too short for it to finish. The cards already belong
    // to row 1 while they are still falling.
    GameSeconds(0.1f);
    ASSERT_TRUE(field->Stacking);
    Draw({Cell(0, 1), Cell(1, 1), Cell(2, 1)});
    GameSeconds(2.0f);
    EXPECT_FALSE(field->Stacking);
    // A cell still listed here would keep the board waiting for a card that has been collected.
    EXPECT_TRUE(field->CollectDroppingCells().empty());
    // The interrupted fall and the chain's own refill may each report, so the exact number is left
    // open.
    EXPECT_GE(stacked, 1);
    EXPECT_TRUE(field->IsReceptive());
}
