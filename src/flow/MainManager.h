#pragma once
// The main scene's manager: the hub through which the other parts reach the scene's board,
// players, fighters, cameras, widgets and dialogs. It runs the fight as a turn loop (the two
// players move in turn until one is dead), hands the board's events to the player whose turn it
// is, writes pending saves once a frame, reacts to the application's focus and starts the level
// sequences.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/SceneManager.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Widget.h"
#include "game/EnemyStats.h"
#include "game/EnvironmentType.h"
#include "game/GameDatabase.h"
#include "game/Level.h"
#include "tween/TweenHandle.h"

#include <functional>
#include <string>

namespace Belmaro {

class CameraStates;
class CellField;
class Character;
class CoinWidget;
class CollectionChain;
class CurrencyVFX;
class Environment;
class FieldCamera;
class HealthBar;
class HealthBarController;
class LevelWidget;
class Player;
class PlayerAI;
class PlayerHuman;
class ShoutText;
class Transition;
class Vault;
class WidgetCombo;

class MainManager : public Keel::SceneManager {
public:
    using FirstEvent = Engine::Event<int, bool>; // (enemies of the level, the level is a boss level)
    using BaseEvent = Engine::Event<int>;        // (Game::CurrentEnemy)
    // A fresh, inactive fighter hierarchy with a Character at its root.
    using CharacterBuilder = std::function<Engine::GameObject*()>;

    static inline Engine::Ref<MainManager> Inst;

    // Scene references, assigned by the scene before it comes to life.
    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<Belmaro::FieldCamera> FieldCamera;
    Engine::Ref<Belmaro::CellField> Field;
    Engine::Ref<Belmaro::Vault> Vault;
    Engine::Ref<Belmaro::PlayerHuman> PlayerHuman;
    Engine::Ref<Belmaro::PlayerAI> PlayerAI;
    CharacterBuilder CharacterTemplate;
    Engine::Ref<Engine::Transform> EnemyLocationDefault, PlayerLocationDefault;
    Engine::Ref<Belmaro::Environment> Environment;
    Engine::Ref<Belmaro::CoinWidget> CoinWidget;
    Engine::Ref<Belmaro::HealthBarController> HealthBarController;
    Engine::Ref<HealthBar> HealthBar1, HealthBar2; // the player's, the enemy's
    Engine::Ref<Engine::RectTransform> UIFxGroup, UIFxGroupUpperLayer;
    Engine::Ref<Belmaro::ShoutText> FxShoutText;
    Engine::Ref<Belmaro::CurrencyVFX> CurrencyVFX;
    Engine::Ref<CameraStates> MainCameraXForm;
    Engine::Ref<Transition> ScreenTransition;
    Engine::Ref<Keel::UI::Widget> LevelWidgetsGroup;
    Engine::Ref<Engine::RectTransform> LevelWidgetsGroupTransform;
    Engine::Ref<Belmaro::LevelWidget> LevelWidget;
    Engine::Ref<Belmaro::WidgetCombo> WidgetCombo;
    Engine::Ref<Engine::ParticleSystem> ConfettiWinEffect;
    // DialogRewardClaimed is a DialogCoinsClaimed; each dialog is of its own class.
    Engine::Ref<Keel::UI::Dialog> DialogSettings, DialogIntro, DialogGameLost, DialogGameWon,
        DialogRewardClaimed, DialogOfflineCoins, DialogVault, DialogFighters, DialogNavigation,
        DialogFighterUnlocked, DialogRateUs, DialogClaimOutfit, DialogVaultKey;
    Engine::Ref<Engine::GameObject> DebugUI;

    // State.
    Engine::Ref<Player> ActivePlayer;
    bool GameInProgress = false;
    bool WaitingForMoveToComplete = false;
    bool VaultActive = false;
    std::function<void()> OnVaultExit;
    FirstEvent OnFirstEnemy;
    BaseEvent EnemyArrived;
    Engine::Event<bool> ApplicationFocused;

    // The game database.
    static GameDatabase& Profile() { return GameDatabase::Global(); }
    // The level in play: the current level, or its override, in the active levels set.
    const Level* CurrentLevelData() const;
    // Enemy Game::CurrentEnemy of that level; none when the level has no such enemy.
    const EnemyStats* CurrentEnemyStats() const;

    // Life.
    void FirstAwake() override;
    void FirstStart() override;
    void FirstUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
    // Starts the game in the scene: uncovers the screen and sets the level up.
    void Run();

    // Fight control.
    void BeginGame();
    void EndGame();
    void SetActivePlayer(Player* player);
    Player* GetNextPlayer() const;
    void EnableInteraction(bool doEnable);

    // Fighters.
    Character* CreateCharacter(Engine::Transform* parent, Engine::Vector3 rotation, const std::string& name);
    void SetupCharacter(Character* character, Player* player, Character* enemyCharacter, Player* enemyPlayer,
                        bool isHumanPlayer);
    Character* CreateAndSetupHumanCharacter();
    Character* CreateAndSetupAICharacter();
    void DeleteCharacter(Character* character);
    void ChangeFighter(int fighterId, int outfitId);

    // Scenery and vault.
    void SetEnvironment(int id, EnvironmentType environmentType);
    int EnvironmentCount() const;
    void ActivateVault(bool doActivate);

    // Development.
    void WinInstantly();
    void LoseInstantly();

    // The level sequences, started by the turn loop and the screens (LevelSequences.cpp).
    // The level in hand set up from its first enemy, then the start screen.
    virtual void GameIntroSequence();
    // The start screen; its result starts the level (0), the fight at once (1) or nothing.
    virtual void OpenIntroDialog();
    // The run down the street to the current enemy, then `onComplete` (the fight).
    void RunToEnemy() {
        RunToEnemy([this] { BeginGame(); }, false);
    }
    virtual void RunToEnemy(std::function<void()> onComplete, bool forceNoPan);
    // The next enemy steps in, or the level is won.
    virtual void FightWonSequence();
    // Heals the player in five steps over one pan.
    virtual void PanningHealingSequence();
    // The beaten enemy goes (at once, or after the player's pause) and the level goes on.
    virtual void ContinueEnemyDieSequence(bool instant);
    virtual void LevelWonSequence();
    virtual void FightLostSequence();
    // The home button: back to the start screen of the same level.
    virtual void ExitLevel();
    virtual void EnterVault(std::function<void()> onExit);
    virtual void ExitVault();

    // The level bar slides: out of sight, or into its place (then `onComplete`).
    static constexpr float LevelBarOutY = 1161.0f;
    static constexpr float LevelBarInY = 782.5f;
    static constexpr float LevelBarSlideDuration = 0.5f;
    void SlideLevelBar(bool in, std::function<void()> onComplete);
    // Seconds from entering the vault to its dialog.
    static constexpr float VaultDialogDelay = 1.9f;
    static constexpr float VaultFlyInDelay = 0.6f;
    // Heal steps of one run and the seconds between them.
    static constexpr int HealingSteps = 5;
    int HealingStepAmount() const;
    // Whether the vault opens after `completedLevel` was won (the keys and chest-room rules).
    static bool VaultIsDue(int completedLevel);

    // Board events, forwarded to the active player.
    void ChainCollapsed(CollectionChain* chain);
    void ItemsVisualCollectionOver(CollectionChain* chain);
    void ItemsStacked();
    void ItemsStepped();
    void FocusChanged(bool hasFocus);

protected:
    // What follows the end of the active player's move: the other player's turn, or the end of
    // the fight.
    void OnMoveComplete();

private:
    void CheckLevelsSet() const;
    void CancelPendingTurn();

    // Level flow helpers (LevelSequences.cpp).
    void BuildLevelBoard();
    void PlaceAtEnemyRoot(Character* character);
    void ResetPlayersForLevel();
    bool CurrentEnemyIsBoss() const;
    void LevelBarInThenFirstEnemy();
    void GoToNextLevel(int completedLevel);
    void OpenStartScreenAfterLevel();
    void GiveUp(bool showInterstitial);
    // A delayed flow step that runs only while the flow it belongs to is still the one in hand
    // (leaving a level abandons the steps still waiting).
    std::function<void()> FlowStep(std::function<void()> step);

    int flowEpoch_ = 0; // grows whenever a level is left or set up again
    Tweening::TweenHandle healingStep_;

    int moveNumber_ = 0; // counts moves; a completion of an older move is ignored
    bool moveCompleted_ = false;
    Tweening::TweenHandle pendingTurn_; // the pause before the next player's turn, or the fight's end step
};

} // namespace Belmaro
