/*
 * Fills a fighter's page with outfit cards and handles clicks on them. Two sources feed the cards:
 * the saved records in Game::Fighters for play, and the GameDatabase defaults for the
 * _FromDatabase methods. RefreshPage decides which cards show, sizes the page, lays the shown
 * cards out and then previews one outfit. A click on a card goes back through the parent dialog to
 * the page, which moves the outline, and ends in a save. Fighter and outfit ids are plain indices
 * into both sources, so their orders must agree.
 */
#include "screens/FighterPage.h"

#include "board/BoardArt.h"
#include "engine/core/Debug.h"
#include "fight/Character.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "screens/DialogFighters.h"
#include "screens/DialogNavigation.h"

#include <cmath>

namespace Belmaro {

namespace {

// The id is the index in the database list; an id outside it gives null, which callers treat as
// nothing to show.
const Fighter* DatabaseFighter(int fighterId) {
    const auto& fighters = GameDatabase::Global().Fighters;
    if (fighterId < 0 || fighterId >= static_cast<int>(fighters.size())) return nullptr;
    return &fighters[static_cast<size_t>(fighterId)];
}

const FighterSkin* DatabaseOutfit(int fighterId, int outfitId) {
    const Fighter* fighter = DatabaseFighter(fighterId);
    if (!fighter || outfitId < 0 || outfitId >= static_cast<int>(fighter->FighterVisuals.size()))
        return nullptr;
    return &fighter->FighterVisuals[static_cast<size_t>(outfitId)];
}

// Returns a pointer into the live save data, so writes through it change the save. It must not be
// kept across anything that resizes the list.
FighterInfo* SavedFighter(int fighterId) {
    if (fighterId < 0 || fighterId >= static_cast<int>(Game::Fighters.size())) return nullptr;
    return &Game::Fighters[static_cast<size_t>(fighterId)];
}

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Changes only the looks of the player's character, if there is one; the equipped fighter and
// outfit in Game are set elsewhere.
void PreviewOnPlayer(int fighterId, int outfitId, bool restoreDefault) {
    if (Character* player = Character::PlayerCharacter.get())
        player->RefreshPlayerLooks(true, fighterId, outfitId, restoreDefault);
}

// The cast also covers a missing dialog: a null pointer casts to null and the recount is skipped.
void RecountNavigationBadge() {
    MainManager* main = MainManager::Inst.get();
    if (auto* navigation = main ? dynamic_cast<DialogNavigation*>(main->DialogNavigation.get()) : nullptr)
        navigation->SetNewOutfitsIndicator();
}

} // namespace

FighterInfo::Skin* SavedOutfit(int fighterId, int outfitId) {
    FighterInfo* fighter = SavedFighter(fighterId);
    if (!fighter || outfitId < 0 || outfitId >= static_cast<int>(fighter->Skins.size())) return nullptr;
    return &fighter->Skins[static_cast<size_t>(outfitId)];
}

// Special is tested first, so neither unlock flag matters for it. A Normal outfit with its own
// flag set but its fighter still locked is not owned.
bool IsOutfitOwned(int fighterId, int outfitId) {
    const FighterInfo* fighter = SavedFighter(fighterId);
    const FighterInfo::Skin* skin = SavedOutfit(fighterId, outfitId);
    if (!fighter || !skin) return false;
    return skin->OutfitType == OutfitType::Special || (fighter->Unlocked && skin->Unlocked);
}

// ---- OutfitCard -----------------------------------------------------------------------------------

void OutfitCard::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Card");
    group.Value("FighterId");
    group.Value("OutfitId");
    group.Field("Outline", Outline);
    group.Field("ImageOutfit", ImageOutfit);
    group.Heading("Scene");
    group.Field("TextOwned", TextOwned);
    group.Field("Lock", Lock);
    group.Field("NewOutfitIndicator", NewOutfitIndicator);
    group.Field("SpecialMark", SpecialMark);
}

// Null when the card does not sit under a fighters dialog; callers must test it.
DialogFighters* OutfitCard::Dialog() const {
    return dynamic_cast<DialogFighters*>(GetParentDialog());
}

void OutfitCard::SetOutfitSprite() {
    Engine::Image* image = ImageOutfit.get();
    if (!image) return;
    const FighterSkin* outfit = DatabaseOutfit(FighterId, OutfitId);
    const FighterInfo::Skin* saved = SavedOutfit(FighterId, OutfitId);
    if (!outfit || !saved) {
        // An outfit the fighter does not have: no picture at all.
        image->gameObject()->SetActive(false);
        return;
    }
    // Needed because an earlier call may have switched the picture off for a missing outfit.
    image->gameObject()->SetActive(true);
    image->sprite =
        BoardArt::Load(IsOutfitOwned(FighterId, OutfitId) ? outfit->SpriteUnlocked : outfit->SpriteLocked);
}

// New means that fighter and outfit are both unlocked and the outfit has not been viewed. A
// Special outfit of a locked fighter is therefore owned but gets no badge.
void OutfitCard::SetNewOutfitIndicator() {
    const FighterInfo* fighter = SavedFighter(FighterId);
    const FighterInfo::Skin* skin = SavedOutfit(FighterId, OutfitId);
    const bool fresh = fighter && skin && fighter->Unlocked && skin->Unlocked && !skin->Viewed;
    SetShown(NewOutfitIndicator, fresh);
    // When this card is not new, the bar's badge may have lost its last reason to show, so it is
    // counted again.
    if (!fresh) RecountNavigationBadge();
}

void OutfitCard::SetHidden(bool hidden) {
    gameObject()->SetActive(!hidden);
}

// The owned tag and the lock are opposites, so one of them shows at any time. An unknown outfit
// counts as not owned and gets the lock.
void OutfitCard::SetCardLockVisuals() {
    const bool owned = IsOutfitOwned(FighterId, OutfitId);
    SetShown(TextOwned, owned);
    SetShown(Lock, !owned);
    const FighterInfo::Skin* skin = SavedOutfit(FighterId, OutfitId);
    SetShown(SpecialMark, skin && skin->OutfitType == OutfitType::Special);
}

// The outfit's flag is set even if its fighter is locked; a Normal outfit then stays unowned until
// the fighter is unlocked too. An unknown outfit changes nothing and saves nothing.
void OutfitCard::UnlockOutfit() {
    Engine::Debug::Log("Unlocking " + std::to_string(FighterId) + " / " + std::to_string(OutfitId), this);
    FighterInfo::Skin* skin = SavedOutfit(FighterId, OutfitId);
    if (!skin) return;
    skin->Unlocked = true;
    // Worn at once by its own fighter: the outfit index alone would dress whoever is equipped
    // in another fighter's outfit number.
    if (const FighterInfo* fighter = SavedFighter(FighterId); fighter && fighter->Unlocked) {
        Game::CurrentFighterId = FighterId;
        Game::CurrentFighterVisual = OutfitId;
    }
    Game::SaveData(true, true);
}

void OutfitCard::PointerClick(Engine::PointerEventData& /*data*/) {
    CardClicked();
}

// The preview and outline follow any click on a saved outfit, but equipping needs ownership.
// Clicking a locked Normal outfit dresses the character in it and turns the dialog's fighter lock
// on, while the equipped ids stay as they were.
void OutfitCard::CardClicked() {
    FighterInfo::Skin* skin = SavedOutfit(FighterId, OutfitId);
    if (!skin) return;
    PreviewOnPlayer(FighterId, OutfitId, false);
    const bool special = skin->OutfitType == OutfitType::Special;
    if (IsOutfitOwned(FighterId, OutfitId)) {
        // A Special outfit is worn even while its fighter is still locked.
        Game::CurrentFighterId = FighterId;
        Game::CurrentFighterVisual = OutfitId;
    }
    DialogFighters* dialog = Dialog();
    if (FighterPage* page = dialog ? dialog->Page(FighterId) : nullptr) page->PreviewOutfit(OutfitId);
    // Must be set before SetNewOutfitIndicator, which reads it to drop the card's badge and
    // recount the bar's.
    skin->Viewed = true;
    SetNewOutfitIndicator();
    if (dialog) dialog->SetFighterLock(!special && !IsOutfitOwned(FighterId, OutfitId));
    // Saved last, so that both the equipped ids and the viewed mark are included.
    Game::SaveData(true, true);
    FlowSounds::charSwitch();
}

void OutfitCard::SetOutfitSprite_FromDatabase() {
    const FighterSkin* outfit = DatabaseOutfit(FighterId, OutfitId);
    const Fighter* fighter = DatabaseFighter(FighterId);
    if (!ImageOutfit) return;
    if (!outfit || !fighter) {
        ImageOutfit->gameObject()->SetActive(false);
        return;
    }
    // The same ownership rule as IsOutfitOwned, applied to the database defaults instead of the
    // player's save.
    const bool owned =
        outfit->OutfitType == OutfitType::Special || (fighter->IsUnlocked && outfit->IsUnlocked);
    ImageOutfit->sprite = BoardArt::Load(owned ? outfit->SpriteUnlocked : outfit->SpriteLocked);
}

void OutfitCard::SetViewedIndicator_FromDatabase() {
    const FighterSkin* outfit = DatabaseOutfit(FighterId, OutfitId);
    const Fighter* fighter = DatabaseFighter(FighterId);
    SetShown(NewOutfitIndicator,
             outfit && fighter && fighter->IsUnlocked && outfit->IsUnlocked && !outfit->IsViewed);
}

void OutfitCard::SetLockSprite_FromDatabase() {
    const FighterSkin* outfit = DatabaseOutfit(FighterId, OutfitId);
    const Fighter* fighter = DatabaseFighter(FighterId);
    const bool owned =
        outfit && fighter &&
        (outfit->OutfitType == OutfitType::Special || (fighter->IsUnlocked && outfit->IsUnlocked));
    SetShown(TextOwned, owned);
    SetShown(Lock, !owned);
}

// ---- FighterPage ----------------------------------------------------------------------------------

void FighterPage::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Page");
    group.Value("OutfitCards");
    group.Value("FighterId");
    group.Field("PageRect", PageRect);
}

DialogFighters* FighterPage::Dialog() const {
    return dynamic_cast<DialogFighters*>(GetParentDialog());
}

// The order matters: SetPageCards switches cards on or off, and SetPageHeight ends in LayOutCards,
// which gives cells only to active cards. The equipped fighter's page then previews the outfit
// being worn; another fighter's page previews its outfit 0.
void FighterPage::RefreshPage() {
    SetPageCards();
    SetPageHeight();
    if (FighterId == Game::CurrentFighterId) {
        PreviewOnPlayer(FighterId, Game::CurrentFighterVisual, false);
        PreviewOutfit(Game::CurrentFighterVisual);
    } else {
        PreviewOnPlayer(FighterId, 0, false);
        PreviewOutfit(0);
    }
}

// The index i serves as card position and outfit id. The card's own methods look up the card's
// FighterId and OutfitId, so these must match the page's FighterId and i, or visibility and
// picture would come from different outfits.
void FighterPage::SetPageCards() {
    for (size_t i = 0; i < OutfitCards.size(); ++i) {
        OutfitCard* card = OutfitCards[i].get();
        if (!card) continue;
        const FighterInfo::Skin* skin = SavedOutfit(FighterId, static_cast<int>(i));
        const bool special = skin && skin->OutfitType == OutfitType::Special;
        // A card beyond the saved outfits has nothing to show.
        if (!skin || (!special && skin->Hidden)) {
            card->SetHidden(true);
        } else {
            card->SetHidden(false);
            card->SetOutfitSprite();
            card->SetNewOutfitIndicator();
            card->SetCardLockVisuals();
        }
        SetCardOffset(static_cast<int>(i));
    }
}

// Decides visibility as SetPageCards does, but from the database, and leaves the page height and
// card positions alone.
void FighterPage::SetPageCards_FromDatabase() {
    const auto& fighters = GameDatabase::Global().Fighters;
    const Fighter* fighter = FighterId >= 0 && FighterId < static_cast<int>(fighters.size())
                                 ? &fighters[static_cast<size_t>(FighterId)]
                                 : nullptr;
    for (size_t i = 0; i < OutfitCards.size(); ++i) {
        OutfitCard* card = OutfitCards[i].get();
        if (!card) continue;
        const FighterSkin* outfit =
            fighter && i < fighter->FighterVisuals.size() ? &fighter->FighterVisuals[i] : nullptr;
        const bool special = outfit && outfit->OutfitType == OutfitType::Special;
        card->SetHidden(!outfit || (!special && outfit->IsHidden));
        card->SetOutfitSprite_FromDatabase();
        card->SetViewedIndicator_FromDatabase();
        card->SetLockSprite_FromDatabase();
        SetCardOffset(static_cast<int>(i));
    }
}

// Adjusts the picture's transform, while LayOutCards positions the card's. The database offset is
// added to a scale of 1, so 0.1 draws the fighter at 1.1 and -0.1 at 0.9.
void FighterPage::SetCardOffset(int outfitId) {
    if (outfitId < 0 || outfitId >= static_cast<int>(OutfitCards.size())) return;
    OutfitCard* card = OutfitCards[static_cast<size_t>(outfitId)].get();
    Engine::Image* image = card ? card->ImageOutfit.get() : nullptr;
    const Fighter* fighter = DatabaseFighter(FighterId);
    if (!image || !fighter) return;
    const float scale = 1 + fighter->ScaleOffset;
    image->transform()->SetLocalScale({scale, scale, scale});
    image->transform()->SetLocalPosition({fighter->XPositionOffset, 0, 0});
}

// Outlines the card at that index and clears the others; an index without a card clears them all.
void FighterPage::PreviewOutfit(int outfitId) {
    for (size_t i = 0; i < OutfitCards.size(); ++i)
        if (OutfitCard* card = OutfitCards[i].get()) SetShown(card->Outline, static_cast<int>(i) == outfitId);
}

// Counts saved outfits by the same test SetPageCards uses to show a card. The two must change
// together, or the page height would not fit its rows.
int FighterPage::GetNumberOfVisibleCards() const {
    const FighterInfo* fighter = SavedFighter(FighterId);
    if (!fighter) return 0;
    int visible = 0;
    for (const FighterInfo::Skin& skin : fighter->Skins)
        if (skin.OutfitType == OutfitType::Special || !skin.Hidden) ++visible;
    return visible;
}

float FighterPage::PageHeightFor(int visibleCards) {
    // Integer division rounded up to whole rows: 6 cards give 8 / 3 = 2 rows and a height of 610,
    // 7 give 9 / 3 = 3 rows and 915. Zero or negative counts give 0.
    const int rows = (std::max(visibleCards, 0) + CardsPerRow - 1) / CardsPerRow;
    return static_cast<float>(rows) * RowHeight;
}

void FighterPage::SetPageHeight() {
    const float height = PageHeightFor(GetNumberOfVisibleCards());
    DialogFighters* dialog = Dialog();
    if (dialog) {
        // Three rows come to exactly 915, so the inclusive comparison turns the scroll bar on from
        // the seventh card.
        dialog->SetScrollBar(height >= ScrollingHeight);
        if (Engine::RectTransform* content = dialog->Content.get())
            content->SetSizeDelta({PageWidth, height});
        // The holder keeps its width and x, while its y returns to 0 whatever offset it had.
        if (Engine::RectTransform* holder = dialog->PageHolder.get()) {
            holder->SetSizeDelta({holder->sizeDelta().x, height});
            holder->SetAnchoredPosition({holder->anchoredPosition().x, 0});
        }
    }
    if (Engine::RectTransform* rect = PageRect.get()) rect->SetSizeDelta({PageWidth, height});
    LayOutCards();
}

// A column is 630 / 3 = 210 wide. Slot 0 lands at (-210, -152.5); slot 4 is row 1, column 1 and
// lands at (0, -457.5).
void FighterPage::LayOutCards() {
    const float column = PageWidth / CardsPerRow;
    int slot = 0;
    for (auto& ref : OutfitCards) {
        OutfitCard* card = ref.get();
        // Tests the card's own flag, not the hierarchy, so the layout also works while the page or
        // dialog is inactive. Skipped cards do not advance the slot, which closes the gaps.
        if (!card || !card->gameObject()->activeSelf()) continue;
        auto* rect = static_cast<Engine::RectTransform*>(card->transform());
        const int row = slot / CardsPerRow, col = slot % CardsPerRow;
        // Anchored to the page's top edge, centred on its cell.
        rect->SetAnchoredPosition({(static_cast<float>(col) - (CardsPerRow - 1) / 2.0f) * column,
                                   -(static_cast<float>(row) + 0.5f) * RowHeight});
        ++slot;
    }
}

} // namespace Belmaro
