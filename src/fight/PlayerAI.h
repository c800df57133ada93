#pragma once
// The enemy side: its move is a combo of a random length and a damage from the balance rules;
// its name follows its fighter's skin.
#include "fight/Player.h"

namespace Belmaro {

class PlayerAI : public Player {
public:
    int Level = 0; // the enemy's level

    // Level, health capacity and full health for the current enemy of level `currentLevel`.
    void Setup(int currentLevel);

    void BindCharacter(Belmaro::Character* character) override;
    void OnMove() override;
    void OnComboOver() override;

private:
    Engine::ScopedSubscription skinSubscription_;
};

} // namespace Belmaro
