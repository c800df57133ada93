/*
 * Runs a panel of numbered debug actions that change the saved progress, the current fight, the
 * arena and the configuration in memory. Update hands pressed keys to ListenForKey, which stores a
 * binding while the overlay is up and otherwise looks the key up and calls UseAction. UseAction
 * picks the method by its index. That index is shared by ActionNames, the table in UseAction, the
 * stored bindings and the button texts, so all of them have to keep the same order.
 */
#include "devtools/IngameDebug.h"

#include "board/CellField.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "fight/Character.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "framework/Connection.h"
#include "framework/DelayedAction.h"
#include "framework/ui/Dialog.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/SaveReset.h"
#include "scenery/AmbientMotion.h"
#include "scenery/Environment.h"
#include "screens/CoinWidget.h"
#include "vault/Vault.h"

#include <algorithm>

namespace Belmaro {

SoundCue IngameDebug::debugBeep;

// Entry i names the method at place i of the table in UseAction. Bindings store the index and not
// the name, so a new action put in the middle would shift the keys already bound to later ones.
const std::array<std::string_view, IngameDebug::ActionCount>& IngameDebug::ActionNames() {
    static const std::array<std::string_view, ActionCount> names{"AddVaultKey",
                                                                 "GiveEnemyKey",
                                                                 "Win",
                                                                 "Lose",
                                                                 "MaximiseOutfit",
                                                                 "IncreaseStar",
                                                                 "RateUs",
                                                                 "AddCoins",
                                                                 "RemoveCoins",
                                                                 "AddHealthUpgrade",
                                                                 "AddDamageUpgrade",
                                                                 "AddCoinUpgrade",
                                                                 "NextEnvironment",
                                                                 "PreviousEnvironment",
                                                                 "BeOffline",
                                                                 "NextLevel",
                                                                 "InstantKill",
                                                                 "HealPlayer",
                                                                 "ShuffleField",
                                                                 "DecreaseAdaptiveDifficulty",
                                                                 "IncreaseAdaptiveDifficulty",
                                                                 "GodMode",
                                                                 "FullReset",
                                                                 "UnlockStreetKid",
                                                                 "UnlockCosplayer",
                                                                 "UnlockMartialArtist",
                                                                 "ReadyFinisher",
                                                                 "EnterVault",
                                                                 "ToggleEyes"};
    return names;
}

// This accessor and the two after it return references to Character's static switches, so
// assigning to the result changes the value the fight code shares.
bool& IngameDebug::InstaKill() {
    return Character::InstaKill;
}
bool& IngameDebug::Godmode() {
    return Character::Godmode;
}
bool& IngameDebug::Finisher() {
    return Character::Finisher;
}

namespace {

MainManager* Main() {
    return MainManager::Inst.get();
}

void SaveBoth() {
    Game::SaveData(true, true);
}

// Both difficulty buttons show the same counter: with a count of 2 they read "Adaptive Difficulty
// +1 (2)" and "Adaptive Difficulty -1 (2)". That is why a change to it rewrites both texts.
std::string Adaptive(const char* sign) {
    return std::string("Adaptive Difficulty ") + sign + " (" + std::to_string(Game::AdaptiveFailureCount) +
           ")";
}

} // namespace

// ---- Life ----------------------------------------------------------------------------------------

void IngameDebug::Start() {
    // Both switched off through their toggles, so their texts say so.
    InstaKill() = true;
    InstantKill();
    Godmode() = true;
    GodMode();
    RefreshTexts();
    RefreshBindableButtons();
    if (BindOverlay) BindOverlay->SetActive(false);
}

void IngameDebug::Update() {
    // Spares the scan over all key codes in frames without a new key press. Several keys may pass
    // in one frame, and they are handled in the order of the list.
    if (!Engine::Input::anyKeyDown()) return;
    for (Engine::KeyCode key : Engine::KeyboardKeyCodes())
        if (Engine::Input::GetKey(key)) ListenForKey(key);
}

void IngameDebug::SetShown(bool shown) {
    if (Engine::GameObject* holder = DebugHolder.get()) holder->SetActive(shown);
    // The values behind the texts can change while the panel is closed, so they are written afresh
    // each time it is shown.
    if (shown) RefreshTexts();
}

bool IngameDebug::Shown() const {
    const Engine::GameObject* holder = DebugHolder.get();
    return holder && holder->activeSelf();
}

void IngameDebug::HidePanel() {
    SetShown(false);
}

// A text that is not assigned is ignored, so callers can pass whatever the panel has without
// checking.
void IngameDebug::SetToggleText(Engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Leaves out the instant kill and god mode texts, which are written only by their own toggles;
// Start therefore runs those toggles first.
void IngameDebug::RefreshTexts() {
    SetToggleText(AdaptiveDifficultyTextIncrease.get(), Adaptive("+1"));
    SetToggleText(AdaptiveDifficultyTextDecrease.get(), Adaptive("-1"));
    // The cast drops the fraction, so 59.9 seconds are shown as 59.
    const long long passed = static_cast<long long>(::Connection::LastActiveTimeSpan().TotalSeconds());
    SetToggleText(TimePassedText.get(), "Passed: " + std::to_string(passed) + " / Required " +
                                            std::to_string(Balance::Config.WaitBeforeGeneratingCoins));
    SetToggleText(FinisherText.get(), std::string("Finishers ") + (Finisher() ? "Enabled" : "Disabled"));
    SetToggleText(EyeToggleText.get(),
                  std::string("Eyes ") + (Balance::Config.CharacterEyes == 1 ? "Enabled" : "Disabled"));
}

// Called after actions that change the upgrade levels or the offline time, so that the dialog is
// updated from the new values.
void IngameDebug::RefreshIntroDialog() {
    MainManager* main = Main();
    if (!main) return;
    if (Keel::UI::Dialog* intro = main->DialogIntro.get()) intro->UpdateView();
}

// ---- Actions -------------------------------------------------------------------------------------

void IngameDebug::UseAction(int ID) {
    debugBeep();
    using Action = void (IngameDebug::*)();
    // Has to list the methods in the order of ActionNames: ID 4 is MaximiseOutfit in both. A
    // shorter list would still compile and leave null entries at the end, which must not be
    // called.
    static const std::array<Action, ActionCount> actions{&IngameDebug::AddVaultKey,
                                                         &IngameDebug::GiveEnemyKey,
                                                         &IngameDebug::Win,
                                                         &IngameDebug::Lose,
                                                         &IngameDebug::MaximiseOutfit,
                                                         &IngameDebug::IncreaseStar,
                                                         &IngameDebug::RateUs,
                                                         &IngameDebug::AddCoins,
                                                         &IngameDebug::RemoveCoins,
                                                         &IngameDebug::AddHealthUpgrade,
                                                         &IngameDebug::AddDamageUpgrade,
                                                         &IngameDebug::AddCoinUpgrade,
                                                         &IngameDebug::NextEnvironment,
                                                         &IngameDebug::PreviousEnvironment,
                                                         &IngameDebug::BeOffline,
                                                         &IngameDebug::NextLevel,
                                                         &IngameDebug::InstantKill,
                                                         &IngameDebug::HealPlayer,
                                                         &IngameDebug::ShuffleField,
                                                         &IngameDebug::DecreaseAdaptiveDifficulty,
                                                         &IngameDebug::IncreaseAdaptiveDifficulty,
                                                         &IngameDebug::GodMode,
                                                         &IngameDebug::FullReset,
                                                         &IngameDebug::UnlockStreetKid,
                                                         &IngameDebug::UnlockCosplayer,
                                                         &IngameDebug::UnlockMartialArtist,
                                                         &IngameDebug::ReadyFinisher,
                                                         &IngameDebug::EnterVault,
                                                         &IngameDebug::ToggleEyes};
    // IDs come from stored bindings as well as from callers and can be any integer, so both ends
    // are checked before the table is indexed.
    if (ID < 0 || ID >= ActionCount) return;
    (this->*actions[static_cast<size_t>(ID)])();
}

void IngameDebug::AddVaultKey() {
    Game::CollectVaultKey();
    SaveBoth();
}

void IngameDebug::GiveEnemyKey() {
    MainManager* main = Main();
    // Each link is tested in turn, since the action can be used when there is no manager, no
    // opponent or no character for it; it then does nothing.
    if (main && main->PlayerAI && main->PlayerAI->Character) main->PlayerAI->Character->SpawnVaultKey();
}

void IngameDebug::Win() {
    if (MainManager* main = Main()) main->WinInstantly();
    HidePanel();
}

void IngameDebug::Lose() {
    if (MainManager* main = Main()) main->LoseInstantly();
    HidePanel();
}

void IngameDebug::MaximiseOutfit() {
    Game::AddOutfitProgress(1.0f);
    HidePanel();
    SaveBoth();
}

void IngameDebug::IncreaseStar() {
    MainManager* main = Main();
    // With a vault present the progress goes through it; otherwise it is added to the game's
    // progress directly. Either way the result is saved.
    if (main && main->Vault) {
        main->Vault->IncreaseFighterProgress(1);
    } else {
        Game::AddFighterUnlockProgress(1.0f);
    }
    SaveBoth();
}

void IngameDebug::RateUs() {
    MainManager* main = Main();
    if (main && main->DialogRateUs)
        main->DialogRateUs->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
    HidePanel();
}

void IngameDebug::AddCoins() {
    Game::AddCoins(500);
    // The coins are credited even when there is no coin widget; only the bounce is left out.
    if (MainManager* main = Main())
        if (main->CoinWidget) main->CoinWidget->Bounce();
    SaveBoth();
}

void IngameDebug::RemoveCoins() {
    // Never below zero: with fewer than 500 the coins are left as they are.
    Game::SpendCoins(500);
    SaveBoth();
}

void IngameDebug::AddHealthUpgrade() {
    // Raises the level by one with no coins taken and no upper limit applied here. The dialog is
    // refreshed after the change so that it can pick up the new level.
    Game::SetLevelHealth(Game::LevelHealth + 1);
    RefreshIntroDialog();
    SaveBoth();
}

void IngameDebug::AddDamageUpgrade() {
    Game::SetLevelDamage(Game::LevelDamage + 1);
    RefreshIntroDialog();
    SaveBoth();
}

void IngameDebug::AddCoinUpgrade() {
    // The value raised here is LevelCritical, whatever the action's name suggests.
    Game::SetLevelCritical(Game::LevelCritical + 1);
    RefreshIntroDialog();
    SaveBoth();
}

void IngameDebug::NextEnvironment() {
    if (Environment* arena = Environment::Global.get()) arena->NextEnvironment();
}

void IngameDebug::PreviousEnvironment() {
    if (Environment* arena = Environment::Global.get()) arena->PreviousEnvironment();
}

void IngameDebug::BeOffline() {
    Game::CheatTime();
    SaveBoth();
    RefreshIntroDialog();
    HidePanel();
}

void IngameDebug::NextLevel() {
    ++Game::CurrentLevel;
    // The raised level is handed to the save before the reload is scheduled, so the scene change
    // comes after it.
    Game::SaveDataImmediate(true);
    ReloadMainScene();
}

void IngameDebug::InstantKill() {
    // Start sets the switch to true and calls this once, which leaves it off with the text "1 Hit
    // Kill DISABLED".
    InstaKill() = !InstaKill();
    SetToggleText(InstaKillText.get(), InstaKill() ? "1 Hit Kill ENABLED" : "1 Hit Kill DISABLED");
}

void IngameDebug::HealPlayer() {
    MainManager* main = Main();
    // Asks for the full capacity, which is enough to refill the player from zero or any higher
    // health.
    if (main && main->PlayerHuman) main->PlayerHuman->Heal(main->PlayerHuman->HealthCapacity);
}

void IngameDebug::ShuffleField() {
    MainManager* main = Main();
    if (main && main->Field) main->Field->ShuffleItems(nullptr);
}

void IngameDebug::DecreaseAdaptiveDifficulty() {
    // Stays between 0 and the configured maximum: at 0 another step gives -1, which is clamped
    // back to 0. The inner max keeps the upper bound from falling below 0, because std::clamp
    // requires the bounds to be in order.
    Game::AdaptiveFailureCount =
        std::clamp(Game::AdaptiveFailureCount - 1, 0, std::max(0, Balance::Config.MaximumAdaptiveLevel));
    SetToggleText(AdaptiveDifficultyTextDecrease.get(), Adaptive("-1"));
    SetToggleText(AdaptiveDifficultyTextIncrease.get(), Adaptive("+1"));
}

void IngameDebug::IncreaseAdaptiveDifficulty() {
    // With a maximum of 3, a count of 3 becomes 4 and is clamped back to 3. A count above a
    // lowered maximum is also pulled down to it.
    Game::AdaptiveFailureCount =
        std::clamp(Game::AdaptiveFailureCount + 1, 0, std::max(0, Balance::Config.MaximumAdaptiveLevel));
    SetToggleText(AdaptiveDifficultyTextIncrease.get(), Adaptive("+1"));
    SetToggleText(AdaptiveDifficultyTextDecrease.get(), Adaptive("-1"));
}

void IngameDebug::GodMode() {
    Godmode() = !Godmode();
    SetToggleText(GodModeText.get(), Godmode() ? "Godmode ENABLED" : "Godmode DISABLED");
}

void IngameDebug::FullReset() {
    // As on a first launch: no save files, every value at its default, nothing pending to write.
    SaveReset::DeleteSavesAndRestoreDefaults();
    // Comes after the defaults are restored, so the scene starts again from them.
    ReloadMainScene();
}

// Finds the fighter by Id, not by place in the list, and unlocks it together with all its skins
// before one save. An unknown id changes and saves nothing and only logs a warning.
void IngameDebug::UnlockFighterAndOutfits(int fighterId) {
    for (FighterInfo& fighter : Game::Fighters) {
        if (fighter.Id != fighterId) continue;
        Game::UnlockFighter(fighter);
        for (FighterInfo::Skin& skin : fighter.Skins)
            skin.Unlocked = true;
        SaveBoth();
        return;
    }
    Engine::Debug::LogWarning("No fighter " + std::to_string(fighterId) + " to unlock", this);
}

// The ids 0, 1 and 2 in this and the next two actions have to match the Id values in
// Game::Fighters.
void IngameDebug::UnlockStreetKid() {
    UnlockFighterAndOutfits(0);
}
void IngameDebug::UnlockCosplayer() {
    UnlockFighterAndOutfits(1);
}
void IngameDebug::UnlockMartialArtist() {
    UnlockFighterAndOutfits(2);
}

void IngameDebug::ReadyFinisher() {
    // Switches Character::Finisher, which is separate from the isFinisher flag that the combo
    // widget raises.
    Finisher() = !Finisher();
    SetToggleText(FinisherText.get(), std::string("Finishers ") + (Finisher() ? "Enabled" : "Disabled"));
}

void IngameDebug::EnterVault() {
    if (MainManager* main = Main()) main->EnterVault(nullptr);
    HidePanel();
}

void IngameDebug::ToggleEyes() {
    // Anything other than 1 counts as disabled, so a value of 5 turns into 1 and the next call
    // makes it 0. Only the configuration in memory changes; nothing is saved here.
    Balance::Config.CharacterEyes = Balance::Config.CharacterEyes == 1 ? 0 : 1;
    SetToggleText(EyeToggleText.get(),
                  std::string("Eyes ") + (Balance::Config.CharacterEyes == 1 ? "Enabled" : "Disabled"));
    // SetUp is run again on the eyes that already exist, and only after the setting has changed.
    for (Blinking* eyes : Engine::World::Get().FindObjectsOfType<Blinking>(true))
        eyes->SetUp();
}

void IngameDebug::ReloadMainScene() {
    HidePanel();
    // After this frame: the panel's own scene may be the one that goes.
    const std::string scene = MainSceneName;
    // The lambda owns a copy of the scene name and does not capture this, so it can still run if
    // the panel has been destroyed by then.
    com::DelayedAction(0.0f, [scene] {
        Engine::Scenes::LoadScene(scene, Engine::LoadSceneMode::Single);
    }).SetUpdate(true);
}

// ---- Key binding ---------------------------------------------------------------------------------

void IngameDebug::StartBinding(int ID) {
    BindableID = ID;
    if (BindOverlay) BindOverlay->SetActive(true);
    if (BindOverlayText) BindOverlayText->text = "Bind a button to action";
}

void IngameDebug::ListenForKey(Engine::KeyCode thisKeyCode) {
    if (!BindableDebugAsset) return;
    // The binding case comes first and returns, so the key being bound does not also set off the
    // action it had before.
    if (BindOverlay && BindOverlay->activeSelf()) {
        BindActionToKey(BindableID, thisKeyCode);
        if (BindOverlay) BindOverlay->SetActive(false);
        RefreshBindableButtons();
        return;
    }
    for (const KeyBindedToDebug& binding : BindableDebugAsset->BindedKeys)
        if (binding.DebugKeyCode == thisKeyCode) {
            // Returns right after the action, so one key starts at most one action and the loop
            // does not go on over a list the action may have changed.
            UseAction(binding.DebugID);
            return;
        }
}

// Keeps keys and actions paired one to one by removing the old entry of each before adding the new
// pair. With action 2 on F1 and action 5 on F2, binding action 2 to F2 removes both entries and
// leaves only action 2 on F2; action 5 ends up without a key.
void IngameDebug::BindActionToKey(int actionID, Engine::KeyCode thisKeyCode) {
    if (!BindableDebugAsset) return;
    auto& keys = BindableDebugAsset->BindedKeys;
    auto byKey = std::find_if(keys.begin(), keys.end(),
                              [&](const KeyBindedToDebug& k) { return k.DebugKeyCode == thisKeyCode; });
    if (byKey != keys.end()) keys.erase(byKey);
    // Searched only after the first erase, which invalidates iterators into the vector and may
    // already have removed this action's entry.
    auto byAction = std::find_if(keys.begin(), keys.end(),
                                 [&](const KeyBindedToDebug& k) { return k.DebugID == actionID; });
    if (byAction != keys.end()) keys.erase(byAction);
    keys.push_back({actionID, thisKeyCode});
    if (BindOverlay) BindOverlay->SetActive(false);
    RefreshBindableButtons();
}

void IngameDebug::RefreshBindableButtons() {
    // The position of a button text is the action ID it stands for, so the text at index 7 shows
    // the key for AddCoins. An action without a key gets an empty text.
    for (size_t i = 0; i < BindableButtonText.size(); ++i)
        if (Engine::Text* text = BindableButtonText[i].get()) text->text = FindKeyString(static_cast<int>(i));
}

std::string IngameDebug::FindKeyString(int ID) const {
    if (!BindableDebugAsset) return {};
    for (const KeyBindedToDebug& binding : BindableDebugAsset->BindedKeys) {
        if (binding.DebugID != ID) continue;
        // Keys are named as the engine's enumeration would print them.
        std::string name = "KeyCode." + std::string(Engine::KeyCodeName(binding.DebugKeyCode));
        const std::string prefix = "KeyCode.";
        // Strips every occurrence of the prefix, so "KeyCode.Space" becomes "Space", and a name
        // that already carried the prefix would lose both. The search starts over after each
        // removal because the text has moved.
        for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
            name.erase(at, prefix.size());
        return name;
    }
    return {};
}

} // namespace Belmaro
