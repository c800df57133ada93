#pragma once
// The start screen: the play button with its pulse, the combat power, the three upgrade cards
// and the level map. Closing it with result 0 (the play button) starts the level.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"
#include "screens/WidgetLevelMap.h"
#include "screens/WidgetUpgrade.h"
#include "tween/TweenHandle.h"

#include <vector>

namespace Belmaro {

class DialogIntro : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::RectTransform> ButtonPlay;
    std::vector<Engine::Ref<Engine::RectTransform>> UpgradeGroup; // the upgrade area
    Engine::Ref<Engine::Text> CombatPowerText;
    std::vector<Engine::Ref<WidgetUpgrade>> Upgrades; // the coin-generator card last
    Engine::Ref<Belmaro::WidgetLevelMap> WidgetLevelMap;

    using Keel::UI::Dialog::Close;
    // The play button: closes the navigation bar, then this dialog with result 0.
    void Close();

    // The combat power, the affordability of the upgrades, then every card redrawn.
    void UpdateView() override;
    // Whether any card is affordable, leaving out the last (the coin generator) while offline
    // coins wait to be claimed; written into Game::UpgradeAffordable.
    static bool ComputeUpgradeAffordable(const std::vector<Engine::Ref<WidgetUpgrade>>& upgrades);

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Tweening::TweenHandle pulse_;
};

} // namespace Belmaro
