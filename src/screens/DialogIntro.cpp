/*
 * Fills the start screen on every opening and keeps the play button pulsing until it closes.
 * Opening refreshes the combat power, upgrade area and level map, and may bring up the rating
 * dialog. UpdateView later refreshes the power and the cards, with Game::UpgradeAffordable as the
 * shared result of the price check.
 */
#include "screens/DialogIntro.h"

#include "flow/MainManager.h"
#include "framework/Extensions.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "screens/DialogRateUs.h"
#include "screens/DialogUtil.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace Belmaro {

void DialogIntro::OnOpen() {
    if (CombatPowerText) CombatPowerText->text = Extensions::ConvertNumber(Game::CombatPower());
    for (auto& area : UpgradeGroup)
        if (area) area->gameObject()->SetActive(Game::Coins > 0);
    if (Engine::RectTransform* play = ButtonPlay.get()) {
        // One pulse at a time, from rest, however often the screen opens.
        pulse_.Kill();
        Tweening::Tweens::Kill(play);
        play->SetLocalScale(Engine::Vector3::one());
        // Loops without end between full size and 1.05, so OnClose has to kill it.
        pulse_ = Tweening::DOScale(play, 1.05f, 1.0f)
                     .SetEase(Tweening::Ease::OutBack)
                     .SetLoops(-1, Tweening::LoopType::Yoyo);
    }
    if (Belmaro::WidgetLevelMap* map = WidgetLevelMap.get()) {
        // The level list is gathered only while it is empty; the map itself is updated on every
        // opening.
        if (map->environmentLevels.empty()) map->GetAllLevelsInfo();
        map->UpgradeMapInfo();
    }
    if (Game::CurrentLevel >= Balance::Config.ShowRateAfterLevel && !Game::RateUsClicked) {
        if (MainManager* main = MainManager::Inst.get())
            if (auto* rate = dynamic_cast<DialogRateUs*>(main->DialogRateUs.get())) rate->OpenRateUsDialog();
    }
}

void DialogIntro::OnClose() {
    pulse_.Kill();
}

void DialogIntro::Close() {
    if (MainManager* main = MainManager::Inst.get()) CloseIfOpen(main->DialogNavigation.get(), 0);
    // With an argument this is the base dialog's Close, visible here through the using declaration
    // in the class.
    Close(0);
}

// A price equal to the coins counts as affordable. With three cards and offline coins waiting,
// only the first two are checked. The count > 0 test keeps the unsigned count from wrapping on an
// empty list.
bool DialogIntro::ComputeUpgradeAffordable(const std::vector<Engine::Ref<WidgetUpgrade>>& upgrades) {
    Game::UpgradeAffordable = false;
    size_t count = upgrades.size();
    // The coin generator offers a claim while offline coins wait: its price does not count.
    if (Game::TimeoutCoins > 0 && count > 0) --count;
    for (size_t i = 0; i < count; ++i) {
        WidgetUpgrade* card = upgrades[i].get();
        if (card && card->CalculatePrice() <= Game::Coins) {
            Game::UpgradeAffordable = true;
            break;
        }
    }
    return Game::UpgradeAffordable;
}

void DialogIntro::UpdateView() {
    if (CombatPowerText) CombatPowerText->text = Extensions::ConvertNumber(Game::CombatPower());
    // Comes before the redraw, so a card reading the flag sees the current value.
    ComputeUpgradeAffordable(Upgrades);
    for (auto& card : Upgrades)
        if (card) card->UpdateView();
}

void DialogIntro::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ButtonPlay", ButtonPlay);
    group.Field("CombatPowerText", CombatPowerText);
    group.Heading("Screens");
    group.Value("UpgradeGroup");
    group.Value("Upgrades");
    group.Field("WidgetLevelMap", WidgetLevelMap);
}

} // namespace Belmaro
