// The fighters dialog as the content builds it over the start screen, with the game's three
// fighters and the player's fighter in the scene: paging and its bounds, the page heights, the
// equip rules of the outfit cards, the new-outfit badges, the swipe detector and dragging the
// pages; the outfit bar of the won dialog and the claim-outfit dialog it hands over to.
#include "screens/ScreensFixture.h"

#include "board/BoardArt.h"
#include "engine/core/Input.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/PuppetMesh.h"
#include "fighters/FighterTemplate.h"
#include "game/App.h"
#include "game/GameSaveData.h"
#include "main/ResultDialogs.h"
#include "screens/DialogClaimOutfit.h"
#include "screens/DialogFighters.h"
#include "screens/DialogGameWon.h"
#include "screens/OutfitProgress.h"
#include "screens/ProgressBar.h"
#include "screens/SwipeManager.h"
#include "ui/FightersScreen.h"
#include "ui/UiKit.h"

#include <fstream>
#include <sstream>

namespace ScreensTesting {
namespace {

// Reads the game's own data file and not a table made for the test. The outfit numbers, skin names
// and card counts asserted below rest on that file, so editing it can change what these tests
// expect.
GameDatabase GameData() {
    std::ifstream in(std::string(SB_SOURCE_DIR) + "/data/GameDatabase.json");
    std::stringstream text;
    text << in.rdbuf();
    return GameDatabase::LoadFromJson(text.str());
}

// The values are positions in the fighter's list of outfits. These are plain enums so that they
// convert to int, both as an index for Card and in comparisons with the equipped outfit. Outfits
// that no test names are left out.
enum Rico { Hoodie = 0, Tracksuit = 1, Skater = 2, GoldChain = 4, StreetKing = 5 };
enum Pixel { SpaceRanger = 0, TvStar = 4 };

// A test first adjusts the Game state, then calls Build to create the screens and the player's
// fighter, and then OpenRoster. Anything the roster should find when it opens, such as an unlocked
// or equipped outfit, therefore has to be set before Build.
class FightersTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The game's fighters and the outfit meshes they wear.
        GameDatabase game = GameData();
        // Starts from the database the base fixture installed and replaces only the fighters and
        // their skins, so the other settings stay as the base left them.
        GameDatabase db = GameDatabase::Global();
        db.Fighters = game.Fighters;
        db.Skins = game.Skins;
        fighters = db.Fighters;
        GameDatabase::SetGlobal(db);
        // The ownership records are built after the database is installed, so that they match the
        // fighters just put there.
        Game::Fighters = App::LoadFighterInfo();
    }
    // The swipe events are static and outlive a test. Handlers added by SwipeTest capture the
    // fixture, so they must be gone before it is destroyed.
    void TearDown() override {
        SwipeManager::OnSwipe.Clear();
        SwipeManager::OnLongPress.Clear();
        ScreensTest::TearDown();
    }

    // The start screen and roster; the player's fighter stands in the scene.
    void Build() {
        BuildScreens();
        roster = UIContent::BuildFightersScreens(ui, ui, main);
        Engine::GameObject* go = FighterContent::BuildFighter(nullptr, "CharacterHuman");
        player = go->GetComponent<Character>();
        // Marked as the player's before it is activated, so the fighter already has the flag when
        // it starts.
        player->IsPlayerCharacter = true;
        go->SetActive(true);
        Frames(2);
    }
    // Takes the player's route through the start screen and the navigation bar. The 1.5 s let the
    // dialog finish opening, so that it accepts input when the test goes on.
    void OpenRoster() {
        OpenIntro();
        Nav()->gameObject()->SetActive(true);
        Nav()->Open("Show", nullptr, nullptr);
        Nav()->FightersButtonPressed(2);
        Seconds(1.5f);
        ASSERT_TRUE(IsOpen(Roster()));
        ASSERT_TRUE(Roster()->Interactive());
    }
    DialogFighters* Roster() const { return roster.Fighters; }
    DialogNavigation* Nav() const { return screen.Navigation; }
    // Counts by outfit number, not by place on the page. A hidden outfit keeps its card, which is
    // merely inactive, so the numbers do not shift.
    OutfitCard* Card(int fighter, int outfit) const {
        return Roster()->Page(fighter)->OutfitCards[static_cast<size_t>(outfit)].get();
    }
    // Zero means the page is on show. At rest the others stand PageOfscreenPosX to the left or
    // right of it.
    float PageX(int page) const {
        return static_cast<Engine::RectTransform*>(Roster()->Page(page)->transform())->anchoredPosition().x;
    }
    std::string Worn() const {
        const SkinThemes* s = player->CharacterCustomisation->SkinThemes();
        return s ? s->skinName : "(none)";
    }
    // Compares the first torso material with the fighter's locked material by name. A mesh without
    // materials counts as not locked.
    bool WornLocked() const {
        const auto& slots = player->CharacterCustomisation->torsoMesh->sharedMaterials();
        return !slots.empty() && slots[0]->name == player->LockedMaterial->name;
    }
    bool LockShown() const { return Roster()->FighterLock->activeSelf(); }
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the rect.
    static Engine::Vector2 CentreOf(Engine::Component* c) {
        const auto corners = static_cast<Engine::RectTransform*>(c->transform())->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // A finger from `from`, moving `by` screen pixels in `frames` frames, then lifted.
    void Drag(Engine::Vector2 from, Engine::Vector2 by, int frames) {
        // The pointer is brought to the start a frame before the button goes down, so the press
        // begins there and the jump to it is not part of the drag.
        Engine::Input::FeedPointer(from.x, from.y);
        Frames(1);
        Engine::Input::FeedButton(0, true);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // Each position is worked out from the start and not added to the last, so the final
            // step lands exactly on from + by. Fewer frames for the same distance make a faster
            // drag: 150 pixels in 10 frames is 15 a frame.
            const Engine::Vector2 at = from + by * (static_cast<float>(i) / static_cast<float>(frames));
            Engine::Input::FeedPointer(at.x, at.y);
            Frames(1);
        }
        Engine::Input::FeedButton(0, false);
        Frames(1);
    }

    // A copy of the game's data to compare the screens with. It stays as loaded even when a test
    // changes the global database.
    std::vector<Fighter> fighters;
    UIContent::FightersScreens roster;
    Character* player = nullptr;
};

// ---- Paging ------------------------------------------------------------------------------------------

TEST_F(FightersTest, NextOnTheLastPageShowsTheFirstAndPreviousOnTheFirstShowsTheLast) {
    Build();
    OpenRoster();
    const int last = static_cast<int>(fighters.size()) - 1;
    // The steps below use literal page numbers, which fit only a roster of three fighters.
    ASSERT_EQ(last, 2);
    struct Step {
        bool next;
        int page;
    };
    // Starting from page 0 the walk goes 2, 1, 0 backwards and then 1, 2, 0 forwards, so it wraps
    // around once in each direction.
    for (const Step s : {Step{false, last}, Step{false, 1}, Step{false, 0}, Step{true, 1}, Step{true, last},
                         Step{true, 0}}) {
        if (s.next) {
            Roster()->NextPagePressed();
        } else {
            Roster()->PreviousPagePressed();
        }
        // The page number, name and lock change with the press itself. Only the positions have to
        // wait for the slide.
        EXPECT_EQ(Roster()->PageId(), s.page);
        EXPECT_EQ(Roster()->FighterName->text, fighters[static_cast<size_t>(s.page)].FighterName);
        EXPECT_EQ(LockShown(), !Game::Fighters[static_cast<size_t>(s.page)].Unlocked);
        // Longer than the slide, which also matters to the next step: a press during a slide would
        // be ignored.
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(PageX(s.page), 0);
        for (int p = 0; p <= last; ++p)
            if (p != s.page) {
                // A waiting page may stand on either side, so only its distance is compared.
                EXPECT_FLOAT_EQ(std::fabs(PageX(p)), static_cast<float>(Roster()->PageOfscreenPosX));
            }
    }
}

TEST_F(FightersTest, WhileAPageSlidesItsButtonsRestAndASecondPressIsIgnored) {
    Build();
    OpenRoster();
    Roster()->NextPagePressed();
    EXPECT_TRUE(Roster()->Sliding());
    EXPECT_FALSE(Roster()->ButtonNextPage->Interactive());
    EXPECT_FALSE(Roster()->ButtonPreviousPage->Interactive());
    // If this press counted, the roster would move on to page 2.
    Roster()->NextPagePressed();
    EXPECT_EQ(Roster()->PageId(), 1);
    Seconds(DialogFighters::SlideDuration + 0.05f);
    EXPECT_FALSE(Roster()->Sliding());
    EXPECT_TRUE(Roster()->ButtonNextPage->Interactive());
    EXPECT_EQ(Roster()->PageId(), 1);
}

TEST_F(FightersTest, TheRosterOpensOnTheEquippedFightersPageInItsOutfit) {
    // Both the fighter and the outfit have to be unlocked, or the page would show the lock in
    // spite of being the equipped one.
    Game::Fighters[1].Unlocked = true;
    Game::Fighters[1].Skins[0].Unlocked = true;
    Game::CurrentFighterId = 1;
    Game::CurrentFighterVisual = 0;
    Build();
    OpenRoster();
    EXPECT_EQ(Roster()->PageId(), 1);
    EXPECT_EQ(Roster()->FighterName->text, "Pixel");
    EXPECT_FALSE(LockShown());
    EXPECT_FLOAT_EQ(PageX(1), 0);
    EXPECT_TRUE(Card(1, SpaceRanger)->Outline->activeSelf());
    EXPECT_EQ(Worn(), "Pixel Space Ranger");
    // Every shown card has grown in.
    for (auto& card : Roster()->Page(1)->OutfitCards)
        if (card->gameObject()->activeSelf()) {
            EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1);
        }
}

// ---- Page heights ---------------------------------------------------------------------------------

TEST_F(FightersTest, PagesAreThreeCardsARowAndScrollFromThreeRows) {
    struct Case {
        int cards;
        float height;
    };
    // The height is the number of cards divided by three, rounded up, times 305. Seven cards need
    // three rows, so 3 * 305 = 915. The cases sit on both sides of each step: 3 and 4, 6 and 7, 9
    // and 10.
    for (const Case c : {Case{0, 0}, Case{1, 305}, Case{3, 305}, Case{4, 610}, Case{6, 610}, Case{7, 915},
                         Case{9, 915}, Case{10, 1220}})
        EXPECT_FLOAT_EQ(FighterPage::PageHeightFor(c.cards), c.height) << c.cards;
}

TEST_F(FightersTest, SevenShownCardsMakeAPageThatScrollsAndSixOneThatDoesNot) {
    // Tao gets three more outfits: seven shown (his last one is hidden).
    GameDatabase db = GameDatabase::Global();
    Fighter& tao = db.Fighters[2];
    for (int i = 0; i < 3; ++i) {
        FighterSkin extra = tao.FighterVisuals[1];
        // The size before the push is the index the new outfit will get, so its id and its place
        // in the list agree.
        extra.OutfitId = static_cast<int>(tao.FighterVisuals.size());
        extra.IsHidden = false;
        tao.FighterVisuals.push_back(extra);
    }
    GameDatabase::SetGlobal(db);
    // The records were built in SetUp for the shorter list, so they are built again to cover the
    // three added outfits.
    Game::Fighters = App::LoadFighterInfo();
    Build();
    OpenRoster();
    EXPECT_EQ(Roster()->Page(0)->GetNumberOfVisibleCards(), 5);
    // Five cards fill two rows, 2 * 305 = 610, which fits without scrolling.
    EXPECT_FLOAT_EQ(Roster()->Content->sizeDelta().y, 610);
    EXPECT_FALSE(Roster()->ScrollView->vertical);
    // Going back from page 0 wraps around to page 2. The heights are checked without a wait, so
    // they have to be set by the press and not at the end of the slide.
    Roster()->PreviousPagePressed();
    EXPECT_EQ(Roster()->Page(2)->GetNumberOfVisibleCards(), 7);
    EXPECT_FLOAT_EQ(Roster()->Content->sizeDelta().y, 915);
    EXPECT_FLOAT_EQ(static_cast<Engine::RectTransform*>(Roster()->Page(2)->transform())->sizeDelta().y, 915);
    EXPECT_TRUE(Roster()->ScrollView->vertical);
    EXPECT_TRUE(Roster()->ScrollBar->gameObject()->activeSelf());
    // The hidden outfit leaves no hole: the seventh card opens the third row.
    const auto& cards = Roster()->Page(2)->OutfitCards;
    EXPECT_FALSE(cards[4]->gameObject()->activeSelf());
    // Cards hang by their middle: the first row is at half a row height, the third at two and a
    // half, here -762.5.
    EXPECT_FLOAT_EQ(static_cast<Engine::RectTransform*>(cards[7]->transform())->anchoredPosition().y,
                    -2.5f * FighterPage::RowHeight);
}

// ---- Outfit cards --------------------------------------------------------------------------------

TEST_F(FightersTest, CardsShowOwnershipLocksSpecialsAndHideHiddenOutfits) {
    Build();
    OpenRoster();
    struct Case {
        int fighter, outfit;
        bool shown, owned;
    };
    // Ownership does not follow from the fighter alone. Pixel is still locked, yet the TV star
    // outfit counts as owned while the ranger one does not.
    for (const Case c : {Case{0, Hoodie, true, true}, Case{0, Tracksuit, true, false},
                         Case{0, GoldChain, true, true}, Case{0, StreetKing, false, false},
                         Case{1, SpaceRanger, true, false}, Case{1, TvStar, true, true}}) {
        // Refreshes the page directly, so the cards of a page that is not on show can be checked
        // without turning to it.
        Roster()->Page(c.fighter)->SetPageCards();
        OutfitCard* card = Card(c.fighter, c.outfit);
        const FighterSkin& data =
            fighters[static_cast<size_t>(c.fighter)].FighterVisuals[static_cast<size_t>(c.outfit)];
        EXPECT_EQ(card->gameObject()->activeSelf(), c.shown) << c.fighter << "/" << c.outfit;
        if (!c.shown) continue;
        EXPECT_EQ(card->TextOwned->activeSelf(), c.owned) << c.fighter << "/" << c.outfit;
        EXPECT_EQ(card->Lock->activeSelf(), !c.owned) << c.fighter << "/" << c.outfit;
        EXPECT_EQ(card->ImageOutfit->sprite,
                  BoardArt::Load(c.owned ? data.SpriteUnlocked : data.SpriteLocked))
            << c.fighter << "/" << c.outfit;
        // The mark depends on the type of the outfit and not on whether it is owned.
        EXPECT_EQ(card->SpecialMark->activeSelf(), data.OutfitType == OutfitType::Special);
    }
}

TEST_F(FightersTest, ALockedOutfitIsPreviewedLockedButNotEquippedAndClosingPutsTheEquippedOneBack) {
    Build();
    OpenRoster();
    // The click changes only what the model wears, and in the locked material. The equipped outfit
    // in Game stays as it was, and that is what closing goes back to.
    Card(0, Tracksuit)->CardClicked();
    EXPECT_EQ(Worn(), "Rico Tracksuit");
    EXPECT_TRUE(WornLocked());
    EXPECT_EQ(Game::CurrentFighterVisual, Hoodie);
    EXPECT_TRUE(LockShown());
    EXPECT_TRUE(Card(0, Tracksuit)->Outline->activeSelf());
    EXPECT_FALSE(Card(0, Hoodie)->Outline->activeSelf());
    Roster()->Close(0);
    Seconds(1);
    EXPECT_EQ(Worn(), "Rico Hoodie");
    EXPECT_FALSE(WornLocked());
    EXPECT_EQ(Game::CurrentFighterId, 0);
    // Closing also clears the bar's selected button and brings the start screen back.
    EXPECT_EQ(Nav()->SelectedIndex, -1);
    EXPECT_TRUE(IsOpen(screen.Intro));
    EXPECT_TRUE(screen.Intro->gameObject()->activeSelf());
}

TEST_F(FightersTest, AnOwnedOutfitOfAnotherFighterEquipsThatFighterAndClosingKeepsIt) {
    // The fighter itself has to be unlocked too. With only the outfit unlocked, the click would be
    // a preview.
    Game::Fighters[1].Unlocked = true;
    Game::Fighters[1].Skins[0].Unlocked = true;
    Game::Fighters[1].Skins[2].Unlocked = true;
    Build();
    OpenRoster();
    Roster()->NextPagePressed();
    Seconds(0.3f);
    Card(1, 2)->CardClicked();
    // Equipping happens at the click, and so does the save request. Closing later has nothing to
    // undo, since the model already wears the equipped outfit.
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Game::CurrentFighterVisual, 2);
    EXPECT_FALSE(LockShown());
    EXPECT_TRUE(Game::DataSaveRequested);
    Roster()->Close(0);
    Seconds(1);
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Worn(), "Pixel Mecha Pilot");
    EXPECT_FALSE(WornLocked());
}

TEST_F(FightersTest, TheSpecialOutfitOfALockedFighterIsSelectableAndEquipped) {
    Build();
    OpenRoster();
    Roster()->NextPagePressed();
    Seconds(0.3f);
    EXPECT_TRUE(LockShown()) << "Pixel is still locked";
    Card(1, SpaceRanger)->CardClicked();
    EXPECT_EQ(Game::CurrentFighterId, 0) << "a locked fighter's Normal outfit is only previewed";
    EXPECT_TRUE(LockShown());
    // The Special outfit is owned on its own account, so it equips and makes Pixel the current
    // fighter although the fighter was never unlocked.
    Card(1, TvStar)->CardClicked();
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Game::CurrentFighterVisual, TvStar);
    EXPECT_FALSE(LockShown());
    EXPECT_FALSE(WornLocked());
    Roster()->Close(0);
    Seconds(1);
    EXPECT_EQ(Worn(), "TVAD");
}

// ---- New-outfit badges ------------------------------------------------------------------------------

TEST_F(FightersTest, TheNewOutfitBadgeGoesOffAtTheFirstClickAndStaysOffAfterSavingAndReloading) {
    // A badge needs an outfit that is unlocked and not yet viewed, so both flags are set here.
    Game::Fighters[0].Skins[Tracksuit].Unlocked = true;
    Game::Fighters[0].Skins[Tracksuit].Viewed = false;
    // New outfits of a locked fighter are not waiting for the player yet.
    Game::Fighters[1].Skins[2].Unlocked = true;
    Build();
    OpenIntro();
    Nav()->gameObject()->SetActive(true);
    Nav()->Open("Show", nullptr, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(Nav()->NewOutfitIndicator->activeSelf());
    Nav()->FightersButtonPressed(2);
    Seconds(1.5f);
    EXPECT_TRUE(Nav()->NewOutfitIndicator->activeSelf()) << "still waiting: not seen yet";
    EXPECT_TRUE(Card(0, Tracksuit)->NewOutfitIndicator->activeSelf());
    EXPECT_FALSE(Card(0, Hoodie)->NewOutfitIndicator->activeSelf());
    // Outfit 2 of Pixel is unlocked and new as well, but its fighter is locked, so its card must
    // show no badge.
    Roster()->Page(1)->SetPageCards();
    EXPECT_FALSE(Card(1, 2)->NewOutfitIndicator->activeSelf());

    // Seeing the card is not enough: the click marks the outfit as viewed and puts out its own
    // badge and the one on the bar together.
    Card(0, Tracksuit)->CardClicked();
    EXPECT_FALSE(Card(0, Tracksuit)->NewOutfitIndicator->activeSelf());
    EXPECT_FALSE(Nav()->NewOutfitIndicator->activeSelf());
    Card(0, Hoodie)->CardClicked();
    Card(0, Tracksuit)->CardClicked();
    EXPECT_FALSE(Card(0, Tracksuit)->NewOutfitIndicator->activeSelf());

    // Writes at once instead of leaving a request for later, so that the load on the next line
    // reads the new state.
    Game::SaveDataImmediate(false);
    const GameSaveData saved = Game::LoadData();
    ASSERT_GT(saved.Fighters.size(), 0u);
    EXPECT_TRUE(saved.Fighters[0].Skins[Tracksuit].Viewed);
    // The loaded records replace the live ones, and both badges are worked out again from them.
    Game::Fighters = saved.Fighters;
    Roster()->Page(0)->SetPageCards();
    EXPECT_FALSE(Card(0, Tracksuit)->NewOutfitIndicator->activeSelf());
    Nav()->SetNewOutfitsIndicator();
    EXPECT_FALSE(Nav()->NewOutfitIndicator->activeSelf());
}

TEST_F(FightersTest, PressingTheFightersButtonTwiceOpensTheRosterOnce) {
    Build();
    OpenRoster();
    const size_t open = Keel::UI::Dialog::ActiveDialogs().size();
    // Moves off the equipped fighter's page. A second opening would go back to page 0, so staying
    // on page 1 shows that it did not happen.
    Roster()->NextPagePressed();
    Seconds(0.3f);
    Nav()->FightersButtonPressed(2);
    Seconds(0.5f);
    EXPECT_EQ(Keel::UI::Dialog::ActiveDialogs().size(), open);
    EXPECT_EQ(Roster()->PageId(), 1) << "not opened again on the equipped fighter";
}

// ---- Swipes and drags ----------------------------------------------------------------------------

class SwipeTest : public FightersTest {
protected:
    // The scene's own detector (the roster's builder made it).
    void UseDetector() {
        // The detector exists only after Build, so this has to be called later than that. The
        // handlers just collect what is reported, and the fixture's TearDown removes them.
        detector = roster.Swipes;
        ASSERT_NE(detector, nullptr);
        SwipeManager::OnSwipe.Subscribe([this](const SwipeAction& s) { swipes.push_back(s); });
        SwipeManager::OnLongPress.Subscribe([this](const SwipeAction& s) { longPresses.push_back(s); });
        Frames(1);
    }
    SwipeManager* detector = nullptr;
    std::vector<SwipeAction> swipes, longPresses;
};

TEST_F(SwipeTest, DirectionsAreEightSectorsAroundStraightUp) {
    struct Case {
        Engine::Vector2 v;
        SwipeDirection d;
    };
    // Each sector is 45 degrees wide, so Up ends 22.5 degrees from the vertical, where x / y is
    // about 0.414. That is why 0.4 (21.8 degrees) is still Up and 0.42 (22.8 degrees) is already
    // UpRight.
    for (const Case c : {Case{{0, 1}, SwipeDirection::Up}, Case{{1, 1}, SwipeDirection::UpRight},
                         Case{{1, 0}, SwipeDirection::Right}, Case{{1, -1}, SwipeDirection::DownRight},
                         Case{{0.1f, -1}, SwipeDirection::Down}, Case{{-1, -1}, SwipeDirection::DownLeft},
                         Case{{-1, 0}, SwipeDirection::Left}, Case{{-1, 1}, SwipeDirection::UpLeft},
                         Case{{0, -1}, SwipeDirection::None}, Case{{0.4f, 1}, SwipeDirection::Up},
                         Case{{0.42f, 1}, SwipeDirection::UpRight}, Case{{0, 0}, SwipeDirection::None}})
        EXPECT_EQ(SwipeManager::GetSwipeDirection(c.v), c.d) << c.v.x << "," << c.v.y;
}

TEST_F(SwipeTest, AQuickSwipeToTheRightTurnsToThePreviousPageAndAShortOneDoesNothing) {
    Build();
    UseDetector();
    OpenRoster();
    // Over the arena, away from the cards: the detector alone sees it.
    Drag({200, 1500}, {80, 0}, 10);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(Roster()->PageId(), 0);
    Drag({200, 1500}, {150, 0}, 10);
    // The same gesture with 80 pixels was too short to count, so the shortest swipe lies somewhere
    // between 80 and 150 pixels.
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].direction, SwipeDirection::Right);
    EXPECT_NEAR(swipes[0].distance, 150, 0.5f);
    EXPECT_LT(swipes[0].duration, 0.3f);
    // To the right means the previous page, and from page 0 that wraps around to page 2.
    EXPECT_EQ(Roster()->PageId(), 2);
    Seconds(0.3f);
    // Up and down turns no page.
    Drag({300, 1500}, {5, -200}, 10);
    // The 5 pixels sideways keep the drag off the exact vertical, for which GetSwipeDirection
    // answers None.
    EXPECT_EQ(swipes.back().direction, SwipeDirection::Down);
    EXPECT_EQ(Roster()->PageId(), 2);
}

TEST_F(SwipeTest, ATouchHeldStillIsOneLongPressAndItsReleaseNoSwipe) {
    Build();
    UseDetector();
    Engine::Input::FeedPointer(500, 1500);
    Engine::Input::FeedButton(0, true);
    Seconds(0.6f);
    // Reported while the finger is still down, without waiting for the release.
    EXPECT_EQ(longPresses.size(), 1u);
    // A move of 150 pixels would be long enough for a swipe, but this touch has already been used
    // up as a long press.
    Engine::Input::FeedPointer(650, 1500);
    Seconds(0.2f);
    Engine::Input::FeedButton(0, false);
    Frames(2);
    EXPECT_EQ(longPresses.size(), 1u);
    EXPECT_TRUE(swipes.empty());
}

TEST_F(SwipeTest, ThePagesFollowTheFingerAndSnapOnToTheNextOrBack) {
    Build();
    UseDetector();
    OpenRoster();
    const Engine::Vector2 grid = CentreOf(Roster()->ScrollView.get());
    // PageX is in the pages' own units and the pointer in screen pixels, so each finger movement
    // is multiplied by this scale to match.
    const float scale = Roster()->PageHolder->lossyScale().x;
    // A slow, short pull: the page follows, then settles back.
    Engine::Input::FeedPointer(grid.x, grid.y);
    Frames(1);
    Engine::Input::FeedButton(0, true);
    Frames(1);
    // Thirty frames of 2 units each pull the page 60 units to the left.
    for (int i = 1; i <= 30; ++i) {
        Engine::Input::FeedPointer(grid.x - 2.0f * static_cast<float>(i) * scale, grid.y);
        Frames(1);
    }
    EXPECT_TRUE(Roster()->DraggingPages());
    EXPECT_NEAR(PageX(0), -60, 1);
    EXPECT_NEAR(PageX(1), Roster()->PageOfscreenPosX - 60, 1) << "the next page comes in beside it";
    Seconds(0.3f); // held still: nothing is thrown
    Engine::Input::FeedButton(0, false);
    Frames(1);
    // Time for the slide back. The pull was both short and slow, so the same page stays and both
    // pages return to their resting places.
    Seconds(0.3f);
    EXPECT_EQ(Roster()->PageId(), 0);
    EXPECT_NEAR(PageX(0), 0, 0.5f);
    EXPECT_NEAR(PageX(1), Roster()->PageOfscreenPosX, 0.5f);
    // Drawn two cards' width to the left: the next page.
    Drag(grid, {-400 * scale, 0}, 20);
    // After the slide the old page waits on the left, so its x is negative, while page 1 has taken
    // the middle.
    Seconds(0.3f);
    EXPECT_EQ(Roster()->PageId(), 1);
    EXPECT_NEAR(PageX(1), 0, 0.5f);
    EXPECT_NEAR(PageX(0), -Roster()->PageOfscreenPosX, 0.5f);
    // The drag cancelled the click on the card it started over.
    EXPECT_EQ(Game::CurrentFighterVisual, 0);
}

TEST_F(SwipeTest, AFlickShorterThanASwipeStillTurnsThePage) {
    Build();
    OpenRoster(); // no detector: the flick's speed alone decides
    const Engine::Vector2 grid = CentreOf(Roster()->ScrollView.get());
    const float scale = Roster()->PageHolder->lossyScale().x;
    // This is only 90 units, but at 30 a frame. The slow pull of 60 in the test before moved 2 a
    // frame and turned nothing.
    Drag(grid, {-90 * scale, 0}, 3);
    Seconds(0.3f);
    EXPECT_EQ(Roster()->PageId(), 1);
}

// ---- Outfit progress and the claim ----------------------------------------------------------------

class ClaimTest : public FightersTest {
protected:
    void BuildWon() {
        Build();
        won = MainContent::BuildDialogGameWon();
        won->transform()->SetParent(ui, false);
        main->DialogGameWon.Reset(won);
        // Makes each opening of the won dialog add a quarter. The tests pick their starting value
        // to suit: 0.75 fills the bar exactly and 0.7 stops at 0.95.
        Balance::Config.BaseLevelSkinProgress = 0.25f;
    }
    void OpenWon() {
        won->gameObject()->SetActive(true);
        won->Open("Show", nullptr, [this](int r) { wonResults.push_back(r); });
    }
    DialogClaimOutfit* Claim() const { return roster.ClaimOutfit; }
    DialogGameWon* won = nullptr;
    std::vector<int> wonResults;
};

TEST_F(ClaimTest, OutfitProgressStaysBetweenNoneAndFull) {
    struct Case {
        float start, add, result;
    };
    // Covers a plain addition, landing exactly on full, going past it, starting from full,
    // dropping below zero and a single jump far beyond the range.
    for (const Case c : {Case{0, 0.25f, 0.25f}, Case{0.75f, 0.25f, 1}, Case{0.9f, 0.25f, 1},
                         Case{1, 0.25f, 1}, Case{0.1f, -0.5f, 0}, Case{0, 7.5f, 1}}) {
        Game::SetOutfitProgress(c.start);
        Game::AddOutfitProgress(c.add);
        EXPECT_FLOAT_EQ(Game::OutfitProgress, c.result) << c.start << " + " << c.add;
    }
}

TEST_F(ClaimTest, TheBarFillsToTheNewProgressAndNeverPastIt) {
    BuildWon();
    Game::OutfitProgress = 0.25f;
    OpenWon();
    OutfitProgress* bar = won->OutfitProgress.get();
    EXPECT_FLOAT_EQ(bar->Progress(), 0.25f);
    // The game's value takes the quarter as soon as the dialog opens, 0.25 + 0.25 = 0.5, while the
    // bar still shows the old one.
    EXPECT_FLOAT_EQ(Game::OutfitProgress, 0.5f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.25f) << "waits a second before it fills";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.5f);
    // Once filled, the bar follows the game's value within a frame, downwards as well and without
    // the wait.
    Game::OutfitProgress = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.3f);
    EXPECT_FALSE(IsOpen(Claim()));
}

TEST_F(ClaimTest, AFullBarOffersTheClaimOnceAndAlmostFullDoesNot) {
    BuildWon();
    Game::OutfitProgress = 0.7f;
    OpenWon();
    Seconds(2);
    EXPECT_FALSE(IsOpen(Claim())) << "0.95 is not full";
    won->Close(0);
    Seconds(1);
    OpenWon();
    // The second win would bring 0.95 + 0.25 = 1.2, which is held at 1, and a full bar is what
    // triggers the offer.
    EXPECT_FLOAT_EQ(Game::OutfitProgress, 1);
    Seconds(0.45f); // the dialog's opening
    // The dialog has finished opening by now but stays closed to input, because a full bar means
    // the claim dialog is about to come up.
    EXPECT_FALSE(won->Interactive()) << "the offer comes before the bonus";
    Seconds(1.0f);
    ASSERT_TRUE(IsOpen(Claim()));
    EXPECT_EQ(Claim()->Outfit->sprite, BoardArt::Load(fighters[0].FighterVisuals[Tracksuit].SpriteUnlocked));
    // Asked again while the offer is up: the dialog is not opened a second time (an opening
    // would hide its decline control again).
    Seconds(GameDatabase::Global().NoThanksDelay + DialogClaimOutfit::LoseItFade + 0.2f);
    // The decline text is fully visible now. A second opening would make it transparent again,
    // which the check after the repeated request would catch.
    ASSERT_FLOAT_EQ(Claim()->LoseItText->color.a, 1);
    won->CheckIfNeedOpenClaimOutfit();
    Seconds(1);
    EXPECT_FLOAT_EQ(Claim()->LoseItText->color.a, 1);
    EXPECT_TRUE(IsOpen(Claim()));
}

TEST_F(ClaimTest, ARewardedClaimUnlocksAndEquipsTheOutfitAndMovesTheOfferOn) {
    BuildWon();
    Game::OutfitProgress = 0.75f;
    OpenWon();
    Seconds(1.2f);
    ASSERT_TRUE(IsOpen(Claim()));
    Seconds(0.6f);
    Claim()->ClaimPressed();
    Claim()->ClaimPressed(); // one ad for one offer
    Seconds(1.5f);
    EXPECT_TRUE(Game::Fighters[0].Skins[Tracksuit].Unlocked);
    EXPECT_EQ(Game::CurrentFighterId, 0);
    EXPECT_EQ(Game::CurrentFighterVisual, Tracksuit);
    // The claim empties the bar, and the offer moves to the same fighter's next locked outfit.
    EXPECT_FLOAT_EQ(Game::OutfitProgress, 0);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 0);
    EXPECT_EQ(Game::NextToUnlockOutfitId, Skater);
    EXPECT_FALSE(IsOpen(Claim()));
    // The claim dialog reports 1 for a claimed outfit and 0 for one let go.
    EXPECT_EQ(Claim()->Result, 1);
    EXPECT_TRUE(won->gameObject()->activeSelf()) << "the won dialog comes back";
    EXPECT_TRUE(won->Interactive());
    EXPECT_FALSE(won->OutfitPopupActive);
    OutfitProgress* bar = won->OutfitProgress.get();
    EXPECT_TRUE(bar->IsOutfitClaimed);
    EXPECT_TRUE(bar->OutfitUnlocked->activeSelf());
    EXPECT_FALSE(bar->NewOuttfit->activeSelf());
    // After a claim the won dialog keeps showing the outfit just gained, in its unlocked picture,
    // and not the next one on offer.
    EXPECT_EQ(won->NextOutfitToUnlock->sprite,
              BoardArt::Load(fighters[0].FighterVisuals[Tracksuit].SpriteUnlocked));
}

TEST_F(ClaimTest, ADeclinedAdLetsTheOutfitGoAndOffersTheNextLocked) {
    BuildWon();
    // The ad now ends without a reward, so pressing claim follows the losing path.
    Ads::SetMode(AdMode::Decline);
    Game::OutfitProgress = 0.75f;
    OpenWon();
    Seconds(1.8f);
    ASSERT_TRUE(IsOpen(Claim()));
    Claim()->ClaimPressed();
    Seconds(1.5f);
    // The outfit stays locked, yet the bar is emptied and the offer moves on all the same: a lost
    // outfit is not offered again straight away.
    EXPECT_FALSE(Game::Fighters[0].Skins[Tracksuit].Unlocked);
    EXPECT_EQ(Game::CurrentFighterVisual, Hoodie);
    EXPECT_FLOAT_EQ(Game::OutfitProgress, 0);
    EXPECT_FLOAT_EQ(won->OutfitProgress->Progress(), 0);
    EXPECT_EQ(Game::NextToUnlockOutfitId, Skater);
    EXPECT_EQ(Claim()->Result, 0);
    // After a loss the won dialog shows the next outfit, still in its locked picture, unlike after
    // a claim.
    EXPECT_EQ(won->NextOutfitToUnlock->sprite,
              BoardArt::Load(fighters[0].FighterVisuals[Skater].SpriteLocked));
}

TEST_F(ClaimTest, ClaimingAnOutfitOfALockedFighterOnlyUnlocksIt) {
    BuildWon();
    // Points the offer at an outfit of Pixel, who is still locked in this test.
    Game::NextToUnlockOutfitFighterId = 1;
    Game::NextToUnlockOutfitId = 2;
    Game::OutfitProgress = 0.75f;
    OpenWon();
    Seconds(1.8f);
    ASSERT_TRUE(IsOpen(Claim()));
    // Called directly and not through ClaimPressed, so the result does not depend on an ad.
    Claim()->ClaimIt();
    Seconds(1);
    EXPECT_TRUE(Game::Fighters[1].Skins[2].Unlocked);
    // The outfit is now owned, but equipping it would mean playing a locked fighter, so the player
    // keeps Rico in his hoodie.
    EXPECT_EQ(Game::CurrentFighterId, 0);
    EXPECT_EQ(Game::CurrentFighterVisual, Hoodie);
}

TEST_F(ClaimTest, LeavingTheWonDialogBeforeTheOfferKeepsTheFullBarForTheNextWin) {
    BuildWon();
    Game::OutfitProgress = 0.75f;
    OpenWon();
    // The dialog has opened, but the offer has not come up yet: other tests find it open at 1.2 s.
    Seconds(0.45f);
    won->Close(1); // as the bonus would, had it not waited
    Seconds(1);
    EXPECT_FALSE(IsOpen(Claim()));
    EXPECT_FALSE(won->gameObject()->activeSelf()) << "no claim dialog brings a closed dialog back";
    // The flag has to be cleared on this path too, though no claim dialog ever opened to do it.
    EXPECT_FALSE(won->OutfitPopupActive);
    EXPECT_FLOAT_EQ(Game::OutfitProgress, 1);
    // This win adds another quarter to a bar that is already full. The value stays at 1 and the
    // offer comes up as usual.
    OpenWon();
    Seconds(1.2f);
    EXPECT_TRUE(IsOpen(Claim()));
}

// ---- Progress bars ---------------------------------------------------------------------------------

TEST_F(FightersTest, ProgressBar2KeepsItsValueInRangeAndIgnoresTheSameValue) {
    Build();
    Engine::RectTransform* r = UIContent::Rect(ui, "Bar", {0, 0}, {400, 40});
    auto* image =
        UIContent::Tint(UIContent::Rect(r, "Fill", {0, 0}, {400, 40}), Engine::Color::white(), false);
    auto* bar = r->gameObject()->AddComponent<ProgressBar2>();
    bar->MovableBar.Reset(image);
    // The fill slides between these two positions: -400 is empty, 0 is full, and a value in
    // between takes its share of the way.
    bar->EmptyBarLocation = -400;
    bar->FullBarLocation = 0;
    std::vector<float> changes;
    bar->OnProgressChange.Subscribe([&](float v) { changes.push_back(v); });
    bar->SetProgress(1.5f);
    EXPECT_FLOAT_EQ(bar->Progress(), 1);
    bar->SetProgress(1);
    // The first call is held at 1 and reported. The second sets 1 again and must stay silent, so
    // the list has a single entry.
    EXPECT_EQ(changes, std::vector<float>{1});
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(image->rectTransform()->anchoredPosition().x, 0);
    // Held at 0, which puts the fill back at -400.
    bar->SetProgress(-2);
    EXPECT_FLOAT_EQ(bar->Progress(), 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(image->rectTransform()->anchoredPosition().x, -400);
}

TEST_F(FightersTest, TheSimpleProgressBarSlidesInAThirdOfASecondAndKeepsTheValueAsGiven) {
    Build();
    Engine::RectTransform* r = UIContent::Rect(ui, "Bar", {0, 0}, {400, 40});
    auto* image =
        UIContent::Tint(UIContent::Rect(r, "Fill", {0, 0}, {400, 40}), Engine::Color::white(), false);
    auto* bar = r->gameObject()->AddComponent<ProgressBar>();
    bar->MovableBar.Reset(image);
    bar->EmptyBarLocation = -400;
    bar->FullBarLocation = 0;
    bar->SetProgress(0.5f);
    Seconds(0.15f);
    const float midway = image->rectTransform()->anchoredPosition().x;
    // Half progress belongs at -400 + 0.5 * 400 = -200. At 0.15 s the fill must have left the
    // empty end without having arrived there.
    EXPECT_GT(std::fabs(midway + 200), 1) << "still on its way";
    EXPECT_GT(midway, -400);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(image->rectTransform()->anchoredPosition().x, -200);
    // Unlike ProgressBar2 this bar does not limit its value, so the fill goes past the full
    // position: -400 + 1.25 * 400 = 100.
    bar->SetProgress(1.25f);
    EXPECT_FLOAT_EQ(bar->Progress(), 1.25f);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(image->rectTransform()->anchoredPosition().x, 100);
}

} // namespace
} // namespace ScreensTesting
