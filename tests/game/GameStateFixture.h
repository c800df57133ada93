#pragma once
// A clean Game for each test: initial values, default balance, a small roster of fighters, and a
// fresh persistent data folder so nothing touches the player's real saves.
#include "audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameTesting {

using Belmaro::FighterInfo;
using Belmaro::OutfitType;

// One outfit as a save holds it: u(nlocked), h(idden), s(pecial).
inline FighterInfo::Skin SkinOf(int id, bool unlocked, bool hidden = false, bool special = false) {
    return {unlocked, id, false, hidden, special ? OutfitType::Special : OutfitType::Normal};
}

inline FighterInfo FighterOf(int id, bool unlocked, std::vector<FighterInfo::Skin> skins) {
    return {unlocked, id, std::move(skins)};
}

// A database with the shape of the given fighters, their flags as its new-save defaults.
inline Belmaro::GameDatabase DatabaseLike(const std::vector<FighterInfo>& fighters) {
    Belmaro::GameDatabase db;
    for (const FighterInfo& f : fighters) {
        Belmaro::Fighter fighter;
        fighter.FighterId = f.Id;
        fighter.FighterName = "Fighter" + std::to_string(f.Id);
        fighter.IsUnlocked = f.Unlocked;
        for (const FighterInfo::Skin& s : f.Skins) {
            Belmaro::FighterSkin skin;
            skin.OutfitId = s.Id;
            skin.IsUnlocked = s.Unlocked;
            skin.IsViewed = s.Viewed;
            skin.IsHidden = s.Hidden;
            skin.OutfitType = s.OutfitType;
            fighter.FighterVisuals.push_back(skin);
        }
        db.Fighters.push_back(fighter);
    }
    return db;
}

// Three fighters: the first unlocked with outfit 1 and its special outfit 3 owned, the others locked.
inline std::vector<FighterInfo> DefaultRoster() {
    return {FighterOf(0, true,
                      {SkinOf(0, true), SkinOf(1, true), SkinOf(2, false), SkinOf(3, true, false, true)}),
            FighterOf(1, false, {SkinOf(0, false), SkinOf(1, false), SkinOf(2, false)}),
            FighterOf(2, false, {SkinOf(0, false), SkinOf(1, false)})};
}

class GameStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::SetPersistentDataPath(folder.path());
        Belmaro::Balance::Config = {};
        Belmaro::Game::ResetForTests();
        Belmaro::App::ResetForTests();
        Belmaro::Haptics::Enable(true, false);
        UseRoster(DefaultRoster());
    }
    void TearDown() override {
        Belmaro::Game::ResetForTests();
        Belmaro::App::ResetForTests();
        Belmaro::Haptics::Enable(true, false);
        Belmaro::Balance::Config = {};
        // The next user loads the shipped database again.
        Belmaro::GameDatabase::Release();
        Engine::Application::SetPersistentDataPath({});
    }
    // The roster both as the database and as the game's current fighters.
    static void UseRoster(const std::vector<FighterInfo>& roster) {
        Belmaro::GameDatabase::SetGlobal(DatabaseLike(roster));
        Belmaro::Game::Fighters = roster;
    }

    TempFolder folder;
};

} // namespace GameTesting
