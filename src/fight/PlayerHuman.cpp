/*
 * Drives the human's turn between the board and the fighter. OnMove looks for a chain and either
 * enables input or shuffles and looks again. A collected chain disables input, its cards' arrival
 * starts the combo after a delay, and the combo's end completes the move. The delayed callbacks
 * hold a reference they check, as the player may be gone by then.
 */
#include "fight/PlayerHuman.h"

#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "fight/Character.h"
#include "fight/FightContext.h"
#include "flow/MainManager.h"
#include "framework/DelayedAction.h"
#include "game/Game.h"
#include "game/GameDatabase.h"

#include <string>

namespace Belmaro {

void PlayerHuman::BindCharacter(Belmaro::Character* character) {
    Player::BindCharacter(character);
    if (!character) return;
    extraHitSubscription_ =
        character->OnGetHit.Subscribe(this, [this](int damageAmount, bool superShake, bool isCritical,
                                                   bool bonusDamage, bool immuneDamage) {
            ReactToHit(damageAmount, superShake, isCritical, bonusDamage, immuneDamage, false);
        });
}

void PlayerHuman::OnMove() {
    // The allowance is renewed for each move, not shared over the fight.
    ShuffleMovesLeft = GameDatabase::Global().MaxPlayerShuffleMoves;
    MoveOrShuffle();
}

void PlayerHuman::MoveOrShuffle() {
    if (ShuffleMovesLeft <= 0) {
        // Killed before completing, so the completion action already sees Alive as false.
        Kill();
        CompleteMove();
        return;
    }
    MainManager* main = MainManager::Inst.get();
    CellField* field = main ? main->Field.get() : nullptr;
    if (!field) return; // no board in this scene: the move waits
    if (field->ChainsPresent()) {
        FightContext::EnableInteraction(true);
        return;
    }
    LogMove("No chains present. Shuffling. Shuffle moves left " + std::to_string(ShuffleMovesLeft));
    // Counted before the shuffle starts, so the callback sees the lower number even if it runs at
    // once, and the repetition must end.
    --ShuffleMovesLeft;
    Engine::Ref<PlayerHuman> self(this);
    field->ShuffleItems([self] {
        if (self) self->MoveOrShuffle();
    });
}

void PlayerHuman::OnChainCollected(CollectionChain* /*chain*/) {
    FightContext::EnableInteraction(false);
}

void PlayerHuman::OnItemsVisuallyCollected(CollectionChain* chain) {
    // Size and kind are copied out now, so the chain pointer is not needed after the delay.
    // Without a chain they are 0 and -1.
    const int size = chain ? static_cast<int>(chain->Cells.size()) : 0;
    const int kind = chain ? chain->ChainItemId : -1;
    LogMove("Starting combo. Chain size " + std::to_string(size) + ". Type " + std::to_string(kind));
    Engine::Ref<PlayerHuman> self(this);
    com::DelayedAction(DelayAfterGrowth, [self, size, kind] {
        if (!self) return;
        // Looked up after the delay, so the fighter bound at that moment performs the combo.
        if (Belmaro::Character* fighter = self->Character.get())
            fighter->InitiateComboOfLength(size, Game::LevelDamage, kind);
    });
}

void PlayerHuman::OnComboOver() {
    CompleteMove();
}

} // namespace Belmaro
