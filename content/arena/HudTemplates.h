#pragma once
// The fight's screen furniture: the health bars with their controller, the damage number, the
// failure marker and the shout label, the coin counter, the flying coin icons and the rising
// coin. The three floating templates are registered under the game database's names
// (RegisterFloatingTexts). Each
// builder returns a fresh inactive hierarchy with a RectTransform at its root; the caller places
// it under a canvas and activates it.
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fight/BossHealthBar.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/ScrollingDamage.h"
#include "fight/ScrollingFail.h"
#include "fight/ShoutText.h"
#include "framework/ui/FpsCounter.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "screens/ScrollingCoin.h"

#include <string>

namespace ArenaContent {

// Template names of the game database.
inline constexpr const char* ScrollingDamageTemplateName = "ScrollingDamage";
inline constexpr const char* ScrollingFailTemplateName = "ScrollingFail";
inline constexpr const char* ScrollingCoinTemplateName = "ScrollingCoin";

// The colours of the damage numbers.
inline constexpr Engine::Color NormalDamageColor{1.0f, 0.97f, 0.9f, 1};
inline constexpr Engine::Color CriticalDamageColor{1.0f, 0.82f, 0.16f, 1};
inline constexpr Engine::Color BonusDamageColor{1.0f, 0.42f, 0.22f, 1};
inline constexpr Engine::Color ImmuneDamageColor{0.66f, 0.73f, 0.8f, 1};

// Registers the three floating templates under the database's names (again: the same).
void RegisterFloatingTexts();

enum class BarSide { Player, Enemy };

// A screen-space canvas (1080 x 1920 reference, matched on width), active.
Engine::Canvas* BuildHudCanvas(const std::string& name, int sortingOrder);
// The HUD's own band along the top of the screen: an opaque plate behind the coin counter and
// the health bars, so the scenery never shows through them. Its lower edge is PlateBottom
// canvas units below the top; damage numbers and the camera keep below it.
inline constexpr float PlateBottom = 287;
Engine::RectTransform* BuildHudPlate();
// A rect that covers its parent, active; for layers of a canvas.
Engine::RectTransform* BuildLayer(Engine::Transform* parent, const std::string& name);

// A health bar parked off screen at the top: the player's on the left, the enemy's on the right.
Belmaro::HealthBar* BuildHealthBar(BarSide side);
// The boss's bar (wider, gold-rimmed) with its two affix tabs tucked under it.
Belmaro::BossHealthBar* BuildBossHealthBar();
// The three bars on a full-screen layer with the controller that slides them.
Belmaro::HealthBarController* BuildHealthBars();

Belmaro::ScrollingDamage* BuildScrollingDamage();
Belmaro::ScrollingFail* BuildScrollingFail();
// The shared shout label, at rest (scaled to nothing) until its first shout.
Belmaro::ShoutText* BuildShoutText();

// The coin counter; its coin icon (child "Icon") is where flying coins land.
Belmaro::CoinWidget* BuildCoinWidget();
Engine::RectTransform* CoinWidgetIcon(Belmaro::CoinWidget* widget);
// One flying coin icon of the pool.
Engine::RectTransform* BuildFlyingCoin();
// A full-screen layer with `poolSize` flying coins, a movable origin and the dialogs' origin.
Belmaro::CurrencyVFX* BuildCurrencyVFX(int poolSize);
Belmaro::ScrollingCoin* BuildScrollingCoin();

// The development frame-rate readout for a screen's top right corner; it switches itself off
// outside development builds (--dev).
Keel::FpsCounter* BuildFpsReadout();

} // namespace ArenaContent
