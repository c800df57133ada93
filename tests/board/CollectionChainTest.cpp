// The chain under the finger: eight directions, one kind plus at most one power-up, one step
// of backtracking, the line, highlight and dim looks, haptics, the finisher-ready feedback,
// and the touch input of cells and of the board's background.
#include "BoardFixture.h"

#include "haptics/HapticsKit.h"

using namespace BoardTesting;

namespace {

class CollectionChainTest : public BoardTest {
protected:
    CollectionChain* chain() const { return field->Chain.get(); }
    // The chain as placements "x,y x,y ...".
    std::string ChainText() const {
        std::string s;
        for (Belmaro::Cell* c : chain()->CollectCells()) {
            if (!s.empty()) s += " ";
            s += std::to_string(c->Placement.X) + "," + std::to_string(c->Placement.Y);
        }
        return s;
    }
    // Counts the plays of a sound cue.
    static std::shared_ptr<int> Count(SoundCue& cue) {
        auto n = std::make_shared<int>(0);
        cue.Play = [n](float volume) {
            EXPECT_EQ(volume, 1.0f);
            ++*n;
        };
        return n;
    }
};

} // namespace

TEST_F(CollectionChainTest, EqualNeighboursInEightDirectionsJoin) {
    // Row 0 at the bottom: a diagonal of pizzas and a straight run of chips.
    Layout({"CDP", "EPH", "PCC"});
    Draw({Cell(0, 0), Cell(1, 1), Cell(2, 2)}, false);
    EXPECT_EQ(ChainText(), "0,0 1,1 2,2");
    EXPECT_EQ(chain()->ChainItemId, 0);
    EXPECT_EQ(chain()->CurrentChainLength(), 3);
    field->NotifyCellMouseUp();
    Frames(1);
    Draw({Cell(2, 0), Cell(1, 0)}, false);
    EXPECT_EQ(ChainText(), "2,0 1,0");
    EXPECT_EQ(chain()->ChainItemId, 1);
}

TEST_F(CollectionChainTest, OtherKindsAndFarCardsAreSkippedWithoutBreakingTheChain) {
    Layout({"PPP", "PCP", "PPC"});
    // (0,0) P, then the chips at (1,1) is ignored; (2,0) is not next to (0,0); (1,0) is.
    Draw({Cell(0, 0), Cell(1, 1), Cell(2, 1), Cell(1, 0), Cell(2, 1)}, false);
    EXPECT_EQ(ChainText(), "0,0 1,0 2,1");
}

TEST_F(CollectionChainTest, BacktrackingRemovesOnlyTheLastCard) {
    Layout({"PPPP"});
    Draw({Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(3, 0)}, false);
    EXPECT_EQ(ChainText(), "0,0 1,0 2,0 3,0");
    field->NotifyMouseEnter(Cell(1, 0)); // an older card: nothing, the chain never crosses itself
    EXPECT_EQ(ChainText(), "0,0 1,0 2,0 3,0");
    field->NotifyMouseEnter(Cell(2, 0)); // the second-to-last: one step back
    EXPECT_EQ(ChainText(), "0,0 1,0 2,0");
    field->NotifyMouseEnter(Cell(1, 0));
    EXPECT_EQ(ChainText(), "0,0 1,0");
    field->NotifyMouseEnter(Cell(0, 0));
    EXPECT_EQ(ChainText(), "0,0");
    field->NotifyMouseEnter(Cell(0, 0)); // alone: nothing to remove
    EXPECT_EQ(ChainText(), "0,0");
    EXPECT_FALSE(Cell(1, 0)->Item()->Highlighted());
    EXPECT_TRUE(Cell(0, 0)->Item()->Highlighted());
}

TEST_F(CollectionChainTest, TilesWithoutCardsNeverJoin) {
    Layout({"P#P", "O.P"}, false, false);
    Draw({Cell(1, 1)}, false); // a blocking tile
    EXPECT_EQ(ChainText(), "");
    field->NotifyMouseEnter(Cell(0, 0)); // a hole
    field->NotifyMouseEnter(Cell(1, 0)); // an empty cell
    EXPECT_EQ(ChainText(), "");
    field->NotifyMouseEnter(Cell(0, 1));
    field->NotifyMouseEnter(Cell(1, 1));
    field->NotifyMouseEnter(Cell(1, 0));
    EXPECT_EQ(ChainText(), "0,1");
}

TEST_F(CollectionChainTest, OnePowerupAnywhereAndTheKindComesFromTheFirstKind) {
    Layout({"FFP", "CPC"});
    auto added = Count(BoardSounds::finisherPowerUpCellAdd);
    // Starting on a power-up: no kind yet; the first card of a kind sets it.
    Draw({Cell(0, 1), Cell(1, 0)}, false);
    EXPECT_EQ(chain()->ChainItemId, 0);
    EXPECT_TRUE(chain()->ContainsFinisherPowerup());
    field->NotifyMouseEnter(Cell(1, 1)); // a second power-up is refused
    field->NotifyMouseEnter(Cell(2, 0)); // chips: not the chain's kind
    field->NotifyMouseEnter(Cell(2, 1)); // pizza: joins
    EXPECT_EQ(ChainText(), "0,1 1,0 2,1");
    EXPECT_EQ(*added, 4); // every neighbour entered while the chain holds a power-up, taken or not
    field->NotifyCellMouseUp();
    Frames(1);

    Layout({"PFC", "CPF"});
    Draw({Cell(0, 1), Cell(1, 1), Cell(2, 1)}, false); // pizza, power-up, then chips refused
    EXPECT_EQ(ChainText(), "0,1 1,1");
    field->NotifyMouseEnter(Cell(1, 0));
    field->NotifyMouseEnter(Cell(2, 0)); // the second power-up
    EXPECT_EQ(ChainText(), "0,1 1,1 1,0");
    EXPECT_EQ(chain()->ChainItemId, 0);
}

TEST_F(CollectionChainTest, FinisherReadyFeedbackAtTheThreeLengths) {
    Layout({"PPPPPPPPP"});
    auto low = Count(BoardSounds::finisherChainLow), med = Count(BoardSounds::finisherChainMed),
         high = Count(BoardSounds::finisherChainHigh);
    std::vector<std::pair<float, float>> seqs;
    BoardSounds::FinisherChainSeq = [&](float in, float out) { seqs.emplace_back(in, out); };
    std::vector<Belmaro::Cell*> row;
    for (int x = 0; x < 9; ++x)
        row.push_back(Cell(x, 0));

    Draw({row[0], row[1], row[2], row[3]}, false);
    EXPECT_EQ(*low, 1);
    EXPECT_TRUE(chain()->LowFinisherReadyEffect->isPlaying());
    EXPECT_EQ(chain()->LowFinisherReadyEffect->transform()->position(), row[3]->GetItemPosition());
    // Backing off and reaching the length again plays it again.
    field->NotifyMouseEnter(row[2]);
    field->NotifyMouseEnter(row[3]);
    EXPECT_EQ(*low, 2);
    for (int x = 4; x < 9; ++x)
        field->NotifyMouseEnter(row[static_cast<size_t>(x)]);
    EXPECT_EQ(*med, 1);
    EXPECT_EQ(*high, 1);
    EXPECT_TRUE(chain()->MedFinisherReadyEffect->isPlaying());
    EXPECT_TRUE(chain()->HighFinisherReadyEffect->isPlaying());
    EXPECT_EQ(seqs, (std::vector<std::pair<float, float>>{
                        {0.05f, 0.35f}, {0.05f, 0.35f}, {0.05f, 0.5f}, {0.05f, 0.75f}}));
}

TEST_F(CollectionChainTest, AChainWithAPowerupHasNoReadyFeedback) {
    Layout({"FPPPPPPPP"});
    auto low = Count(BoardSounds::finisherChainLow), high = Count(BoardSounds::finisherChainHigh);
    std::vector<Belmaro::Cell*> row;
    for (int x = 0; x < 9; ++x)
        row.push_back(Cell(x, 0));
    Draw(row, false);
    EXPECT_EQ(chain()->CurrentChainLength(), 9);
    EXPECT_EQ(*low, 0);
    EXPECT_EQ(*high, 0);
    EXPECT_FALSE(chain()->LowFinisherReadyEffect->isPlaying());
}

TEST_F(CollectionChainTest, LineJoinsTheCardsAndHidesWithTheChain) {
    Layout({"PPP"});
    Draw({Cell(0, 0)}, false);
    EXPECT_TRUE(chain()->Line->gameObject()->activeSelf());
    EXPECT_TRUE(chain()->LineShape().Segments().empty()); // one card draws nothing
    field->NotifyMouseEnter(Cell(1, 0));
    field->NotifyMouseEnter(Cell(2, 0));
    const auto& segments = chain()->LineShape().Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, Cell(0, 0)->Item()->transform()->position());
    EXPECT_EQ(segments[0].end, Cell(1, 0)->Item()->transform()->position());
    EXPECT_EQ(segments[1].end, Cell(2, 0)->Item()->transform()->position());
    for (const auto& s : segments) {
        EXPECT_FLOAT_EQ(s.radius, chain()->LineRadius);
        EXPECT_TRUE(s.joinPrevious);
    }
    EXPECT_TRUE(chain()->Line->hasMesh());
    auto ended = Count(BoardSounds::chainEnd);
    field->NotifyCellMouseUp();
    EXPECT_FALSE(chain()->Line->gameObject()->activeSelf());
    EXPECT_EQ(*ended, 1);
}

TEST_F(CollectionChainTest, TheLineIsDrawnOverTheCardsThickAndInTheChainsColour) {
    Layout({"CCF", "PPP"});
    Draw({Cell(0, 0), Cell(1, 0), Cell(2, 0)}, false);
    Engine::LineRenderer* line = chain()->Line.get();
    CellItem* card = Cell(1, 0)->Item();
    EXPECT_EQ(line->sortingLayerName(), card->Icon->sortingLayerName());
    EXPECT_GT(line->sortingOrder, card->Icon->sortingOrder) << "over the cards";
    EXPECT_GT(line->sortingOrder, card->Glow->sortingOrder);
    EXPECT_GE(chain()->LineRadius, 0.1f) << "a fifth of a card wide at least";
    ASSERT_EQ(chain()->KindLineColors.size(), 5u);
    EXPECT_EQ(chain()->LineColor(), chain()->KindLineColors[0]);
    for (const Engine::Color& c : line->MeshColors())
        EXPECT_EQ(c, chain()->KindLineColors[0]);
    field->NotifyCellMouseUp();
    // Another kind, another colour; the power-up alone takes the line's own.
    Frames(1);
    Draw({Cell(2, 1)}, false);
    EXPECT_EQ(chain()->LineColor(), line->startColor);
    field->NotifyMouseEnter(Cell(1, 1));
    EXPECT_EQ(chain()->LineColor(), chain()->KindLineColors[1]);
    for (const Engine::Color& c : line->MeshColors())
        EXPECT_EQ(c, chain()->KindLineColors[1]);
    // Each kind's colour is its own.
    for (size_t a = 0; a < 5; ++a)
        for (size_t b = a + 1; b < 5; ++b)
            EXPECT_NE(chain()->KindLineColors[a], chain()->KindLineColors[b]);
}

TEST_F(CollectionChainTest, HighlightAndDimLooks) {
    Layout({"PCF", "PPD"});
    Draw({Cell(0, 0), Cell(0, 1)}, false);
    GameSeconds(0.25f);
    CellItem* inChain = Cell(0, 0)->Item();
    EXPECT_TRUE(inChain->Highlighted());
    // Other kinds are dimmed; the same kind and the power-up stay in full colour.
    CellItem* chips = Cell(1, 1)->Item();
    EXPECT_FLOAT_EQ(chips->Icon->transform()->localScale().x, CellItem::DimScale);
    EXPECT_EQ(chips->IconMaterial()->color(), CellItem::DimTint);
    CellItem* donut = Cell(2, 0)->Item();
    EXPECT_FLOAT_EQ(donut->Icon->transform()->localScale().x, CellItem::DimScale);
    EXPECT_FLOAT_EQ(Cell(1, 0)->Item()->Icon->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Cell(2, 1)->Item()->Icon->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Cell(2, 1)->Item()->IconMaterial()->color().a, 1.0f);
    // In the chain: lit.
    GameSeconds(0.5f);
    EXPECT_EQ(inChain->Glow->color, Engine::Color::white());

    field->NotifyCellMouseUp(); // too short: nothing is collected, the looks come back
    GameSeconds(0.9f);
    EXPECT_FALSE(inChain->Highlighted());
    EXPECT_NEAR(inChain->Glow->color.a, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(chips->Icon->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(chips->IconMaterial()->color().a, 1.0f);
}

TEST_F(CollectionChainTest, HapticsSoftThenHard) {
    Layout({"PPPPPP"});
    HapticsKit::ClearRecord();
    std::vector<Belmaro::Cell*> row;
    for (int x = 0; x < 6; ++x)
        row.push_back(Cell(x, 0));
    Draw(row, false);
    field->NotifyMouseEnter(row[4]); // back to 5: a change too
    field->NotifyMouseEnter(row[3]); // back to 4
    const auto& played = HapticsKit::Played();
    ASSERT_EQ(played.size(), 8u);
    auto soft = [](HapticsKit::HapticKind k) {
        return k == HapticsKit::HapticKind::Selection || k == HapticsKit::HapticKind::LightImpact;
    };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(soft(played[i].kind)) << i; // lengths 1..4
    EXPECT_FALSE(soft(played[4].kind));         // length 5
    EXPECT_FALSE(soft(played[5].kind));         // length 6
    EXPECT_FALSE(soft(played[6].kind));         // back to 5
    EXPECT_TRUE(soft(played[7].kind));          // back to 4
}

TEST_F(CollectionChainTest, PointerDragFromTheBackgroundStartsAtTheFirstCard) {
    Layout({"PPP", "CDC"});
    std::vector<int> collapsed;
    field->OnCollectionCollapse.Subscribe(
        [&](CollectionChain* c) { collapsed.push_back(c->CurrentChainLength()); });
    // Press between the cards (the board's background takes it), then drag across the pizzas.
    Pointer(Engine::Vector3(1.0f, 1.5f, 0), true);
    EXPECT_TRUE(field->CollectionActive);
    EXPECT_EQ(ChainText(), "");
    Drag({Cell(0, 1), Cell(1, 1), Cell(2, 1)});
    EXPECT_FALSE(field->CollectionActive);
    EXPECT_EQ(collapsed, std::vector<int>{3});
    EXPECT_EQ(Picture()[0], "..."); // no fighter here: the cards are gone at once
}

TEST_F(CollectionChainTest, TouchesAreLostWhileTheBoardIsNotReceptive) {
    Layout({"PPP"});
    for (auto set : {+[](CellField* f) { f->Interactive = false; }, +[](CellField* f) { f->Stacking = true; },
                     +[](CellField* f) { f->Shuffling = true; }}) {
        set(field);
        EXPECT_FALSE(field->IsReceptive());
        Drag({Cell(0, 0), Cell(1, 0), Cell(2, 0)});
        EXPECT_FALSE(field->CollectionActive);
        EXPECT_EQ(ChainText(), "");
        EXPECT_EQ(Picture()[0], "PPP");
        field->Interactive = true;
        field->Stacking = field->Shuffling = false;
    }
    // A chain whose board stops taking input mid-drag is ended by the next accepted release.
    Pointer(Cell(0, 0)->GetItemPosition(), true);
    Pointer(Cell(1, 0)->GetItemPosition(), true);
    field->Interactive = false;
    Pointer(Cell(2, 0)->GetItemPosition(), false);
    EXPECT_TRUE(field->CollectionActive);
    field->Interactive = true;
    Pointer(Cell(2, 0)->GetItemPosition(), true); // pressing again starts nothing new
    EXPECT_EQ(ChainText(), "0,0 1,0");
    Pointer(Cell(2, 0)->GetItemPosition(), false); // this release ends the chain
    EXPECT_FALSE(field->CollectionActive);
}

TEST_F(CollectionChainTest, AnEmptyChainEndsSilently) {
    Layout({"PC"});
    int ended = 0, collapsed = 0, begun = 0;
    field->OnCollectionEnd.Subscribe([&](CollectionChain*) { ++ended; });
    field->OnCollectionCollapse.Subscribe([&](CollectionChain*) { ++collapsed; });
    field->OnCollectionBegin.Subscribe([&] { ++begun; });
    field->ContactMouseDown();
    field->ContactMouseUp();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(collapsed, 0);
    EXPECT_EQ(FieldLines(), (std::vector<std::string>{"Collection Started -->", "<-- Collection Ended"}));
}
