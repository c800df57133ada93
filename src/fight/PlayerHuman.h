#pragma once
// The human side: moves by drawing chains on the board, shuffling it while it holds no chain (up
// to a limit that loses the fight), then powering its fighter's combo with the collected cards.
#include "fight/Player.h"

namespace Belmaro {

class PlayerHuman : public Player {
public:
    float DelayAfterGrowth = 0.5f; // from the last card reaching the fighter to the combo

    void BindCharacter(Belmaro::Character* character) override;
    void OnMove() override;
    void OnChainCollected(CollectionChain* chain) override;
    void OnItemsVisuallyCollected(CollectionChain* chain) override;
    void OnComboOver() override;

private:
    void MoveOrShuffle();
    int ShuffleMovesLeft = 0;
};

} // namespace Belmaro
