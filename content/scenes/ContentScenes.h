#pragma once
// The scenes content/ builds, each registered under the name the game and `--scene` load it by.
// Content::RegisterAll calls these; each may be called again (the builder replaces itself).
namespace ContentScenes {

void RegisterIntro();       // "Intro": the game's first scene, loading "Main" behind its bar
void RegisterMain();        // "Main": the game
void RegisterFight();       // "fight": the main scene without the start screen
void RegisterStart();       // "start": the main scene in a chosen state
void RegisterVault();       // "vault": a visit of the chest room
void RegisterBoard();       // "board": a level's board on its own
void RegisterCellField();   // "cellfield": a board refilled one pass per key press
void RegisterDialogs();     // "dialogs": the lost dialog on a test bench
void RegisterArena();       // "arena": the environments, panned and shaken
void RegisterFighters();    // "fighters": the fighters' combos, outfits, ragdolls
void RegisterHud();         // "hud": the fight's screen furniture on a loop
void RegisterDevelopment(); // "development": the makers' fight bench
void RegisterShowcase();    // "showcase": the drawing, UI, animation, physics, audio

} // namespace ContentScenes
