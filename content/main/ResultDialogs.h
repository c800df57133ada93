#pragma once
// The level result and coin dialogs of the main scene, laid out at the 1080 x 1920 canvas: each
// builder returns an inactive full-screen dialog for the dialog canvas, its buttons bound.
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogOfflineCoins.h"

namespace MainContent {

Belmaro::DialogGameWon* BuildDialogGameWon();
Belmaro::DialogGameLost* BuildDialogGameLost();
Belmaro::DialogOfflineCoins* BuildDialogOfflineCoins();
Belmaro::DialogCoinsClaimed* BuildDialogCoinsClaimed();

} // namespace MainContent
