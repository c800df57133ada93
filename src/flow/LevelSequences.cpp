// The level sequences of the main scene manager: a level set up behind the start screen, the
// run to each enemy, healing on the way, the level won (reward, bonus ad, next level, vault),
// the fight lost (revive by ad, or giving up), leaving a level, and the vault's way in and out.
// Each step is joined to the next by a dialog result, a cover slide, a tween or a delayed call.
#include "board/CellField.h"
#include "board/FieldCamera.h"
#include "board/ItemTemplate.h"
#include "board/WidgetCombo.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/HealthBarController.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "flow/Transition.h"
#include "framework/DelayedAction.h"
#include "framework/Saturating.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/OrvexApp.h"
#include "scenery/Environment.h"
#include "screens/CurrencyVFX.h"
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogUtil.h"
#include "screens/LevelWidget.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"
#include "vault/Vault.h"

#include <algorithm>

namespace Belmaro {

namespace {

constexpr const char* Show = Keel::UI::Dialog::DefaultShowTransitionClipName;

// Only an open dialog is closed: closing a hidden one would call its old close callback again.
void CloseDialog(Keel::UI::Dialog* dialog, int result) {
    CloseIfOpen(dialog, result);
}

// An open dialog stays as it is.
void OpenDialog(Keel::UI::Dialog* dialog) {
    if (dialog && !IsOpen(dialog)) dialog->Open(Show, nullptr, nullptr);
}

} // namespace

// ---- Helpers --------------------------------------------------------------------------------------

std::function<void()> MainManager::FlowStep(std::function<void()> step) {
    // The wrapped step runs only while the manager still exists and flowEpoch_ has the value it
    // had at the time of wrapping. GameIntroSequence and ExitLevel raise the epoch, so a slide, ad
    // or delayed call left over from before does nothing: wrapped at epoch 4 and called at epoch
    // 5, the step is dropped.
    Engine::Ref<MainManager> self(this);
    const int epoch = flowEpoch_;
    return [self, epoch, step = std::move(step)] {
        MainManager* main = self.get();
        if (main && main->flowEpoch_ == epoch && step) step();
    };
}

// False also when there is no level data or CurrentEnemy lies outside the level's list, since
// CurrentEnemyStats then gives null.
bool MainManager::CurrentEnemyIsBoss() const {
    const EnemyStats* stats = CurrentEnemyStats();
    return stats && stats->EnemyType == EnemyType::Boss;
}

// Moves the fighter to the world position of the arena's EnemyRoot. Without an arena or a root the
// fighter stays where CreateCharacter put it, at the default enemy location.
void MainManager::PlaceAtEnemyRoot(Character* character) {
    Belmaro::Environment* arena = Environment.get();
    if (character && arena && arena->EnemyRoot)
        character->transform()->SetPosition(arena->EnemyRoot->position());
}

// The sequences here call SetEnvironment before this, because the look of the cards is read from
// the arena's active index at this moment. Without level data or a board nothing is changed.
void MainManager::BuildLevelBoard() {
    const Level* level = CurrentLevelData();
    CellField* field = Field.get();
    if (!level || !field) return;
    // The board's looks come from the arena's own environment, the one it shows.
    const Belmaro::Environment* arena = Environment.get();
    // No arena gives -1, which the range check below turns into a null look, just as an index past
    // the end of the list does.
    const int env = arena ? arena->activeEnvironment : -1;
    const EnvironmentItems* look = env >= 0 && env < static_cast<int>(arena->environments.size())
                                       ? &arena->environments[static_cast<size_t>(env)]
                                       : nullptr;
    field->GenerateFromData(level->CellFieldData, ItemTemplate::DatabaseCards(), true, look);
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->Frame(static_cast<float>(field->Width));
    // The objectives sit along the board's top edge.
    if (Belmaro::WidgetCombo* objectives = WidgetCombo.get())
        objectives->transform()->SetPosition({0.5f, static_cast<float>(field->Height - 1) + 0.95f, -0.5f});
}

void MainManager::ResetPlayersForLevel() {
    // Both players get their values for the level first and are reset afterwards, so that each
    // Reset runs with the new capacity or set-up already in place.
    if (Belmaro::PlayerHuman* human = PlayerHuman.get()) {
        human->HealthCapacity = Balance::PlayerHealth(Game::LevelHealth);
        human->Reset();
    }
    if (Belmaro::PlayerAI* enemy = PlayerAI.get()) {
        enemy->Setup(Game::CurrentLevel);
        enemy->Reset();
    }
}

// Slides the bar to LevelBarInY or LevelBarOutY. A scene without the bar calls onComplete at once,
// so a sequence that waits for the slide goes on all the same.
void MainManager::SlideLevelBar(bool in, std::function<void()> onComplete) {
    Engine::RectTransform* bar = LevelWidgetsGroupTransform.get();
    if (!bar) {
        if (onComplete) onComplete();
        return;
    }
    // A slide still under way is stopped first, or two tweens would pull the same y towards
    // different ends when a level is left while the bar is coming in.
    Tweening::DOKill(bar);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(
        bar, in ? LevelBarInY : LevelBarOutY, Tweening::Axis::Y, LevelBarSlideDuration)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

// The bar comes in; when it is in place the level widget learns the level and analytics the start.
void MainManager::LevelBarInThenFirstEnemy() {
    if (Keel::UI::Widget* group = LevelWidgetsGroup.get()) group->Refresh(true, true);
    // The step is tied to the epoch: a level left during the slide neither announces its first
    // enemy nor registers a start.
    SlideLevelBar(true, FlowStep([this] {
                      const Level* level = CurrentLevelData();
                      if (level)
                          OnFirstEnemy.Invoke(static_cast<int>(level->Enemies.size()),
                                              level->LevelType == LevelType::Boss);
                      App::RegisterLevelStarted(Game::CurrentLevel);
                  }));
}

// The share is cut to a whole number and then divided as integers, so both remainders are lost.
// With a capacity of 100, a share of 0.25 and, say, 10 steps, 25 / 10 gives 2 a step and 20 in
// all.
int MainManager::HealingStepAmount() const {
    const int capacity = PlayerHuman ? PlayerHuman->HealthCapacity : 0;
    return static_cast<int>(Balance::Config.HealthUpOnEnemyWon * static_cast<float>(capacity)) / HealingSteps;
}

// Two ways lead to the vault. Without preset chest rooms the collected keys decide; with them the
// type of the level just completed does, unless all fighters are already unlocked. The level is
// passed in because LevelWonSequence has raised Game::CurrentLevel by the time this is asked.
bool MainManager::VaultIsDue(int completedLevel) {
    if (!Game::UsePresetChestRoomsInLevels())
        return Game::CollectedVaultKeys >= Balance::Config.GrantedVaultKeys;
    if (Game::AreAllFightersUnlocked()) return false;
    const Level* level = Profile().ActiveLevelsSet.GetSequentialAccessLevelData(completedLevel);
    return level && level->LevelType == LevelType::Vault;
}

// ---- Setting up a level and the start screen -------------------------------------------------------

void MainManager::GameIntroSequence() {
    // The epoch goes up before anything is built, so steps wrapped for the earlier attempt can't
    // act on the new board or the new fighters. The healing chain is stopped as well.
    ++flowEpoch_;
    healingStep_.Kill();
    Game::RetriesPerLevelLeft = Profile().RetriesPerLevel;
    // Must come before the fighters are created: CreateCharacter looks up the current enemy's
    // stats to choose its size.
    Game::CurrentEnemy = 0;
    const Level* level = CurrentLevelData();
    if (level) {
        if (Belmaro::WidgetCombo* objectives = WidgetCombo.get()) objectives->Build(*level);
        SetEnvironment(level->EnvironmentId, level->EnvironmentType);
    }
    BuildLevelBoard();
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->HideField(false);

    // Fighters left from an earlier level go; a fresh pair faces each other.
    if (PlayerHuman) DeleteCharacter(PlayerHuman->Character.get());
    if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
    Character* human = CreateCharacter(PlayerLocationDefault.get(), {0, 90, 0}, "CharacterHuman");
    Character* enemy = CreateCharacter(EnemyLocationDefault.get(), {0, -90, 0}, "CharacterAI");
    // Both fighters exist before either is set up, so each can be given the other as its opponent.
    SetupCharacter(human, PlayerHuman.get(), enemy, PlayerAI.get(), true);
    SetupCharacter(enemy, PlayerAI.get(), human, PlayerHuman.get(), false);
    PlaceAtEnemyRoot(enemy);

    if (PlayerHuman) PlayerHuman->SetName("YOU");
    // By now the players are bound to their new characters, so the resets work on the fresh pair
    // and not on the deleted one.
    ResetPlayersForLevel();
    if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::IntroAndResult, true, false);
    // Comes last because without a start screen the level begins inside this very call, and
    // everything above has to be ready by then.
    OpenIntroDialog();
}

// Result 0 plays the level in full: camera, level bar and the run to the enemy. Result 1 goes
// straight into the fight without bar or run. Other results start nothing.
void MainManager::OpenIntroDialog() {
    Keel::UI::Dialog* intro = DialogIntro.get();
    Engine::Ref<MainManager> self(this);
    const int epoch = flowEpoch_;
    auto closed = [self, epoch](int result) {
        MainManager* main = self.get();
        if (!main || main->flowEpoch_ != epoch) return;
        if (result == 0) {
            CloseDialog(main->DialogNavigation.get(), 0);
            if (CameraStates* rig = main->MainCameraXForm.get()) rig->Set(CameraView::Fight, false, false);
            main->LevelBarInThenFirstEnemy();
            main->RunToEnemy();
        } else if (result == 1) {
            main->BeginGame();
            CloseDialog(main->DialogNavigation.get(), 0);
        }
    };
    if (!intro) {
        // A scene without a start screen plays the level at once.
        closed(0);
        return;
    }
    intro->Open(Show, nullptr, closed);
}

// ---- Running to an enemy ---------------------------------------------------------------------------

void MainManager::RunToEnemy(std::function<void()> onComplete, bool forceNoPan) {
    // CurrentEnemy counts from 0, so 2 is the third enemy. The level must lie above the configured
    // one: with InterstitialShowLevel at 3, level 4 is the first to show the ad. The run doesn't
    // wait for the ad to close.
    if (Game::CurrentEnemy == 2 && Balance::Config.InterstitialShowLevel < Game::CurrentLevel &&
        Balance::Config.InterstitialsMiddleLevel == 1)
        App::ShowInterstitialAuto(OrvexApp::AD_INTERSTITIAL_MID_STAGE_COMPLETE, nullptr);

    // What happens on arrival, whether after a pan or at once: the run stops, the health bars
    // appear, the caller's step follows and the vault key comes last. As a flow step it is skipped
    // if the level was left during the pan.
    auto arrive = FlowStep([this, onComplete = std::move(onComplete)] {
        if (PlayerHuman)
            if (Character* runner = PlayerHuman->Character.get()) runner->ToggleRunState(false);
        if (HealthBarController) HealthBarController->ShowHealthBars(CurrentEnemyIsBoss());
        if (onComplete) onComplete();
        // A key is never spawned for a boss or with preset chest rooms; NextEnemyHasVaultKey is
        // asked only once both of these are ruled out.
        if (!Game::UsePresetChestRoomsInLevels() && !CurrentEnemyIsBoss() && Game::NextEnemyHasVaultKey())
            if (PlayerAI)
                if (Character* enemy = PlayerAI->Character.get()) enemy->SpawnVaultKey();
    });

    Belmaro::Environment* arena = Environment.get();
    // The revive comes this way: the enemy already stands in place, so arrival follows within this
    // call and neither the running pose nor the hidden bars are needed.
    if (forceNoPan || !arena) {
        FlowSounds::runToNext();
        arrive();
        return;
    }
    if (HealthBarController) HealthBarController->HideHealthBars(true);
    // The running pose is switched on before the pan begins, because arrive switches it off; the
    // other way round, an arrival inside Pan would leave the fighter running.
    if (PlayerHuman)
        if (Character* runner = PlayerHuman->Character.get()) runner->ToggleRunState(true);
    // The callback asks PlayerAI for its character when it is called and doesn't keep a pointer
    // from now, so it moves the fighter bound at that time.
    Engine::Ref<MainManager> self(this);
    // The enemy rides in with the street.
    arena->Pan(arrive, [self] {
        if (MainManager* main = self.get())
            if (main->PlayerAI) main->PlaceAtEnemyRoot(main->PlayerAI->Character.get());
    });
    FlowSounds::runToNext();
}

// ---- An enemy beaten -------------------------------------------------------------------------------

void MainManager::ContinueEnemyDieSequence(bool instant) {
    // An instant call still goes through DelayedAction, with a pause of 0. The handle isn't kept,
    // so CancelPendingTurn doesn't reach this call; a raised epoch is what stops it.
    const float pause = instant || !PlayerHuman ? 0.0f : PlayerHuman->PauseAfterFightWon;
    com::DelayedAction(pause, FlowStep([this] {
                           if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
                           FightWonSequence();
                       }));
}

void MainManager::FightWonSequence() {
    const Level* level = CurrentLevelData();
    // Index of the last enemy: with three enemies it is 2, so wins at 0 and 1 bring on the next
    // one and a win at 2 ends the level. Without level data it is 0, and the first win ends the
    // level.
    const int last = level ? static_cast<int>(level->Enemies.size()) - 1 : 0;
    if (Game::CurrentEnemy < last) {
        // Raised before the next fighter is made, since its size comes from the stats at this
        // index.
        Game::CurrentEnemy += 1;
        PlaceAtEnemyRoot(CreateAndSetupAICharacter());
        // Healing is started just before the run and is spread over the arena's panning time, so
        // health climbs while the street moves.
        PanningHealingSequence();
        if (PlayerAI) {
            PlayerAI->Setup(Game::CurrentLevel);
            PlayerAI->Reset();
        }
        RunToEnemy();
        return;
    }
    // Back to the first enemy before the level number goes up, so that the index fits the next
    // level's list.
    Game::CurrentEnemy = 0;
    LevelWonSequence();
}

void MainManager::PanningHealingSequence() {
    // A chain from the previous enemy is stopped, or two chains would heal side by side.
    healingStep_.Kill();
    const int amount = HealingStepAmount();
    // The first heal comes at once and the rest follow at this distance: a pan of 2 seconds with,
    // say, 10 steps heals at 0, 0.2 and so on up to 1.8 seconds.
    const float wait = (Environment ? Environment->PanningDuration : 0.0f) / HealingSteps;
    auto step = std::make_shared<std::function<void(int)>>();
    Engine::Ref<MainManager> self(this);
    const int epoch = flowEpoch_;
    // The step holds itself only through the weak copy it hands to the next delayed call.
    std::weak_ptr<std::function<void(int)>> weak = step;
    *step = [self, epoch, amount, wait, weak](int n) {
        MainManager* main = self.get();
        if (!main || main->flowEpoch_ != epoch || n >= HealingSteps) return;
        if (main->PlayerHuman) main->PlayerHuman->Heal(amount);
        // The lock succeeds because a strong copy exists during each call: the local step for the
        // first one, the pending call's own copy for those after it.
        auto next = weak.lock();
        if (!next) return;
        // The pending call owns the function, which keeps it alive after this method has returned.
        // After the last heal one more call is made; it stops at the check above and the function
        // is then released. A strong copy inside the function itself would never let go.
        main->healingStep_ = com::DelayedAction(wait, [next, n] { (*next)(n + 1); });
    };
    (*step)(0);
}

// ---- Level won -------------------------------------------------------------------------------------

void MainManager::LevelWonSequence() {
    App::RegisterLevelCompleted(Game::CurrentLevel, 0);
    // Kept apart because the level number is raised right here, before any dialog opens, while the
    // vault check later needs the level that was won.
    const int completedLevel = Game::CurrentLevel;
    Game::CurrentLevel = Keel::Saturating::Add(Game::CurrentLevel, 1);
    // A win lowers the count by one and a loss raises it by one, both held between 0 and
    // MaximumAdaptiveLevel: a win at 0 gives -1, which is clamped back to 0.
    Game::AdaptiveFailureCount =
        std::clamp(Game::AdaptiveFailureCount - 1, 0, Balance::Config.MaximumAdaptiveLevel);

    if (PlayerHuman)
        if (Character* winner = PlayerHuman->Character.get()) winner->ToggleWonState(true);
    if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::IntroAndResult, true, false);
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->HideField(false);
    if (HealthBarController) HealthBarController->HideHealthBars(false);
    SlideLevelBar(false, nullptr);
    if (Belmaro::LevelWidget* stages = LevelWidget.get()) stages->ResetAllWidgets();
    if (ConfettiWinEffect) ConfettiWinEffect->Play();
    if (Belmaro::CurrencyVFX* coins = CurrencyVFX.get()) coins->FlyToTarget_FromClaimReward();
    // Saving is requested with the new level number already set and before the dialog opens, so
    // the win doesn't hang on how the dialog is closed.
    Game::SaveData(true, true);

    Keel::UI::Dialog* won = DialogGameWon.get();
    Engine::Ref<MainManager> self(this);
    const int epoch = flowEpoch_;
    // Result 1 asks for the bonus ad; any other result goes straight to the next level.
    auto onClose = [self, epoch, completedLevel](int result) {
        MainManager* main = self.get();
        if (!main || main->flowEpoch_ != epoch) return;
        FlowSounds::BossThemeOut();
        if (result != 1) {
            main->GoToNextLevel(completedLevel);
            return;
        }
        // Time passes while the ad is on screen, so the manager and the epoch are checked again
        // when it reports back. An ad that brings no reward still leads to the next level, only
        // without the bonus.
        App::ShowRewardedAd(OrvexApp::AD_REWARD_LEVEL_COMPLETE, [self, epoch, completedLevel](bool rewarded) {
            MainManager* m = self.get();
            if (!m || m->flowEpoch_ != epoch) return;
            auto* claimed = dynamic_cast<DialogCoinsClaimed*>(m->DialogRewardClaimed.get());
            if (!rewarded) {
                m->GoToNextLevel(completedLevel);
                return;
            }
            auto* won = dynamic_cast<Belmaro::DialogGameWon*>(m->DialogGameWon.get());
            // Read once and handed to both the claim dialog and the payment, so the sum shown is
            // the sum paid. If the dialog isn't a DialogGameWon the bonus is 0.
            const int rewardAmount = won ? won->CalculatedAward() : 0;
            auto pay = [self, epoch, completedLevel, rewardAmount](int) {
                MainManager* mm = self.get();
                if (!mm || mm->flowEpoch_ != epoch) return;
                Game::AddCoins(rewardAmount);
                if (mm->CurrencyVFX) mm->CurrencyVFX->FlyToTarget_FromClaimReward();
                mm->GoToNextLevel(completedLevel);
                OpenDialog(mm->DialogNavigation.get());
            };
            // Without a claim dialog the bonus is paid at once; otherwise closing that dialog pays
            // it, whatever its result.
            if (!claimed) {
                pay(0);
                return;
            }
            claimed->RewardAmount = rewardAmount;
            claimed->Open(Show, nullptr, pay);
        });
    };
    // A scene without this dialog behaves as if it had been closed with 0: no bonus, on to the
    // next level.
    if (!won) {
        onClose(0);
        return;
    }
    won->Open(Show, nullptr, onClose);
}

void MainManager::GoToNextLevel(int completedLevel) {
    // All the rebuilding waits until the cover is in place, so the change of scenery, board and
    // enemy isn't seen. The epoch stays the same here, since this continues the flow that won the
    // level.
    auto covered = FlowStep([this, completedLevel] {
        App::ShowInterstitialAuto(OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL, nullptr);
        Game::RetriesPerLevelLeft = Profile().RetriesPerLevel;
        Game::AdUpgradeReady = true;

        if (PlayerHuman)
            if (Character* winner = PlayerHuman->Character.get()) winner->ToggleWonState(false);
        if (const Level* level = CurrentLevelData()) {
            SetEnvironment(level->EnvironmentId, level->EnvironmentType);
            if (Belmaro::WidgetCombo* objectives = WidgetCombo.get()) objectives->Build(*level);
        }
        BuildLevelBoard();

        // Only the enemy is replaced. The player's fighter won, so it is still there and goes on
        // into the next level.
        if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
        PlaceAtEnemyRoot(CreateAndSetupAICharacter());
        ResetPlayersForLevel();
        Game::SaveData(true, true);

        Transition* cover = ScreenTransition.get();
        // Takes the cover away and then goes on; without a cover the next step runs at once, so
        // both kinds of scene follow the same path.
        auto uncover = [cover](std::function<void()> then) {
            if (cover) {
                cover->Hide(std::move(then));
            } else if (then) {
                then();
            }
        };
        if (!VaultIsDue(completedLevel)) {
            uncover(FlowStep([this] { OpenStartScreenAfterLevel(); }));
            return;
        }
        // The keys are spent and the count to the next key's enemy is set before the visit: an
        // interval of 3 stores 4.
        Game::SetCollectedVaultKeys(0);
        Game::SetNextEnemyWithVaultKey(Balance::Config.VaultKeyEnemyInterval + 1);
        // The room is set up while the cover still hides the screen, and the uncovering follows on
        // the next line. The step passed in is kept until ExitVault and leads to the start screen.
        EnterVault([this, uncover] { uncover(FlowStep([this] { OpenStartScreenAfterLevel(); })); });
        uncover(FlowStep([this] { CloseDialog(DialogNavigation.get(), 0); }));
    });
    if (Transition* cover = ScreenTransition.get()) {
        // The next environment's pictures are made while the cover slides in.
        if (const Level* level = CurrentLevelData())
            if (Belmaro::Environment* arena = Environment.get())
                arena->PrepareEnvironment(level->EnvironmentId, level->EnvironmentType);
        cover->Show(covered);
    } else {
        // Without a cover the rebuilding happens inside this call.
        covered();
    }
}

// The start screen between two levels: whatever it closes with, the next level begins.
void MainManager::OpenStartScreenAfterLevel() {
    auto begin = FlowStep([this] {
        LevelBarInThenFirstEnemy();
        if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::Fight, false, false);
        RunToEnemy();
    });
    if (Keel::UI::Dialog* intro = DialogIntro.get()) {
        intro->Open(Show, nullptr, [begin](int) { begin(); });
    } else {
        begin();
    }
}

// ---- Fight lost ------------------------------------------------------------------------------------

void MainManager::FightLostSequence() {
    App::RegisterLevelFailed(Game::CurrentLevel, 0);
    // The opposite of the step in LevelWonSequence, with the same limits: a loss at the maximum
    // leaves the count where it is.
    Game::AdaptiveFailureCount =
        std::clamp(Game::AdaptiveFailureCount + 1, 0, Balance::Config.MaximumAdaptiveLevel);

    if (PlayerAI)
        if (Character* winner = PlayerAI->Character.get()) winner->ToggleWonState(true);
    if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::FightLost, true, false);
    SlideLevelBar(false, nullptr);
    if (HealthBarController) HealthBarController->HideHealthBars(false);
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->HideField(false);

    Engine::Ref<MainManager> self(this);
    const int epoch = flowEpoch_;
    // Only result 0 asks for a revive; any other result gives the level up. The choice is carried
    // out behind the cover.
    auto onClose = [self, epoch](int r) {
        MainManager* main = self.get();
        if (!main || main->flowEpoch_ != epoch) return;
        // The bare pointer is sound here because FlowStep checks its own reference to the same
        // manager before the step runs.
        auto covered = main->FlowStep([main, r] {
            if (main->PlayerAI)
                if (Character* winner = main->PlayerAI->Character.get()) winner->ToggleWonState(false);
            if (CameraStates* rig = main->MainCameraXForm.get()) rig->Set(CameraView::Fight, false, false);
            FlowSounds::BossThemeOut();
            // With no retries left, even result 0 means giving up. With one retry per level, the
            // first loss can be revived, which brings the count to 0, and the second loss restarts
            // the level.
            if (r != 0 || Game::RetriesPerLevelLeft <= 0) {
                OpenDialog(main->DialogNavigation.get());
                if (Belmaro::LevelWidget* stages = main->LevelWidget.get()) stages->ResetAllWidgets();
                main->GiveUp(true);
                return;
            }
            Engine::Ref<MainManager> again(main);
            const int e = main->flowEpoch_;
            App::ShowRewardedAd(OrvexApp::AD_REWARD_REVIVE, [again, e](bool rewarded) {
                MainManager* m = again.get();
                if (!m || m->flowEpoch_ != e) return;
                if (!rewarded) {
                    // False because the player has just come from a rewarded ad, so no
                    // interstitial follows it.
                    m->GiveUp(false);
                    return;
                }
                // The retry is spent only once the reward has been confirmed; a refused ad doesn't
                // get this far.
                Game::RetriesPerLevelLeft -= 1;
                if (Transition* cover = m->ScreenTransition.get()) cover->Hide(nullptr);
                // The losing fighter was deleted before this sequence began, so a new one is made
                // and linked to the enemy that is still standing. Only the human player is reset.
                m->CreateAndSetupHumanCharacter();
                if (m->PlayerHuman) m->PlayerHuman->Reset();
                m->SlideLevelBar(true, nullptr);
                // The boss theme was faded out behind the cover above, so a fight that goes on
                // against a boss has to bring it back.
                if (m->CurrentEnemyIsBoss()) FlowSounds::BossThemeIn();
                // No pan: the fight resumes against the same enemy, whose health is unchanged.
                m->RunToEnemy(
                    [again] {
                        if (again) again->BeginGame();
                    },
                    true);
            });
        });
        if (Transition* cover = main->ScreenTransition.get()) {
            cover->Show(covered);
        } else {
            covered();
        }
    };
    if (Keel::UI::Dialog* lost = DialogGameLost.get()) {
        lost->Open(Show, nullptr, onClose);
    } else {
        // Without the dialog nobody can choose a revive, so the loss counts as giving up.
        onClose(1);
    }
}

// The interstitial is chosen first, while RetriesPerLevelLeft still tells how the level ended;
// GameIntroSequence below fills the retries up again.
void MainManager::GiveUp(bool showInterstitial) {
    if (showInterstitial)
        App::ShowInterstitialAuto(Game::RetriesPerLevelLeft <= 0 ? OrvexApp::AD_INTERSTITIAL_RETRY_LEVEL
                                                                 : OrvexApp::AD_INTERSTITIAL_FAIL_LEVEL,
                                  nullptr);
    Game::AdUpgradeReady = true;
    if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
    GameIntroSequence();
    // A plain call and not a flow step: GameIntroSequence has just raised the epoch, and a step
    // wrapped before it would be dropped, leaving the cover in place.
    if (Transition* cover = ScreenTransition.get()) cover->Hide(nullptr);
}

// ---- Leaving a level -------------------------------------------------------------------------------

void MainManager::ExitLevel() {
    // The fight in hand stops, and every step still waiting for it is abandoned.
    if (GameInProgress) EndGame();
    // Needed besides the new epoch, because the delayed calls made in OnMoveComplete check only
    // that the manager exists and would still hand over the turn or start the lost sequence.
    CancelPendingTurn();
    healingStep_.Kill();
    // Raised before the steps below are wrapped, so that they belong to the new epoch and only the
    // older ones are dropped.
    ++flowEpoch_;
    // The cards look lit again, without taking input until the next fight begins.
    EnableInteraction(true);
    if (CellField* field = Field.get()) field->Interactive = false;
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->HideField(false);
    // Set before the enemy is made behind the cover, because its size depends on this index.
    Game::CurrentEnemy = 0;

    auto covered = FlowStep([this] {
        if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
        if (HealthBarController) HealthBarController->HideHealthBars(false);
        SlideLevelBar(false, nullptr);
        if (Belmaro::LevelWidget* stages = LevelWidget.get()) stages->ResetAllWidgets();
        if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::IntroAndResult, true, false);
        if (PlayerHuman)
            if (Character* runner = PlayerHuman->Character.get()) runner->ToggleRunState(false);
        if (const Level* level = CurrentLevelData()) {
            SetEnvironment(level->EnvironmentId, level->EnvironmentType);
            if (Belmaro::WidgetCombo* objectives = WidgetCombo.get()) objectives->Build(*level);
        }
        BuildLevelBoard();
        // The first enemy already stands there on the start screen, as after a level's set-up.
        PlaceAtEnemyRoot(CreateAndSetupAICharacter());
        if (Transition* cover = ScreenTransition.get()) cover->Hide(nullptr);
        OpenDialog(DialogNavigation.get());
        // The players are reset only when the start screen closes, so the health is worked out
        // from the value Game::LevelHealth has at that moment.
        auto closed = FlowStep([this] {
            ResetPlayersForLevel();
            LevelBarInThenFirstEnemy();
            if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::Fight, false, false);
            RunToEnemy();
        });
        if (Keel::UI::Dialog* intro = DialogIntro.get()) {
            intro->Open(Show, nullptr, [closed](int) { closed(); });
        } else {
            closed();
        }
    });
    if (Transition* cover = ScreenTransition.get()) {
        cover->Show(covered);
    } else {
        covered();
    }
}

// ---- Vault -----------------------------------------------------------------------------------------

void MainManager::EnterVault(std::function<void()> onExit) {
    // Stored before anything else: without a vault dialog ExitVault runs straight away and has to
    // find the step.
    OnVaultExit = std::move(onExit);
    Keel::UI::Dialog* vaultDialog = DialogVault.get();
    if (!vaultDialog) {
        // No vault room in this scene: the visit ends as soon as it begins.
        ExitVault();
        return;
    }
    // Switches the board and main cameras off and the room on, before the room is reset and its
    // flight is scheduled.
    ActivateVault(true);
    CloseDialog(DialogNavigation.get(), 0);
    if (Belmaro::Vault* room = Vault.get()) {
        room->Reset();
        // The two delayed calls hold references of their own and test them when they fire, so
        // neither needs the manager to be there.
        Engine::Ref<Belmaro::Vault> roomRef(room);
        com::DelayedAction(VaultFlyInDelay, [roomRef] {
            if (roomRef) roomRef->FlyIn();
        });
    }
    Engine::Ref<Keel::UI::Dialog> dialog(vaultDialog);
    com::DelayedAction(VaultDialogDelay, [dialog] {
        if (dialog) dialog->Open(Show, nullptr, nullptr);
    });
    FlowSounds::VaultIn();
}

void MainManager::ExitVault() {
    ActivateVault(false);
    if (OnVaultExit) {
        // The member is emptied before the step runs, so a step that enters the vault again can
        // store its own successor without having it wiped afterwards. The explicit null is needed
        // because a moved-from function is left in an unspecified state.
        auto exit = std::move(OnVaultExit);
        OnVaultExit = nullptr;
        exit();
    }
    FlowSounds::VaultOut();
}

} // namespace Belmaro
