#pragma once
// The start screen's three upgrade cards (health, damage, the offline coin generator). A card
// keeps no state of its own: its offer (buy, free upgrade by ad, claim of offline coins), texts
// and colours come from the game state each time it redraws.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Widget.h"

#include <string>

namespace Belmaro {

class WidgetUpgrade : public Keel::UI::Widget {
public:
    enum class State { Buy = 0, WatchAd = 1, Claim = 2 };

    Engine::Ref<Engine::GameObject> Shine;       // optional: shown only in Claim
    Engine::Ref<Engine::GameObject> ButtonClaim; // optional: shown only in Claim
    Engine::Ref<Engine::Text> LevelText;
    Engine::Ref<Engine::Text> DescriptionText;
    Engine::Ref<Engine::Text> PriceText;
    Engine::Ref<Engine::GameObject> ButtonBuy;   // shown only in Buy
    Engine::Ref<Engine::GameObject> ButtonWatch; // shown only in WatchAd
    Engine::Ref<Engine::Image> BackgroundImage, InsideImage, CoinImage, ButtonImage;
    // The affordable and the grey look of each of the four images.
    Engine::SpritePtr BackgroundColor, BackgroundGray, InsideColor, InsideGray, CoinColor, CoinGray,
        ButtonColor, ButtonGray;

    virtual int GetLevel() const { return 1; }
    virtual void SetLevel(int /*level*/) {}
    virtual std::string GetDescription() { return {}; }
    virtual State GetState();
    virtual int CalculatePrice() const { return 100; }

    // The action of the card's buttons: buys, shows the free-upgrade ad or hands over to the
    // offline-coins dialog, as the current state says.
    void Upgrade();
    int GetUpgradeLevel() const { return GetLevel(); }
    void UpdateView() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

    // Whether the card is drawn in colour: always while it offers the free upgrade.
    bool CanAfford();

protected:
    // The free upgrade is offered only while nothing is affordable and the offer stands.
    static State FreeUpgradeState();
};

class WidgetUpgradeHealth : public WidgetUpgrade {
public:
    int GetLevel() const override;
    void SetLevel(int level) override;
    std::string GetDescription() override;
    State GetState() override { return FreeUpgradeState(); }
    int CalculatePrice() const override;
};

class WidgetUpgradeDamage : public WidgetUpgrade {
public:
    int GetLevel() const override;
    void SetLevel(int level) override;
    std::string GetDescription() override;
    State GetState() override { return FreeUpgradeState(); }
    int CalculatePrice() const override;
};

// The offline coin generator: its level is Game::LevelCritical.
class WidgetUpgradeCritical : public WidgetUpgrade {
public:
    Engine::Ref<Engine::Text> CoinGainText; // the pending offline coins

    int GetLevel() const override;
    void SetLevel(int level) override;
    std::string GetDescription() override;
    // Claim while offline coins wait (writing them into CoinGainText), else the free-upgrade rule.
    State GetState() override;
    int CalculatePrice() const override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
