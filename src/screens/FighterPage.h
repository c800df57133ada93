#pragma once
// One page of the fighters dialog (one fighter) and its outfit cards. Card i shows outfit i of
// the page's fighter: its picture (unlocked or silhouette), an "owned" tag or a lock, a badge
// while it is new, and an outline when it is the one previewed.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Widget.h"
#include "game/FighterInfo.h"

#include <vector>

namespace Belmaro {

class DialogFighters;
class FighterPage;

// Ownership of outfit `outfitId` of fighter `fighterId` as the saves hold it. A Special outfit
// is always the player's; a Normal one when both it and its fighter are unlocked. Unknown ids
// are never owned.
bool IsOutfitOwned(int fighterId, int outfitId);
// The saved record of that outfit, or nullptr.
FighterInfo::Skin* SavedOutfit(int fighterId, int outfitId);

class OutfitCard : public Keel::UI::Widget {
public:
    int FighterId = 0;
    int OutfitId = 0;
    Engine::Ref<Engine::GameObject> Outline;
    Engine::Ref<Engine::Image> ImageOutfit;
    Engine::Ref<Engine::GameObject> TextOwned, Lock, NewOutfitIndicator;
    Engine::Ref<Engine::GameObject> SpecialMark; // optional: shown on Special outfits

    void SetOutfitSprite();
    void SetNewOutfitIndicator();
    void SetHidden(bool hidden);
    void SetCardLockVisuals();
    // The claim of an outfit: unlocked, and worn at once when its fighter is the player's.
    void UnlockOutfit();
    // Preview on the player's fighter, equip when owned, mark seen, save.
    void CardClicked();

    // Authoring: the looks a new save would give (the database's defaults).
    void SetOutfitSprite_FromDatabase();
    void SetViewedIndicator_FromDatabase();
    void SetLockSprite_FromDatabase();

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void PointerClick(Engine::PointerEventData& data) override;

private:
    DialogFighters* Dialog() const;
};

class FighterPage : public Keel::UI::Widget {
public:
    static constexpr int CardsPerRow = 3;
    static constexpr float RowHeight = 305;
    static constexpr float PageWidth = 630;
    static constexpr float ScrollingHeight = 915; // three rows or more scroll

    std::vector<Engine::Ref<OutfitCard>> OutfitCards; // outfit order
    int FighterId = 0;
    Engine::Ref<Engine::RectTransform> PageRect;

    void RefreshPage();
    void SetPageCards();
    void SetPageCards_FromDatabase();
    void SetCardOffset(int outfitId);
    void PreviewOutfit(int outfitId);
    int GetNumberOfVisibleCards() const;
    void SetPageHeight();
    // The height SetPageHeight gives for `visibleCards` cards.
    static float PageHeightFor(int visibleCards);

    // Shown cards fill the grid's cells in outfit order; hidden ones leave no gap.
    void LayOutCards();

    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    DialogFighters* Dialog() const;
};

} // namespace Belmaro
