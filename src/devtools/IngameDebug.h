#pragma once
// The makers' panel: buttons (and keys bound at run time) that hand out coins, keys and upgrades,
// win or lose a fight at once, switch environments and the adaptive difficulty, and flip god
// mode, one-hit kills, forced finishers and eyes.
#include "board/SoundCue.h"
#include "devtools/BindableDebug.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class IngameDebug : public Engine::Component {
public:
    static constexpr int ActionCount = 29;
    // The actions' names, by action number (their buttons' captions).
    static const std::array<std::string_view, ActionCount>& ActionNames();
    static SoundCue debugBeep; // silent until the sound bank assigns it

    // The combat's switches (Character reads them): player hits kill at once, the enemy's hits do
    // no damage, every player combo ends in a finisher.
    static bool& InstaKill();
    static bool& Godmode();
    static bool& Finisher();

    // Scene references.
    Engine::Ref<Engine::GameObject> DebugHolder;
    Engine::Ref<Engine::Text> GodModeText, InstaKillText, TimePassedText, FinisherText,
        AdaptiveDifficultyTextIncrease, AdaptiveDifficultyTextDecrease, EyeToggleText;
    Engine::Ref<Engine::GameObject> BindOverlay;
    Engine::Ref<Engine::Text> BindOverlayText;
    std::vector<Engine::Ref<Engine::Text>> BindableButtonText; // by action number
    std::shared_ptr<BindableDebug> BindableDebugAsset;

    int BindableID = -1;

    // Runs action `ID` as a bound key does, after the beep; unknown numbers do nothing.
    void UseAction(int ID);

    void AddVaultKey();
    void GiveEnemyKey();
    void Win();
    void Lose();
    void MaximiseOutfit();
    void IncreaseStar();
    void RateUs();
    void AddCoins();
    void RemoveCoins();
    void AddHealthUpgrade();
    void AddDamageUpgrade();
    void AddCoinUpgrade();
    void NextEnvironment();
    void PreviousEnvironment();
    void BeOffline();
    void NextLevel();
    void InstantKill();
    void HealPlayer();
    void ShuffleField();
    void DecreaseAdaptiveDifficulty();
    void IncreaseAdaptiveDifficulty();
    void GodMode();
    void FullReset();
    void UnlockStreetKid();
    void UnlockCosplayer();
    void UnlockMartialArtist();
    void ReadyFinisher();
    void EnterVault();
    void ToggleEyes();

    // Key binding.
    void StartBinding(int ID);
    void ListenForKey(Engine::KeyCode thisKeyCode);
    void BindActionToKey(int actionID, Engine::KeyCode thisKeyCode);
    void RefreshBindableButtons();
    std::string FindKeyString(int ID) const;

    // Shows or hides the panel; shown, its texts are brought up to date.
    void SetShown(bool shown);
    bool Shown() const;
    void RefreshTexts();

    // The scene to load for "reload the main scene".
    std::string MainSceneName = "Main";

    void Start() override;
    void Update() override;

private:
    void HidePanel();
    void RefreshIntroDialog();
    void UnlockFighterAndOutfits(int fighterId);
    void SetToggleText(Engine::Text* text, const std::string& value);
    void ReloadMainScene();
};

} // namespace Belmaro
