#pragma once
// The game as a test starts it: the engine afresh (FreshEngine) under the game's identity, and
// every piece of the game's process-wide state back to its start — the player's progress and the
// run (Game), the start-up and ad state (App), the balance configuration, the database, and the
// sound cues with no bank behind them — and the content registered by name, as main() does. Scene
// fixtures call this first, then put in what their test needs.
#include "Content.h"
#include "audio/Sounds.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/ProductIdentity.h"
#include "platform/FreshEngine.h"

#include <cstdint>

inline void FreshGame(uint64_t seed) {
    FreshEngine(seed);
    Engine::Application::SetIdentity(Belmaro::ProductIdentity());
    Belmaro::Game::ResetForTests();
    Belmaro::App::ResetForTests();
    Belmaro::Balance::Config = Belmaro::OrvexGameConfig{};
    Belmaro::GameDatabase::Release();
    Belmaro::Sounds::ClearCues();
    Content::RegisterAll();
}
