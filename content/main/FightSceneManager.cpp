/*
 * Runs a level as a loop of delayed steps. GameIntroSequence sets the level up and starts its
 * first fight; after a beaten enemy, NextEnemy either brings in the following one or hands over to
 * LevelWonSequence. Winning and losing both end in AfterCover, which calls GameIntroSequence again
 * behind the screen cover. The steps share the progress kept in Game: only a win moves
 * CurrentLevel on, so the same restart path serves the next level and a retry.
 */
#include "main/FightSceneManager.h"

#include "board/CellField.h"
#include "board/FieldCamera.h"
#include "board/ItemTemplate.h"
#include "board/WidgetCombo.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/HealthBarController.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/FlowSounds.h"
#include "flow/Transition.h"
#include "framework/DelayedAction.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "scenery/Environment.h"
#include "screens/CurrencyVFX.h"

#include <string>

namespace MainContent {

using namespace Belmaro;

void FightSceneManager::GameIntroSequence() {
    SetUpLevel();
    // The delayed call can outlast the manager, so it holds a Ref and looks the manager up again
    // rather than capturing this. The other delayed steps here do the same.
    Engine::Ref<FightSceneManager> self(this);
    com::DelayedAction(FirstFightDelay, [self] {
        FightSceneManager* main = self.get();
        if (!main) return;
        const Level* level = main->CurrentLevelData();
        if (level)
            main->OnFirstEnemy.Invoke(static_cast<int>(level->Enemies.size()),
                                      level->LevelType == LevelType::Boss);
        main->BeginGame();
    });
}

void FightSceneManager::SetUpLevel() {
    Game::RetriesPerLevelLeft = Profile().RetriesPerLevel;
    Game::CurrentEnemy = 0;
    const Level* level = CurrentLevelData();
    // Without level data the retries and the enemy index are still reset, but the board and the
    // fighters stay as they are.
    if (!level) return;
    if (WidgetCombo) WidgetCombo->Build(*level);
    SetEnvironment(level->EnvironmentId, level->EnvironmentType);
    if (CellField* field = Field.get()) {
        const Belmaro::Environment* arena = Environment.get();
        // Read only after SetEnvironment, so that the board's items take the look of the new
        // level's arena. With no arena, or a number outside its list, look stays null.
        const int env = arena ? arena->activeEnvironment : -1;
        const EnvironmentItems* look = env >= 0 && env < static_cast<int>(arena->environments.size())
                                           ? &arena->environments[static_cast<size_t>(env)]
                                           : nullptr;
        field->GenerateFromData(level->CellFieldData, ItemTemplate::DatabaseCards(), true, look);
        if (FieldCamera) FieldCamera->Frame(static_cast<float>(field->Width));
        // The objectives sit along the board's top edge.
        if (WidgetCombo)
            WidgetCombo->transform()->SetPosition(
                {0.5f, static_cast<float>(field->Height - 1) + 0.95f, -0.5f});
    }

    // A restart arrives here with the last fight's characters still assigned, so they go before
    // the new pair is made. Both new ones must exist before the first SetupCharacter call, since
    // each call also takes the opponent.
    if (PlayerHuman) DeleteCharacter(PlayerHuman->Character.get());
    if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
    Character* human = CreateCharacter(PlayerLocationDefault.get(), {0, 90, 0}, "CharacterHuman");
    Character* enemy = CreateCharacter(EnemyLocationDefault.get(), {0, -90, 0}, "CharacterAI");
    SetupCharacter(human, PlayerHuman.get(), enemy, PlayerAI.get(), true);
    SetupCharacter(enemy, PlayerAI.get(), human, PlayerHuman.get(), false);

    if (PlayerHuman) {
        PlayerHuman->SetName("YOU");
        // The capacity goes in before Reset, so that Reset already runs with this level's value.
        PlayerHuman->HealthCapacity = Balance::PlayerHealth(Game::LevelHealth);
        PlayerHuman->Reset();
    }
    if (PlayerAI) {
        PlayerAI->Setup(Game::CurrentLevel);
        PlayerAI->Reset();
    }
    if (HealthBarController) HealthBarController->ShowHealthBars(IsBoss());
    if (MainCameraXForm) MainCameraXForm->Set(2, true, false);
}

bool FightSceneManager::IsBoss() const {
    const EnemyStats* stats = CurrentEnemyStats();
    return stats && stats->EnemyType == EnemyType::Boss;
}

void FightSceneManager::ContinueEnemyDieSequence(bool instant) {
    Engine::Ref<FightSceneManager> self(this);
    // The human's pause after a win, 1.6 seconds as the main scene sets it, leaves time before the
    // beaten enemy is removed. An instant call, or a missing human player, waits 0 seconds but
    // still goes through DelayedAction.
    const float pause = instant || !PlayerHuman ? 0.0f : PlayerHuman->PauseAfterFightWon;
    com::DelayedAction(pause, [self] {
        FightSceneManager* main = self.get();
        if (!main) return;
        if (main->PlayerAI) main->DeleteCharacter(main->PlayerAI->Character.get());
        main->NextEnemy();
    });
}

void FightSceneManager::NextEnemy() {
    ++fightsWon_;
    const Level* level = CurrentLevelData();
    // The index of the last enemy: with three enemies it is 2, so wins at 0 and 1 lead to another
    // fight and the win at 2 ends the level. Without level data it is 0, and the first win ends
    // the level.
    const int last = level ? static_cast<int>(level->Enemies.size()) - 1 : 0;
    if (Game::CurrentEnemy >= last) {
        LevelWonSequence();
        return;
    }
    // Moved on before the character is made and the AI is set up, so that both happen with the new
    // enemy as the current one.
    Game::CurrentEnemy += 1;
    Character* enemy = CreateAndSetupAICharacter();
    Engine::Transform* root = Environment ? Environment->EnemyRoot.get() : nullptr;
    if (enemy && root) enemy->transform()->SetPosition(root->position());
    if (PlayerAI) {
        PlayerAI->Setup(Game::CurrentLevel);
        PlayerAI->Reset();
    }
    if (HealthBarController) HealthBarController->HideHealthBars(true);
    if (PlayerHuman)
        if (Character* runner = PlayerHuman->Character.get()) runner->ToggleRunState(true);
    FlowSounds::runToNext();

    Engine::Ref<FightSceneManager> self(this);
    // What happens once the run is over: the human stops running, the health bars return in the
    // form IsBoss picks for the new enemy, and the fight begins. Without an arena there is no
    // street to pan, so it is called at once.
    auto arrive = [self] {
        FightSceneManager* main = self.get();
        if (!main) return;
        if (main->PlayerHuman)
            if (Character* c = main->PlayerHuman->Character.get()) c->ToggleRunState(false);
        if (main->HealthBarController) main->HealthBarController->ShowHealthBars(main->IsBoss());
        main->BeginGame();
    };
    Belmaro::Environment* arena = Environment.get();
    if (!arena) {
        arrive();
        return;
    }
    Engine::Ref<Character> enemyRef(enemy);
    // The pan goes on after this method returns, so its callback checks both Refs before it puts
    // the enemy back on EnemyRoot.
    Engine::Ref<Belmaro::Environment> arenaRef(arena);
    // The new enemy rides in with the street.
    arena->Pan(arrive, [enemyRef, arenaRef] {
        if (enemyRef && arenaRef && arenaRef->EnemyRoot)
            enemyRef->transform()->SetPosition(arenaRef->EnemyRoot->position());
    });
}

void FightSceneManager::LevelWonSequence() {
    ++levelsWon_;
    const Level* level = CurrentLevelData();
    const int enemies = level ? static_cast<int>(level->Enemies.size()) : 0;
    SystemLog::Log::Message("<b>Level " + std::to_string(Game::CurrentLevel + 1) + " won</b>");
    // CurrentLevel counts from 0 and the bonus from 1: at CurrentLevel 0 this pays for level 1. It
    // must come before the level moves on below, and the save after both, so that the coins and
    // the new level are stored together.
    Game::AddCoins(Balance::LevelCompleteBonus(Game::CurrentLevel + 1, enemies));
    Game::CurrentEnemy = 0;
    Game::CurrentLevel += 1;
    if (PlayerHuman)
        if (Character* c = PlayerHuman->Character.get()) c->ToggleWonState(true);
    if (MainCameraXForm) MainCameraXForm->Set(2, true, false);
    if (FieldCamera) FieldCamera->HideField(false);
    if (HealthBarController) HealthBarController->HideHealthBars(false);
    if (CurrencyVFX) CurrencyVFX->FlyToTarget_FromClaimReward();
    Game::SaveData(true, true);
    AfterCover(ResultHold);
}

// Leaves Game::CurrentLevel alone and saves nothing; SetUpLevel puts the enemy index back to 0,
// which makes the rebuild a restart of the same level.
void FightSceneManager::FightLostSequence() {
    ++fightsLost_;
    if (PlayerAI)
        if (Character* c = PlayerAI->Character.get()) c->ToggleWonState(true);
    if (MainCameraXForm) MainCameraXForm->Set(3, true, false);
    if (HealthBarController) HealthBarController->HideHealthBars(false);
    if (FieldCamera) FieldCamera->HideField(false);
    AfterCover(ResultHold);
}

void FightSceneManager::AfterCover(float hold) {
    Engine::Ref<FightSceneManager> self(this);
    com::DelayedAction(hold, [self] {
        FightSceneManager* main = self.get();
        if (!main) return;
        // Runs as the cover's Show callback, or directly when there is no cover. The manager is
        // looked up a second time because the cover's slide takes time too. GameIntroSequence only
        // schedules the first fight, so the cover starts to lift right after the set-up, while
        // FirstFightDelay is still running.
        auto rebuild = [self] {
            FightSceneManager* m = self.get();
            if (!m) return;
            m->GameIntroSequence();
            if (m->ScreenTransition) m->ScreenTransition->Hide(nullptr);
        };
        if (Transition* cover = main->ScreenTransition.get()) {
            cover->Show(rebuild);
        } else {
            rebuild();
        }
    });
}

// ShineTime climbs from -0.3 to just under 1.3 and jumps back, one sweep in 1.6 / 0.6, or about
// 2.7 seconds. At time 2 it is 1.2 - 0.3 = 0.9.
void FightSceneManager::FirstUpdate() {
    MainManager::FirstUpdate();
    // The sparkling outfits' shine sweeps across them.
    Engine::Shader::SetGlobalFloat("ShineTime",
                                   Engine::Mathf::Repeat(Engine::Time::time * 0.6f, 1.6f) - 0.3f);
}

} // namespace MainContent
