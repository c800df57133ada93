#pragma once
// The start screen: the intro dialog (level map, combat power, three upgrade cards on the tray
// over the board, the big pulsing play button) and the navigation bar under it; and the level
// bar of the fights (stage dots with the boss dot and arrow, the level number). Everything starts
// hidden; the builders assign the manager's references when one is given.
#include "engine/core/Transform.h"
#include "flow/MainManager.h"
#include "screens/DialogIntro.h"
#include "screens/DialogNavigation.h"
#include "screens/LevelWidget.h"

namespace UIContent {

// Places of the intro dialog's parts on the 1080 x 1920 canvas (bottom-anchored unless noted).
inline constexpr float NavigationHeight = 250;
inline constexpr float PlayButtonY = 362;
inline constexpr float CardsY = 684;
inline constexpr float TrayTop = 930;
inline constexpr float MapTopY = -290; // from the top edge, the panel's centre

// The number of dots of the level bar (the last is the boss's).
inline constexpr int LevelDots = 7;

struct StartScreen {
    Belmaro::DialogIntro* Intro = nullptr;
    Belmaro::DialogNavigation* Navigation = nullptr;
};

// Both dialogs, inactive, under `canvas` (a screens canvas); the manager's DialogIntro and
// DialogNavigation when `manager` is given.
StartScreen BuildStartScreen(Engine::Transform* canvas, Belmaro::MainManager* manager);

// The level bar at the top of a fight, under `parent` (the HUD), parked out of sight: the level
// sequences slide it in. Assigns LevelWidgetsGroup, its transform and LevelWidget.
Belmaro::LevelWidget* BuildLevelBar(Engine::Transform* parent, Belmaro::MainManager* manager);

// Where BuildLevelBar parks the bar (anchored to its parent's top edge) until its slot places it.
inline constexpr Engine::Vector2 LevelBarHidden{0, 200};

} // namespace UIContent
