#pragma once
// The roster screens: the fighters dialog (its tray over the board, one page of outfit cards per
// fighter of the database, the page arrows, the fighter's name and lock), the claim-outfit dialog
// the level-won dialog hands over to, and the swipe detector. Everything starts hidden; the
// builder assigns the manager's references and binds the navigation bar's page refresh.
#include "engine/core/Transform.h"
#include "flow/MainManager.h"
#include "screens/DialogClaimOutfit.h"
#include "screens/DialogFighters.h"
#include "screens/SwipeManager.h"

namespace UIContent {

struct FightersScreens {
    Belmaro::DialogFighters* Fighters = nullptr;
    Belmaro::DialogClaimOutfit* ClaimOutfit = nullptr;
    Belmaro::SwipeManager* Swipes = nullptr;
};

// Where the roster's parts sit (bottom-anchored, 1080 x 1920 canvas).
inline constexpr float RosterTrayHeight = 960;
inline constexpr float RosterGridBottom = 258;
inline constexpr float RosterGridHeight = 612;
inline constexpr float RosterNameY = 952;

// `screens`: the start screen's canvas (the fighters dialog goes under its navigation bar);
// `dialogs`: the result dialogs' canvas (the claim dialog goes over the won dialog).
FightersScreens BuildFightersScreens(Engine::Transform* screens, Engine::Transform* dialogs,
                                     Belmaro::MainManager* manager);

Belmaro::DialogFighters* BuildDialogFighters(Engine::Transform* canvas);
Belmaro::DialogClaimOutfit* BuildDialogClaimOutfit(Engine::Transform* canvas);

} // namespace UIContent
