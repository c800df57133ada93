/*
 * Runs the navigation bar: it marks one button as selected, shows the new-outfit indicator and
 * opens the fighters dialog. The indicator is worked out afresh from the saved fighters at start,
 * on opening and on each selection change. NavigationButtons is the shared list whose positions
 * serve as the selection index.
 */
#include "screens/DialogNavigation.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "screens/DialogUtil.h"

namespace Belmaro {

void DialogNavigation::ConstructWidget() {
    // Zero scale makes the bar invisible while its object stays active.
    if (Balance::Config.OldSystemEnabled == 1) transform()->SetLocalScale(Engine::Vector3::zero());
}

void DialogNavigation::Start() {
    Dialog::Start();
    SetNewOutfitsIndicator();
}

void DialogNavigation::OnOpen() {
    SetNewOutfitsIndicator();
}

// Looks for an outfit that is unlocked but not yet viewed. Outfits of a locked fighter do not
// count, even when unlocked themselves.
bool DialogNavigation::NewOutfitsWaiting() {
    for (const FighterInfo& fighter : Game::Fighters) {
        if (!fighter.Unlocked) continue;
        for (const FighterInfo::Skin& skin : fighter.Skins)
            if (skin.Unlocked && !skin.Viewed) return true;
    }
    return false;
}

void DialogNavigation::SetNewOutfitsIndicator() {
    if (NewOutfitIndicator) NewOutfitIndicator->SetActive(NewOutfitsWaiting());
}

// Sets scale, size and picture for either state, so calling it again does not add up. The button
// must not be null; a missing sprite leaves the current picture.
void DialogNavigation::Select(Engine::GameObject* button, bool selected) {
    auto* rect = static_cast<Engine::RectTransform*>(button->transform());
    rect->SetLocalScale(Engine::Vector3::one() * (selected ? SelectedScale : 1.0f));
    rect->SetSizeDelta(selected ? SelectedSize : IdleSize);
    if (selected) rect->SetSiblingIndex(SelectedSibling);
    if (auto* image = button->GetComponent<Engine::Image>()) {
        const Engine::SpritePtr& look = selected ? SelectedImage : IdleImage;
        if (look) image->sprite = look;
    }
}

// Returns the other buttons to idle before raising the chosen one. An index outside the list, such
// as the -1 passed when the fighters dialog closes, leaves none selected.
void DialogNavigation::SetButtonsSelection(int index) {
    SetNewOutfitsIndicator();
    SelectedIndex = index;
    // The buttons are taken from the list, not the hierarchy: moving one among its siblings
    // leaves the order of the bar's list unchanged.
    for (size_t i = 0; i < NavigationButtons.size(); ++i)
        if (Engine::GameObject* button = NavigationButtons[i].get())
            if (static_cast<int>(i) != index) Select(button, false);
    if (index >= 0 && index < static_cast<int>(NavigationButtons.size()))
        if (Engine::GameObject* button = NavigationButtons[static_cast<size_t>(index)].get())
            Select(button, true);
}

void DialogNavigation::FightersButtonPressed(int index) {
    MainManager* main = MainManager::Inst.get();
    Keel::UI::Dialog* fighters = main ? main->DialogFighters.get() : nullptr;
    // A press while the fighters dialog is already active changes nothing, the selection included.
    if (fighters && fighters->gameObject()->activeSelf()) return;
    if (fighters) {
        fighters->gameObject()->SetActive(true);
        fighters->Open(DefaultShowTransitionClipName, nullptr, nullptr);
    }
    if (main) {
        CloseIfOpen(main->DialogOfflineCoins.get(), 0);
        // Hidden behind the fighters dialog, not closed: closing that one brings it back.
        if (Keel::UI::Dialog* intro = main->DialogIntro.get())
            intro->AnimateTransition(DefaultHideTransitionClipName, nullptr);
    }
    if (RefreshEquippedFighterPage) RefreshEquippedFighterPage();
    if (NewOutfitIndicator) NewOutfitIndicator->SetActive(false);
    SetButtonsSelection(index);
}

void DialogNavigation::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Buttons");
    group.Value("NavigationButtons");
    group.Field("NewOutfitIndicator", NewOutfitIndicator);
    group.Value("SelectedIndex");
}

} // namespace Belmaro
