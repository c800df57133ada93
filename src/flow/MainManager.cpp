/*
 * Runs the turn-based fight on the board and puts the level data, fighters, scenery and vault in
 * place for it. Each frame the active player is asked for a move unless one is outstanding; its
 * completion either passes the turn on after a pause or ends the fight and leads into the won or
 * lost sequence. Board events go to the active player, except that a step of the items refills the
 * board's top row. Game::CurrentLevel and Game::CurrentEnemy select the data, so both must be set
 * before a fighter is created.
 */
#include "flow/MainManager.h"
#include "vault/DialogVaultKey.h"
#include "vault/Vault.h"

#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "board/WidgetCombo.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "fight/ShoutText.h"
#include "flow/FlowSounds.h"
#include "flow/IntroManager.h"
#include "flow/Transition.h"
#include "framework/DelayedAction.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "scenery/Environment.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "screens/DialogUtil.h"
#include "screens/LevelWidget.h"

#include <algorithm>
#include <string>

namespace Belmaro {

using SystemLog::Log;

namespace {

std::string Text(int value) {
    return std::to_string(value);
}

} // namespace

// ---- Level data ----------------------------------------------------------------------------------

const Level* MainManager::CurrentLevelData() const {
    // An override of -1 means there is none. If level 12 is overridden with 3, the data of level 3
    // is used while Game::CurrentLevel stays 12 for progress, saving and analytics.
    const int overrideIndex = Balance::Config.GetLevelOverrideIndex(Game::CurrentLevel);
    const int index = overrideIndex != -1 ? overrideIndex : Game::CurrentLevel;
    return Profile().ActiveLevelsSet.GetSequentialAccessLevelData(index);
}

const EnemyStats* MainManager::CurrentEnemyStats() const {
    const Level* level = CurrentLevelData();
    // Null covers a missing level, an empty enemy list and an index past its end, so callers have
    // to test the result before they read it.
    if (!level || Game::CurrentEnemy < 0 || Game::CurrentEnemy >= static_cast<int>(level->Enemies.size()))
        return nullptr;
    return &level->Enemies[static_cast<size_t>(Game::CurrentEnemy)];
}

// ---- Life ----------------------------------------------------------------------------------------

void MainManager::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("MainCamera", MainCamera);
    group.Field("FieldCamera", FieldCamera);
    group.Field("Field", Field);
    group.Field("PlayerHuman", PlayerHuman);
    group.Field("PlayerAI", PlayerAI);
    // The template is a callable and not a reference to an object, so its address is passed, or
    // null while it is unset, to let an empty one show up as a missing field.
    group.Field("CharacterTemplate", CharacterTemplate ? &CharacterTemplate : nullptr);
    group.Field("EnemyLocationDefault", EnemyLocationDefault);
    group.Field("PlayerLocationDefault", PlayerLocationDefault);
    group.Field("Environment", Environment);
    group.Field("CoinWidget", CoinWidget);
    group.Field("HealthBarController", HealthBarController);
    group.Field("HealthBar1", HealthBar1);
    group.Field("HealthBar2", HealthBar2);
    group.Field("UIFxGroup", UIFxGroup);
    group.Field("UIFxGroupUpperLayer", UIFxGroupUpperLayer);
    group.Field("FxShoutText", FxShoutText);
    group.Field("CurrencyVFX", CurrencyVFX);
    group.Field("MainCameraXForm", MainCameraXForm);
    group.Field("ScreenTransition", ScreenTransition);
    group.Field("WidgetCombo", WidgetCombo);
    // The screens around the fights; a scene of the fight alone has none of them.
    group.Heading("Level screens");
    group.Field("Vault", Vault);
    group.Field("LevelWidgetsGroup", LevelWidgetsGroup);
    group.Field("LevelWidgetsGroupTransform", LevelWidgetsGroupTransform);
    group.Field("LevelWidget", LevelWidget);
    group.Field("ConfettiWinEffect", ConfettiWinEffect);
    group.Heading("Dialogs");
    group.Field("DialogSettings", DialogSettings);
    group.Field("DialogIntro", DialogIntro);
    group.Field("DialogGameLost", DialogGameLost);
    group.Field("DialogGameWon", DialogGameWon);
    group.Field("DialogRewardClaimed", DialogRewardClaimed);
    group.Field("DialogOfflineCoins", DialogOfflineCoins);
    group.Field("DialogVault", DialogVault);
    group.Field("DialogFighters", DialogFighters);
    group.Field("DialogNavigation", DialogNavigation);
    group.Field("DialogFighterUnlocked", DialogFighterUnlocked);
    group.Field("DialogRateUs", DialogRateUs);
    group.Field("DialogClaimOutfit", DialogClaimOutfit);
    group.Field("DialogVaultKey", DialogVaultKey);
    group.Heading("Development");
    group.Field("DebugUI", DebugUI);
}

void MainManager::FirstAwake() {
    Inst.Reset(this);
    // This only writes to the log; a faulty set doesn't stop the scene from starting.
    CheckLevelsSet();

    if (DebugUI) DebugUI->SetActive(false);
    if (ScreenTransition) ScreenTransition->gameObject()->SetActive(false);
    if (Environment) Environment->gameObject()->SetActive(true);
    ActivateVault(false);

    // The navigation bar is part of the start screen from the second level on.
    if (Keel::UI::Dialog* navigation = DialogNavigation.get()) {
        if (Game::CurrentLevel <= 0) {
            CloseIfOpen(navigation, 0);
        } else {
            navigation->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        }
    }

    // Has to be in place before the event is raised at the end of this method, because the wake-up
    // at the start reaches FocusChanged through this subscription.
    ApplicationFocused.Subscribe(this, [this](bool hasFocus) { FocusChanged(hasFocus); });
    // The board tells the manager and not a player, so the subscriptions last through changes of
    // turn and of fighter; the handlers look up the active player each time.
    if (CellField* field = Field.get()) {
        field->OnCollectionCollapse.Subscribe(this,
                                              [this](CollectionChain* chain) { ChainCollapsed(chain); });
        field->OnItemsVisualCollectionOver.Subscribe(
            this, [this](CollectionChain* chain) { ItemsVisualCollectionOver(chain); });
        field->OnItemsStacked.Subscribe(this, [this] { ItemsStacked(); });
        field->OnItemsStepped.Subscribe(this, [this] { ItemsStepped(); });
    }
    if (HealthBar1) HealthBar1->SubscribeTo(PlayerHuman.get());
    if (HealthBar2) HealthBar2->SubscribeTo(PlayerAI.get());
    if (Belmaro::LevelWidget* stages = LevelWidget.get()) stages->SubscribeToManager(this);

    // The start is handled like a return to the game.
    ApplicationFocused.Invoke(true);
}

void MainManager::CheckLevelsSet() const {
    const LevelsSet& set = Profile().ActiveLevelsSet;
    if (set.Levels.empty()) {
        Engine::Debug::LogError("'ActiveLevelSet' not assigned or empty", this);
        return;
    }
    Log::Message("<i>Using <b><color=#00ff00>" + set.Name + "</color></b> levels set</i>");
    // Counted the same way as in SetEnvironment, so an index reported here is one that would fall
    // back to 0 when the level is played.
    const int environments = EnvironmentCount();
    static const Level unassigned{};
    for (size_t i = 0; i < set.Levels.size(); ++i) {
        const Level& level = set.Levels[i];
        const std::string where =
            "Level <b>" + std::to_string(i) + "</b> in active levels set <b>" + set.Name + "</b>";
        // The database stands an empty level in for a missing one.
        if (level == unassigned) {
            Engine::Debug::LogError(where + " is unassigned", this);
            // An unassigned level has no enemies either, so skipping it here saves a second
            // message about the same cause.
            continue;
        }
        if (level.Enemies.empty()) Engine::Debug::LogError(where + " has no enemies", this);
        if (level.EnvironmentId < 0 || level.EnvironmentId >= environments)
            Engine::Debug::LogError(where + " has an invalid environment index " + Text(level.EnvironmentId) +
                                        ". Allowed index range [0," + Text(environments - 1) + "]",
                                    this);
    }
}

void MainManager::FirstStart() {
    // The intro scene hands over by calling Run itself once it has loaded this scene; without
    // one, the scene starts on its own.
    if (!IntroManager::Inst) Run();
}

void MainManager::Run() {
    if (Transition* cover = ScreenTransition.get()) cover->Hide(nullptr);
    GameIntroSequence();
}

void MainManager::FirstUpdate() {
    if (GameInProgress && !WaitingForMoveToComplete) {
        if (Player* player = ActivePlayer.get()) {
            // Set before MakeMove is called: a move may complete inside that call, and it must
            // find the waiting state and the fresh number already there.
            WaitingForMoveToComplete = true;
            moveCompleted_ = false;
            // Each request gets its own number and the callback carries it along. If move 5 is
            // given up and move 6 has been asked for, a late completion of 5 no longer matches and
            // is ignored; a second completion of 6 is caught by moveCompleted_.
            const int move = ++moveNumber_;
            Engine::Ref<MainManager> self(this);
            player->MakeMove([self, move] {
                MainManager* main = self.get();
                // Only the first completion of the move in hand counts.
                if (!main || move != main->moveNumber_ || main->moveCompleted_) return;
                main->moveCompleted_ = true;
                main->OnMoveComplete();
            });
        }
    }
    // Saves asked for during play are only flagged, so several requests between two frames are met
    // by one write here.
    if (Game::DataSaveRequested) Game::SaveDataImmediate(false);
    if (Game::TimeSaveRequested) Game::SaveTimeDataImmediate();
    // The sparkling outfits' shine sweeps across them.
    Engine::Shader::SetGlobalFloat("ShineTime",
                                   Engine::Mathf::Repeat(Engine::Time::time * 0.6f, 1.6f) - 0.3f);
}

void MainManager::OnApplicationFocus(bool hasFocus) {
    // Passed on as an event, so other subscribers hear of the change as well as FocusChanged.
    ApplicationFocused.Invoke(hasFocus);
}

void MainManager::FocusChanged(bool hasFocus) {
    if (hasFocus) {
        // The wake-up comes first, because the start screen refreshed below shows what it has
        // changed, and the save at the end then takes in the result.
        Game::HandleWakeup();
        // The upgrade cards show the coins earned while away.
        if (Keel::UI::Dialog* intro = DialogIntro.get()) intro->Refresh(true, true);
        Game::SaveData(true, false);
    } else {
        // The application may be suspended before another frame: the time is written now.
        Game::UpdateLastActiveTime();
        Game::SaveTimeDataImmediate();
    }
}

// ---- Fight control -------------------------------------------------------------------------------

void MainManager::BeginGame() {
    const Level* level = CurrentLevelData();
    const int enemies = level ? static_cast<int>(level->Enemies.size()) : 0;
    Engine::Debug::Log("<color=#00FF00>--> BeginGame. <b> Level: " + Text(Game::CurrentLevel) + " Enemy: " +
                       Text(Game::CurrentEnemy) + "</b> of <b>" + Text(enemies) + "</b></color>");
    // A turn change left from the previous fight would otherwise fire in this one and switch the
    // active player out of order.
    CancelPendingTurn();
    GameInProgress = true;
    // Together with the active player set below, this lets the next FirstUpdate ask for a move.
    // The human player opens each fight, also after a revive.
    WaitingForMoveToComplete = false;
    EnableInteraction(true);
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->ShowField();
    if (CameraStates* rig = MainCameraXForm.get()) rig->Set(CameraView::Fight, false, false);
    SetActivePlayer(PlayerHuman.get());
    EnemyArrived.Invoke(Game::CurrentEnemy);
}

void MainManager::EndGame() {
    Engine::Debug::Log("<color=#FF0000><-- EndGame</color>");
    // From here on FirstUpdate asks for no more moves. A delayed turn change isn't touched;
    // CancelPendingTurn does that.
    GameInProgress = false;
    EnableInteraction(false);
    if (DebugUI) DebugUI->SetActive(false);
}

void MainManager::CancelPendingTurn() {
    // Killed before the handle is emptied, since an empty handle could no longer reach the waiting
    // call.
    pendingTurn_.Kill();
    pendingTurn_.Reset();
}

void MainManager::SetActivePlayer(Player* player) {
    // Null is allowed: the log then shows an empty name, FirstUpdate asks nobody for a move and
    // the board events are dropped.
    ActivePlayer.Reset(player);
    Log::Move("<color=#DDDDDD>Active player is <b>" + (player ? player->Name : std::string()) +
              "</b></color>");
}

Player* MainManager::GetNextPlayer() const {
    // The AI follows only the human player. In every other case, also when no player is active,
    // the human is next.
    if (ActivePlayer.get() == static_cast<Player*>(PlayerHuman.get())) return PlayerAI.get();
    return PlayerHuman.get();
}

void MainManager::EnableInteraction(bool doEnable) {
    CellField* field = Field.get();
    if (!field) return;
    // The two settings are separate on the board. ExitLevel relies on this: it calls here with
    // true for the look and then clears Interactive alone.
    field->Interactive = doEnable;
    field->SetGrayedOut(doEnable);
}

void MainManager::OnMoveComplete() {
    Player* active = ActivePlayer.get();
    Player* opponent = GetNextPlayer();
    Player* loser = nullptr;
    // The player who has just moved is checked first, so if both are down after a move, the one
    // who made it loses.
    if (active && !active->Alive) {
        loser = active;
    } else if (opponent && !opponent->Alive) {
        loser = opponent;
    }

    Engine::Ref<MainManager> self(this);
    if (!loser) {
        Engine::Ref<Player> next(opponent);
        const float pause = active ? active->PauseAfterMove : 0.0f;
        // WaitingForMoveToComplete stays true through the pause, which keeps FirstUpdate from
        // asking the same player again. It is cleared in the same call that sets the next player,
        // so the next move is asked of the right one. The handle is kept so that BeginGame and
        // ExitLevel can stop the change.
        pendingTurn_ = com::DelayedAction(pause, [self, next] {
            MainManager* main = self.get();
            if (!main) return;
            main->WaitingForMoveToComplete = false;
            main->SetActivePlayer(next.get());
        });
        return;
    }

    // The fight is closed before any pause, so no move is asked for and the board takes no input
    // while the result is being shown.
    EndGame();
    if (loser == static_cast<Player*>(PlayerHuman.get())) {
        // The pause is the winner's, here the enemy's; when the human wins,
        // ContinueEnemyDieSequence takes the human's.
        const float pause = PlayerAI ? PlayerAI->PauseAfterFightWon : 0.0f;
        pendingTurn_ = com::DelayedAction(pause, [self] {
            MainManager* main = self.get();
            if (!main) return;
            // Only the character goes. The PlayerHuman object stays, and a revive binds a new
            // character to it.
            if (main->PlayerHuman) main->DeleteCharacter(main->PlayerHuman->Character.get());
            main->FightLostSequence();
        });
        return;
    }

    Character* enemy = PlayerAI ? PlayerAI->Character.get() : nullptr;
    if (!Game::UsePresetChestRoomsInLevels() && enemy && enemy->HoldsVaultKey) {
        enemy->DropVaultKey();
        // The key is counted before the dialog opens, so the count doesn't depend on how the
        // dialog ends.
        Game::CollectVaultKey();
        // The key dialog goes on with the level itself once it has closed.
        if (auto* dialog = dynamic_cast<Belmaro::DialogVaultKey*>(DialogVaultKey.get())) {
            dialog->Open();
            return;
        }
        // Without the key dialog the level goes on as when it has closed.
        ContinueEnemyDieSequence(true);
        return;
    }
    // The ordinary win: the beaten enemy stays for the winner's pause before it is deleted and the
    // next one comes.
    ContinueEnemyDieSequence(false);
}

// ---- Fighters ------------------------------------------------------------------------------------

Character* MainManager::CreateCharacter(Engine::Transform* parent, Engine::Vector3 rotation,
                                        const std::string& name) {
    // Null comes back when there is no template or the copy has no Character. In the second case
    // the copy is destroyed, so that no stray object is left in the scene. SetupCharacter and
    // PlaceAtEnemyRoot accept the null.
    if (!CharacterTemplate) return nullptr;
    Engine::GameObject* copy = CharacterTemplate();
    Character* character = copy ? copy->GetComponent<Character>() : nullptr;
    if (!character) {
        if (copy) Engine::Object::Destroy(copy);
        return nullptr;
    }
    Engine::Transform* t = copy->transform();
    t->SetParent(parent, false);
    // Set after the parent, so the fighter stands exactly at the parent's place whatever offset
    // the template carried. Without a parent it stands at the world's origin.
    t->SetPosition(parent ? parent->position() : Engine::Vector3::zero());
    t->SetEulerAngles(rotation);
    const EnemyStats* stats = CurrentEnemyStats();
    // The name does more than label the object: only "CharacterAI" can be enlarged, and only when
    // the current enemy isn't a normal one. Such an enemy gets a scale of 1.2, everyone else 1.0.
    const bool bigEnemy = name == "CharacterAI" && stats && stats->EnemyType != EnemyType::Normal;
    t->SetLocalScale(Engine::Vector3::one() * (bigEnemy ? 1.2f : 1.0f));
    copy->SetName(name);
    // Switched on last, once parent, place, size and name are set.
    copy->SetActive(true);
    return character;
}

void MainManager::SetupCharacter(Character* character, Player* player, Character* enemyCharacter,
                                 Player* /*enemyPlayer*/, bool isHumanPlayer) {
    // Links character, player and opponent with each other. A missing character leaves everything
    // as it was, while a missing player or opponent is simply linked as null.
    if (!character) return;
    if (player) player->BindCharacter(character);
    character->EnemyCharacter.Reset(enemyCharacter);
    // The link is set in both directions, so when one fighter is replaced, the one that stays
    // points to the newcomer and no longer to the deleted character.
    if (enemyCharacter) enemyCharacter->EnemyCharacter.Reset(character);
    character->CharacterPlayer.Reset(player);
    character->IsPlayerCharacter = isHumanPlayer;
    character->ShoutText = FxShoutText;
    character->CameraStates = MainCameraXForm;
    if (CharacterCustomisation* looks = character->CharacterCustomisation.get())
        looks->Environment = Environment;
}

Character* MainManager::CreateAndSetupHumanCharacter() {
    Character* character = CreateCharacter(PlayerLocationDefault.get(), {0, 90, 0}, "CharacterHuman");
    // Takes the enemy's character as it is now, so a revived player faces the same opponent. The
    // AI version below does the same with the human's character.
    SetupCharacter(character, PlayerHuman.get(), PlayerAI ? PlayerAI->Character.get() : nullptr,
                   PlayerAI.get(), true);
    return character;
}

Character* MainManager::CreateAndSetupAICharacter() {
    Character* character = CreateCharacter(EnemyLocationDefault.get(), {0, -90, 0}, "CharacterAI");
    SetupCharacter(character, PlayerAI.get(), PlayerHuman ? PlayerHuman->Character.get() : nullptr,
                   PlayerHuman.get(), false);
    return character;
}

void MainManager::DeleteCharacter(Character* character) {
    // Null is accepted, so callers pass a player's character without checking it. The player's own
    // link isn't cleared here; SetupCharacter replaces it with the next fighter.
    if (character) Engine::Object::Destroy(character->gameObject());
}

void MainManager::ChangeFighter(int fighterId, int outfitId) {
    // An id the game does not know counts as locked.
    if (fighterId < 0 || fighterId >= static_cast<int>(Game::Fighters.size())) return;
    const FighterInfo& fighter = Game::Fighters[static_cast<size_t>(fighterId)];
    if (outfitId < 0 || outfitId >= static_cast<int>(fighter.Skins.size())) return;
    // Both the fighter and the outfit must be unlocked, or nothing changes and no sound is played.
    const bool fighterUnlocked = fighter.Unlocked;
    const bool skinUnlocked = fighter.Skins[static_cast<size_t>(outfitId)].Unlocked;
    if (!fighterUnlocked || !skinUnlocked) return;

    Log::Message("Equipping " + Engine::ToText(fighterUnlocked) + " / " + Engine::ToText(skinUnlocked));
    const auto& fighters = Profile().Fighters;
    // The saved list and the profile's list can differ in length, so the ids are cut to what the
    // profile holds: id 5 with four fighters becomes 3. The outfit is then cut against the fighter
    // chosen this way and not the one asked for.
    fighterId = std::min(fighterId, static_cast<int>(fighters.size()) - 1);
    if (fighterId >= 0)
        outfitId = std::min(
            outfitId, static_cast<int>(fighters[static_cast<size_t>(fighterId)].FighterVisuals.size()) - 1);
    // An empty list gives -1 in the steps above, which is raised to 0 here.
    fighterId = std::max(fighterId, 0);
    outfitId = std::max(outfitId, 0);
    FlowSounds::charSwitch();
    // The choice is stored even when no character stands in the scene; the refresh below only
    // changes one that is already there.
    Game::SetCurrentFighterId(fighterId);
    Game::SetCurrentFighterVisual(outfitId);
    if (PlayerHuman)
        if (Character* character = PlayerHuman->Character.get())
            character->RefreshPlayerLooks(true, fighterId, outfitId, true);
}

// ---- Scenery and vault ---------------------------------------------------------------------------

int MainManager::EnvironmentCount() const {
    // The arena's own list comes first because the index is used on the arena; the profile's list
    // serves scenes without one.
    if (const Belmaro::Environment* arena = Environment.get())
        return static_cast<int>(arena->environments.size());
    return static_cast<int>(Profile().Environments.size());
}

void MainManager::SetEnvironment(int id, EnvironmentType environmentType) {
    const int count = EnvironmentCount();
    // An invalid index is reported and replaced by 0 instead of being refused, so the level still
    // gets an environment.
    if (id < 0 || id >= count) {
        Engine::Debug::LogWarning("The index of the requested environment (" + Text(id) +
                                      ") is outside the valid range [0, " + Text(count - 1) +
                                      "]). Default index will be used",
                                  this);
        id = 0;
    }
    if (Belmaro::Environment* arena = Environment.get()) arena->SetEnvironment(id, environmentType);
}

void MainManager::ActivateVault(bool doActivate) {
    // Calling it again with the same state does nothing, so ExitVault can run for a visit that
    // never opened the room. The cameras and the room are always switched in opposite directions.
    if (VaultActive == doActivate) return;
    VaultActive = doActivate;
    if (Belmaro::FieldCamera* camera = FieldCamera.get()) camera->gameObject()->SetActive(!doActivate);
    if (Engine::Camera* camera = MainCamera.get()) camera->gameObject()->SetActive(!doActivate);
    if (Belmaro::Vault* room = Vault.get()) room->gameObject()->SetActive(doActivate);
}

// ---- Development ---------------------------------------------------------------------------------

void MainManager::WinInstantly() {
    // Goes straight to the level's end, past any remaining enemies, the pause and the vault key.
    // The enemy is deleted first, as it would be after a real win.
    if (PlayerAI) DeleteCharacter(PlayerAI->Character.get());
    LevelWonSequence();
}

void MainManager::LoseInstantly() {
    // The lost sequence expects the human's character to be gone already, as it is after a real
    // defeat.
    if (PlayerHuman) DeleteCharacter(PlayerHuman->Character.get());
    FightLostSequence();
}

// ---- Board events --------------------------------------------------------------------------------

void MainManager::ChainCollapsed(CollectionChain* chain) {
    // Only the player whose turn it is hears of the chain; with no active player the event is
    // dropped. The next two handlers work the same way.
    if (Player* player = ActivePlayer.get()) player->ChainCollapsed(chain);
}

void MainManager::ItemsVisualCollectionOver(CollectionChain* chain) {
    if (Player* player = ActivePlayer.get()) player->ItemsVisuallyCollected(chain);
}

void MainManager::ItemsStacked() {
    if (Player* player = ActivePlayer.get()) player->ItemsStacked();
}

void MainManager::ItemsStepped() {
    // This one goes back to the board and not to a player: after each step the top row is filled
    // again, whoever's turn it is.
    if (CellField* field = Field.get()) field->FillTopRow();
}

} // namespace Belmaro
