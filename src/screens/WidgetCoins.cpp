/*
 * Writes Game::Coins into the text as plain digits, unshortened, and does nothing while no text is
 * set.
 */
#include "screens/WidgetCoins.h"

#include "game/Game.h"

#include <string>

namespace Belmaro {

void WidgetCoins::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("CoinsText", CoinsText);
}

void WidgetCoins::ProcessWidget() {
    if (CoinsText) CoinsText->text = std::to_string(Game::Coins);
}

} // namespace Belmaro
