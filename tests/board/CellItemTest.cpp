// A card's looks (highlight, grey, dim, selection effect by chain power), the finisher
// power-up's caption, and the flight into the player's fighter.
#include "BoardFixture.h"

#include <algorithm>

#include "haptics/HapticsKit.h"

using namespace BoardTesting;

namespace {

// Each test lays out a small board from letters, calls a card directly or through the field's
// mouse notifications, steps game time and reads the look back from the renderers. The helpers
// turn that look into single numbers: a sprite's horizontal scale, the material's grey amount (0
// is full colour) and the index of the running selection effect.
class CellItemTest : public BoardTest {
protected:
    static float Scale(const Engine::Ref<Engine::SpriteRenderer>& r) {
        return r->transform()->localScale().x;
    }
    static float Grey(const CellItem* item) { return item->IconMaterial()->GetFloat("_EffectAmount"); }
    // Gives -1 when nothing plays and -2 when several effects play at once, so comparing the
    // result with one index also proves that the card's other effects are stopped.
    static int PlayingEffect(const CellItem* item) {
        int playing = -1, count = 0;
        for (size_t i = 0; i < item->CellSelectedEffect.size(); ++i) {
            if (item->CellSelectedEffect[i]->isPlaying()) {
                playing = static_cast<int>(i);
                ++count;
            }
        }
        return count > 1 ? -2 : playing;
    }
};

} // namespace

TEST_F(CellItemTest, HighlightLooksAndTheirWayBack) {
    Layout({"P"});
    CellItem* card = Cell(0, 0)->Item();
    // The closure shares ownership of the counter, so the count stays valid for as long as the
    // card keeps the cue.
    auto sfx = std::make_shared<int>(0);
    card->HighlightSfxAddon.Play = [sfx](float) { ++*sfx; };
    card->Highlight(true);
    EXPECT_TRUE(card->Highlighted());
    GameSeconds(0.72f);
    EXPECT_EQ(card->Glow->color, Engine::Color::white());
    EXPECT_NEAR(card->Icon->transform()->localPosition().y, 0.052f, 1e-3f);
    EXPECT_NEAR(Scale(card->Icon), 1.13f, 1e-3f);
    EXPECT_NEAR(Scale(card->Shadow), 1.2f, 1e-3f);
    // Euler angles may be reported in the range 0 to 360, where a tilt of -13 reads as 347.
    // DeltaAngle from 0 brings that back to -13, so one bound on the absolute value covers both
    // directions.
    const float tilt = Engine::Mathf::DeltaAngle(0, card->Icon->transform()->localEulerAngles().z);
    EXPECT_LE(std::fabs(tilt), 13.01f);
    // The glow breathes between 0.94 and 1.03 for as long as the card is lit.
    GameSeconds(0.5f);
    // The pulse may be at any phase after this wait, so only its bounds are checked, not an exact
    // scale.
    EXPECT_GE(Scale(card->Glow), 0.94f - 1e-3f);
    EXPECT_LE(Scale(card->Glow), 1.03f + 1e-3f);
    card->Highlight(true); // no change: no sound, no restart
    EXPECT_EQ(*sfx, 1);

    card->Highlight(false);
    // The repeated Highlight(true) left the count at 1, and this real change brings it to 2: the
    // cue sounds on lighting and on unlighting alike.
    EXPECT_EQ(*sfx, 2);
    GameSeconds(0.72f);
    EXPECT_NEAR(card->Glow->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(Scale(card->Glow), 0.94f, 1e-3f);
    EXPECT_NEAR(card->Icon->transform()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(Scale(card->Icon), 1.0f, 1e-4f);
    EXPECT_NEAR(Scale(card->Shadow), 1.0f, 1e-4f);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(0, card->Icon->transform()->localEulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(CellItemTest, SelectionEffectFollowsTheChainsFinisherPower) {
    // Nine cards of one kind in a single row let the chain grow by one neighbour at a time, up to
    // length 9.
    Layout({"PPPPPPPPP"});
    std::vector<Belmaro::Cell*> row;
    for (int x = 0; x < 9; ++x)
        row.push_back(Cell(x, 0));
    CellItem* first = row[0]->Item();
    field->NotifyCellMouseDown(row[0]);
    EXPECT_EQ(PlayingEffect(first), 0);
    // Indexed by length minus one: length 4 reads expected[3], effect 1, while length 8 reads
    // expected[7], effect 3. The loop starts at 2 because length 1 is checked just above.
    const int expected[] = {0, 0, 0, 1, 1, 2, 2, 3, 3}; // by chain length 1..9 with the defaults
    for (int n = 2; n <= 9; ++n) {
        field->NotifyMouseEnter(row[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(PlayingEffect(first), expected[n - 1]) << "length " << n;
        // The newest card must show the same effect as the first one, so cards already in the
        // chain are updated when its power steps up.
        EXPECT_EQ(PlayingEffect(row[static_cast<size_t>(n - 1)]->Item()), expected[n - 1]);
    }
    // Entering the card before the last one takes the last one off the chain. From length 9,
    // entering row[7] leaves 8 cards and effect 3; entering row[6] then leaves 7 and effect 2.
    field->NotifyMouseEnter(row[7]); // back to 8
    EXPECT_EQ(PlayingEffect(first), 3);
    field->NotifyMouseEnter(row[6]); // 7
    EXPECT_EQ(PlayingEffect(first), 2);
    // Nothing plays on a card that is not lit.
    row[8]->Item()->SelectAppropriateCellEffect();
    // This card left the chain two steps ago and is no longer lit, so asking it directly to choose
    // an effect must start none.
    EXPECT_EQ(PlayingEffect(row[8]->Item()), -1);
}

TEST_F(CellItemTest, GreyAndDimLooks) {
    Layout({"PC"});
    CellItem* card = Cell(0, 0)->Item();
    // The flag reads the opposite way to the method's name: false greys the card and true gives
    // its colour back. The second argument is a delay in seconds.
    card->SetGrayedOut(false, 0); // no delay: at once
    EXPECT_FLOAT_EQ(Grey(card), CellItem::IdleGrey);
    EXPECT_EQ(card->IconMaterial()->color(), CellItem::IdleTint);
    EXPECT_FLOAT_EQ(Scale(card->Icon), CellItem::IdleScale);
    EXPECT_FLOAT_EQ(Scale(card->Shadow), CellItem::IdleScale);
    card->SetGrayedOut(true, 0.2f);
    // Just short of the 0.2 s delay the card must still look idle; 0.08 s later, at about 0.27 s,
    // the change has to be complete.
    GameSeconds(0.19f);
    EXPECT_FLOAT_EQ(Grey(card), CellItem::IdleGrey);
    GameSeconds(0.08f);
    EXPECT_FLOAT_EQ(Grey(card), 0.0f);
    EXPECT_EQ(card->IconMaterial()->color(), Engine::Color::white());
    EXPECT_FLOAT_EQ(Scale(card->Icon), 1.0f);

    // The dimmed look uses the same flag direction as the idle one but has its own grey, tint and
    // scale constants.
    card->SetGrayedOut2(false, 0);
    EXPECT_FLOAT_EQ(Grey(card), CellItem::DimGrey);
    EXPECT_EQ(card->IconMaterial()->color(), CellItem::DimTint);
    EXPECT_FLOAT_EQ(Scale(card->Icon), CellItem::DimScale);
    card->SetGrayedOut2(true, 0);
    EXPECT_FLOAT_EQ(Grey(card), 0.0f);
    EXPECT_EQ(card->IconMaterial()->color(), Engine::Color::white());

    // A lit card is never greyed or dimmed.
    card->Highlight(true);
    card->SetGrayedOut(false, 0);
    card->SetGrayedOut2(false, 0);
    EXPECT_FLOAT_EQ(Grey(card), 0.0f);
    EXPECT_FLOAT_EQ(card->IconMaterial()->color().a, 1.0f);
}

// What a player sees: a card that cannot join the chain, and one on the board while it is not
// the player's turn, stand apart from a lit card by their brightness, while still showing their
// own colours (the kinds stay recognisable).
TEST_F(CellItemTest, DimmedAndIdleCardsAreClearlyDarkerButKeepTheirColour) {
    // The three weights add up to 1, so mixing a colour towards its luma keeps the weighted sum at
    // 0.5285 whatever the grey amount. The result therefore varies with the tint's average and
    // alpha, and the grey constants get their own checks at the end.
    auto brightness = [](float grey, Engine::Color tint) {
        // A saturated card colour, half greyed by the effect, then tinted.
        const Engine::Color card{1.0f, 0.35f, 0.2f, 1};
        const float luma = 0.3f * card.r + 0.59f * card.g + 0.11f * card.b;
        const float r = card.r + (luma - card.r) * grey, g = card.g + (luma - card.g) * grey;
        const float b = card.b + (luma - card.b) * grey;
        return (0.3f * r + 0.59f * g + 0.11f * b) * (tint.r + tint.g + tint.b) / 3 * tint.a;
    };
    const float lit = brightness(0, Engine::Color::white());
    // With lit at 0.5285, a dimmed card has to stay below about 0.264 and an idle one between
    // about 0.370 and 0.502.
    EXPECT_LT(brightness(CellItem::DimGrey, CellItem::DimTint), lit * 0.5f) << "dimmed: clearly darker";
    EXPECT_LT(brightness(CellItem::IdleGrey, CellItem::IdleTint), lit * 0.95f) << "idle: visibly greyed";
    EXPECT_GT(brightness(CellItem::IdleGrey, CellItem::IdleTint), lit * 0.7f)
        << "idle: the board still reads";
    EXPECT_LT(CellItem::IdleGrey, 1.0f) << "idle cards keep some colour";
    EXPECT_LT(CellItem::DimGrey, 1.0f);
}

TEST_F(CellItemTest, PowerupStaysLitWhileTheBoardTakesInput) {
    Layout({"FP"});
    CellItem* powerup = Cell(0, 0)->Item();
    field->Interactive = true;
    powerup->SetGrayedOut(false, 0);
    powerup->SetGrayedOut2(false, 0);
    EXPECT_FLOAT_EQ(Grey(powerup), 0.0f);
    EXPECT_FLOAT_EQ(Scale(powerup->Icon), 1.0f);
    field->Interactive = false;
    // The same call that was ignored above now greys the power-up, because the board has stopped
    // taking input.
    powerup->SetGrayedOut(false, 0);
    EXPECT_FLOAT_EQ(Grey(powerup), CellItem::IdleGrey);
    // A main scene manager's board decides, when there is one.
    AddFighter();
    field->Interactive = true;
    // Clears the grey left by the earlier step, so the zero read at the end shows that the next
    // call did not grey the card.
    powerup->SetGrayedOut(true, 0);
    powerup->SetGrayedOut(false, 0);
    EXPECT_FLOAT_EQ(Grey(powerup), 0.0f);
}

TEST_F(CellItemTest, NewCardsTakeTheBoardsLooksAtOnce) {
    Layout({".."});
    // The flag has to be set before the card is added. No time passes before the check, so the
    // look must be applied while the card is being set up.
    field->Interactive = false;
    CellItem* grey = AddCard(0, 0, 1);
    EXPECT_FLOAT_EQ(Grey(grey), CellItem::IdleGrey);
    field->Interactive = true;
    CellItem* lit = AddCard(1, 0, 1);
    EXPECT_FLOAT_EQ(Grey(lit), 0.0f);
    EXPECT_EQ(lit->OwnerField(), field);
}

TEST_F(CellItemTest, FinisherCaptionShowsTheStrengthAndPulses) {
    Layout({"F"});
    auto* f = dynamic_cast<CellPowerupFinisher*>(Cell(0, 0)->Item());
    ASSERT_NE(f, nullptr);
    // Read before Setup, which starts the pulse; afterwards the resting scale could no longer be
    // measured. One second takes the caption to its peak and the next brings it back here.
    const float base = f->Caption->transform()->localScale().x;
    f->Setup(6);
    EXPECT_EQ(f->Strength, 6);
    EXPECT_EQ(f->Caption->text, "6");
    GameSeconds(1.0f);
    EXPECT_NEAR(f->Caption->transform()->localScale().x, CellPowerupFinisher::CaptionPulseScale, 5e-5f);
    GameSeconds(1.0f);
    EXPECT_NEAR(f->Caption->transform()->localScale().x, base, 5e-5f);

    f->DisableMaskInteraction();
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (Engine::Renderer* r :
         {static_cast<Engine::Renderer*>(f->Icon.get()), static_cast<Engine::Renderer*>(f->Glow.get()),
          static_cast<Engine::Renderer*>(f->Shadow.get()), f->CanvasObject.get()}) {
        EXPECT_EQ(r->sortingLayerName(), "Over Everything");
        EXPECT_EQ(r->maskInteraction, Engine::SpriteMaskInteraction::None);
    }
}

TEST_F(CellItemTest, FlightToTheFighter) {
    Layout({"PPP"});
    Character* fighter = AddFighter();
    CellItem* card = Cell(0, 0)->Item();
    std::vector<std::string> sounds;
    for (auto [cue, name] : {std::pair{&BoardSounds::itemSpawn, "spawn"},
                             {&BoardSounds::itemFly, "fly"},
                             {&BoardSounds::itemReachPlayer, "reach"},
                             {&BoardSounds::itemReachAddon, "addon"}})
        cue->Play = [&sounds, n = std::string(name)](float) { sounds.push_back(n); };
    // The haptic record outlives a single call, so it is emptied here to make the last entry
    // belong to this flight.
    HapticsKit::ClearRecord();
    int arrived = 0;
    // The card is destroyed on landing, which would leave the raw pointer dangling. The Ref turns
    // false instead and can be tested.
    Engine::Ref<CellItem> ref(card);
    card->FlyToPlayer(0.2f, [&] { ++arrived; });
    EXPECT_FALSE(card->Glow->gameObject()->activeSelf());
    EXPECT_FALSE(card->Shadow->gameObject()->activeSelf());
    EXPECT_EQ(card->Icon->sortingLayerName(), "Over Everything");
    // The clock runs to 0.19 s, still inside the 0.2 s delay, then 0.21 s with the card launched,
    // 0.66 s just before landing and 0.72 s after it, since the flight lasts 0.5 s.
    GameSeconds(0.19f);
    EXPECT_TRUE(sounds.empty());
    GameSeconds(0.02f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"spawn", "fly"}));
    // Seen from the arena camera, the card lands where the fighter's chest is.
    GameSeconds(0.45f);
    ASSERT_TRUE(ref);
    // Card and fighter are seen by different cameras, so their world positions cannot be compared
    // directly; both are projected to screen pixels first. The tolerance is wide because the card
    // is still about 0.04 s from landing.
    const Engine::Vector3 onScreen = camera->Camera->WorldToScreenPoint(ref->transform()->position());
    const Engine::Vector3 chest = Engine::Camera::main()->WorldToScreenPoint(
        fighter->transform()->position() + Engine::Vector3(0, 1.4f, 0));
    EXPECT_LT((Engine::Vector2(onScreen) - Engine::Vector2(chest)).magnitude(), 200.0f);
    GameSeconds(0.06f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"spawn", "fly", "reach", "addon"}));
    EXPECT_FLOAT_EQ(fighter->CurrentCharacterScale, 1.05f);
    ASSERT_FALSE(HapticsKit::Played().empty());
    EXPECT_EQ(HapticsKit::Played().back().kind, HapticsKit::HapticKind::LightImpact);
}

TEST_F(CellItemTest, AFlyingCardPopsButStaysOnTheScreenAndKeepsItsTimeline) {
    // A board as tall as the fight's, its bottom row at the screen's lower edge: the cards of
    // that row swing back the most before they fly up.
    Layout({"PPPPPPP", "CCCCCCC", "DDDDDDD", "HHHHHHH", "EEEEEEE"});
    AddFighter();
    std::vector<Engine::Ref<CellItem>> cards;
    for (int x = 0; x < field->Width; ++x)
        cards.emplace_back(Cell(x, 0)->Item());
    const float start = Engine::Time::time;
    int arrived = 0;
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->FlyToPlayer(0.1f * static_cast<float>(i), [&] { ++arrived; });
    Engine::Camera* cam = camera->Camera.get();
    // The width of one cell in pixels, measured between two points one world unit apart.
    const float cell = cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x;
    float biggest = 0, lowest = 1e9f;
    // The two-second cap ends the loop if a card fails to arrive, and the count check below then
    // reports it.
    while (arrived < static_cast<int>(cards.size()) && Engine::Time::time - start < 2.0f) {
        // Small fixed steps sample the scale and height often enough to catch their short
        // extremes, and keep the measured end time within the 0.02 s tolerance.
        Engine::Loop::Step(1.0f / 120.0f);
        for (const auto& card : cards) {
            // Cards land one after another and are destroyed, so those already gone are skipped
            // while the rest are still measured.
            if (!card) continue;
            const float scale = card->transform()->localScale().x;
            biggest = std::max(biggest, scale);
            // The card's lower edge on the screen (its picture is about a cell wide).
            lowest =
                std::min(lowest, cam->WorldToScreenPoint(card->transform()->position()).y - cell * scale / 2);
        }
    }
    EXPECT_EQ(arrived, 7);
    // The last card left at 0.6 s and flew 0.5 s.
    EXPECT_NEAR(Engine::Time::time - start, 1.1f, 0.02f);
    EXPECT_GT(biggest, 1.25f) << "a pop is still seen";
    EXPECT_LE(biggest, 1.7f) << "but no blow-up";
    // Screen height is measured up from the lower edge, so a negative value would mean that part
    // of a card had left the screen.
    EXPECT_GE(lowest, 0.0f) << "the swing back never takes a card below the screen";
}

TEST_F(CellItemTest, WithoutAFighterTheCardIsRemovedAndNeverArrives) {
    Layout({"P"});
    Engine::Ref<CellItem> card(Cell(0, 0)->Item());
    int arrived = 0;
    card->FlyToPlayer(0.0f, [&] { ++arrived; });
    // One frame is enough for the removal to take effect, even with no fighter to fly to.
    Frames(1);
    EXPECT_FALSE(card);
    // Waits longer than a whole flight to show that the callback does not come late either. A
    // caller cannot count on it to learn that the card is gone.
    GameSeconds(1.0f);
    EXPECT_EQ(arrived, 0);
}
