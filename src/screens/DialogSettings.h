#pragma once
// The settings panel: music, sound and vibration switches (kept across runs), the home button
// that leaves a level for the start screen, and the withdrawal of consent to data processing.
// UIController is the settings button that opens it.
#include "engine/core/GameObject.h"
#include "framework/Managed.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Toggle.h"

namespace Belmaro {

class DialogSettings : public Keel::UI::Dialog {
public:
    // Each switch requests a save: the save file carries their states (GameSaveData).
    Engine::Ref<Keel::UI::Toggle> ToggleMusic, ToggleSounds, ToggleHaptics;
    Engine::Ref<Engine::GameObject> ButtonHome;

    void MusicToggled(bool on);
    void SoundsToggled(bool on);
    void HapticsToggled(bool on);
    // Closes the panel and leaves the level for the start screen.
    void HomeButton();
    void WithdrawConsentButton();
    // The home button shows only while no screen of its own is up (start screen, results, ...).
    void SetHomeButton();
    static bool HomeButtonAllowed();

    void DeclareFields(Keel::ConstructionGroup& group) override;
    void LateUpdate() override { SetHomeButton(); }

protected:
    void OnOpen() override;
};

class UIController : public Keel::Managed {
public:
    Engine::Ref<Belmaro::DialogSettings> DialogSettings;
    Engine::Ref<Engine::GameObject> ButtonSettings;   // opens the panel
    Engine::Ref<Engine::GameObject> ButtonInSettings; // closes it

    void OnButtonSettingsPressed();
    void OnButtonInSettingsPressed();

    // Development bindings: player 1 is the human, player 2 the enemy.
    void KillPlayer1();
    void KillPlayer2();
    void HealPlayer1(int amount);
    void HealPlayer2(int amount);
    void DamagePlayer1(int amount);
    void DamagePlayer2(int amount);

    void Start() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
