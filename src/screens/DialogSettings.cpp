/*
 * Connects the settings switches to the audio manager and the haptics, and keeps each choice in
 * PlayerPrefs. UIController::Start applies the kept choices, OnOpen shows the live state in the
 * toggles, and a toggle handler changes the live state, stores it and then requests a game save.
 * UIController also hides its settings button while the panel is open and forwards the development
 * bindings to the two players.
 */
#include "screens/DialogSettings.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "engine/PlayerPrefs.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "screens/DialogUtil.h"
#include "sdk/Sdk.h"

namespace Belmaro {

namespace {

// Stores the switch as 1 or 0 and saves PlayerPrefs at once, so the choice does not wait for a
// later write.
void Keep(const char* key, bool on) {
    Engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

} // namespace

// A switch with no stored key is left alone, so whatever state the audio manager or the haptics
// started with stands.
void DialogSettings::ApplySavedSwitches() {
    using Engine::PlayerPrefs;
    if (AudioManager* audio = AudioManager::Instance.get()) {
        if (PlayerPrefs::HasKey(MusicKey)) audio->OnMusicStateChanged(PlayerPrefs::GetInt(MusicKey, 1) != 0);
        if (PlayerPrefs::HasKey(SoundsKey)) audio->OnSoundStateChanged(PlayerPrefs::GetInt(SoundsKey, 1) != 0);
    }
    if (PlayerPrefs::HasKey(HapticsKey)) Haptics::Enable(PlayerPrefs::GetInt(HapticsKey, 1) != 0, false);
}

// Reads the running state, not PlayerPrefs; without an audio manager the music and sound toggles
// show on.
void DialogSettings::OnOpen() {
    AudioManager* audio = AudioManager::Instance.get();
    if (ToggleMusic) ToggleMusic->SetState(audio ? audio->MusicEnabled() : true);
    if (ToggleSounds) ToggleSounds->SetState(audio ? audio->SoundsEnabled() : true);
    if (ToggleHaptics) ToggleHaptics->SetState(Haptics::Enabled);
}

// The choice is stored even when there is no audio manager, so ApplySavedSwitches can still use it
// on a later start.
void DialogSettings::MusicToggled(bool on) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->OnMusicStateChanged(on);
    Keep(MusicKey, on);
    Game::SaveData(true, true);
}

void DialogSettings::SoundsToggled(bool on) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->OnSoundStateChanged(on);
    Keep(SoundsKey, on);
    Game::SaveData(true, true);
}

void DialogSettings::HapticsToggled(bool on) {
    Haptics::Enable(on, false);
    Keep(HapticsKey, on);
    Game::SaveData(true, true);
}

// Tests IsShown rather than IsOpen, so a listed screen that is still closing keeps the button
// hidden too. Without a MainManager the answer is false.
bool DialogSettings::HomeButtonAllowed() {
    MainManager* main = MainManager::Inst.get();
    if (!main) return false;
    for (const auto* dialog :
         {&main->DialogIntro, &main->DialogGameLost, &main->DialogClaimOutfit, &main->DialogFighterUnlocked,
          &main->DialogFighters, &main->DialogOfflineCoins, &main->DialogRateUs, &main->DialogVault,
          &main->DialogGameWon, &main->DialogRewardClaimed})
        if (IsShown(dialog->get())) return false;
    return true;
}

void DialogSettings::SetHomeButton() {
    if (ButtonHome) ButtonHome->SetActive(HomeButtonAllowed());
}

void DialogSettings::HomeButton() {
    Close(0);
    if (MainManager* main = MainManager::Inst.get()) main->ExitLevel();
}

void DialogSettings::WithdrawConsentButton() {
    OrvexSdk::Sdk::RevokeConsent();
}

void DialogSettings::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ToggleMusic", ToggleMusic);
    group.Field("ToggleSounds", ToggleSounds);
    group.Field("ToggleHaptics", ToggleHaptics);
    group.Field("ButtonHome", ButtonHome);
}

// ---- UIController --------------------------------------------------------------------------------

void UIController::Start() {
    DialogSettings::ApplySavedSwitches();
}

void UIController::OnButtonSettingsPressed() {
    // Inside UIController the plain name DialogSettings means the field, so the type needs its
    // namespace here.
    Belmaro::DialogSettings* settings = DialogSettings.get();
    if (!settings || IsOpen(settings)) return;
    if (ButtonSettings) ButtonSettings->SetActive(false);
    // The close callback holds its own copy of the reference instead of the controller, and tests
    // it because the button may be gone by the time the panel closes.
    Engine::Ref<Engine::GameObject> button = ButtonSettings;
    settings->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, [button](int) {
        if (button) button->SetActive(true);
    });
}

void UIController::OnButtonInSettingsPressed() {
    CloseIfOpen(DialogSettings.get(), 0);
}

namespace {

// Null when there is no manager or no human player; the bindings below then do nothing.
Player* Human() {
    MainManager* main = MainManager::Inst.get();
    return main ? main->PlayerHuman.get() : nullptr;
}

Player* Enemy() {
    MainManager* main = MainManager::Inst.get();
    return main ? main->PlayerAI.get() : nullptr;
}

} // namespace

void UIController::KillPlayer1() {
    if (Player* p = Human()) p->Kill();
}
void UIController::KillPlayer2() {
    if (Player* p = Enemy()) p->Kill();
}
void UIController::HealPlayer1(int amount) {
    if (Player* p = Human()) p->Heal(amount);
}
void UIController::HealPlayer2(int amount) {
    if (Player* p = Enemy()) p->Heal(amount);
}
void UIController::DamagePlayer1(int amount) {
    if (Player* p = Human()) p->Damage(amount);
}
void UIController::DamagePlayer2(int amount) {
    if (Player* p = Enemy()) p->Damage(amount);
}

void UIController::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("DialogSettings", DialogSettings);
    group.Field("ButtonSettings", ButtonSettings);
    group.Field("ButtonInSettings", ButtonInSettings);
}

} // namespace Belmaro
