#pragma once
// The main scene: the arena camera rig and the arena, the fighters' spots and the fighter
// template, the two players, the board under the arena with its camera and objectives, the HUD
// canvas (health bars, shout, coin counter, flying coins, the effect layers) and the screen cover.
// Every reference of the scene's manager is assigned here, before anything comes to life.
#include "engine/core/GameObject.h"
#include "flow/MainManager.h"

#include <functional>

namespace MainContent {

// The arena and the fighters draw on this layer, seen by the arena camera only; the board and
// everything it makes stay on the default layer, seen by the board camera only.
inline constexpr int ArenaLayer = 8;

// Where the fighters stand: the arena's views frame these two spots.
inline constexpr Engine::Vector3 PlayerSpot{-0.85f, 0, 0}; // the attack clips reach 1.7 units
inline constexpr Engine::Vector3 EnemySpot{0.85f, 0, 0};

// Turn pauses of the two players (seconds).
inline constexpr float HumanPauseAfterMove = 0.35f;
inline constexpr float HumanPauseAfterFightWon = 1.6f;
inline constexpr float EnemyPauseAfterMove = 0.45f;
inline constexpr float EnemyPauseAfterFightWon = 2.0f;

// The level bar's slot along the bottom edge, under the board.
inline constexpr float LevelBarSlotHeight = 150.0f;
inline constexpr float LevelBarRestY = 64.0f; // the bar's centre above the bottom edge, at rest
// Canvases: the HUD (10), the dialogs, the screen cover (100).
inline constexpr int DialogsSortingOrder = 50;

void SetLayerRecursively(Engine::GameObject* go, int layer);

// Adds the scene's manager to its object; the builder assigns the manager's references.
using ManagerFactory = std::function<Belmaro::MainManager*(Engine::GameObject* root)>;

struct MainSceneOptions {
    bool autoplay = false;   // the board's bot draws the chains and the screen bot works the menus
    bool startScreen = true; // without it the level flow plays the first level at once
};

// Builds the main scene into the active scene: the manager, every part it refers to, and the
// ignition that starts it (naming it as the scene's manager).
Belmaro::MainManager* BuildMainScene(const ManagerFactory& addManager, const MainSceneOptions& options);

} // namespace MainContent
