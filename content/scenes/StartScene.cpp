// The main scene with a chosen state, for looking at the screens ("--scene start"): the game's
// own level flow, after SB_START_COINS, SB_START_LEVEL and SB_START_OFFLINE (coins waiting to be
// claimed) set the state once the saves are read; SB_START_OPEN=settings, rateus, won, lost,
// offline, fighters (the roster, SB_START_PAGES pages on), claim (the outfit on offer),
// vaultkey (the key dialog after the last key) or unlocked (fighter SB_START_FIGHTER just
// unlocked) opens that dialog over the start screen once
// it is up. SB_START_OUTFITS=n unlocks the first n outfits of the first fighter, not yet seen.
#include "board/BoardAutoplay.h"
#include "engine/core/Scene.h"
#include "flow/MainManager.h"
#include "framework/DelayedAction.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "main/MainScene.h"
#include "scenes/ContentScenes.h"
#include "screens/CoinWidget.h"
#include "screens/DialogFighterUnlocked.h"
#include "screens/DialogFighters.h"
#include "screens/DialogNavigation.h"
#include "screens/DialogRateUs.h"
#include "vault/DialogVaultKey.h"

#include <cstdlib>
#include <string>

namespace {

using namespace Belmaro;

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value >= 0 && value <= 1000000000 ? static_cast<int>(value) : fallback;
}

class StartSceneManager : public MainManager {
public:
    void FirstAwake() override {
        Game::SetCoins(EnvNumber("SB_START_COINS", Game::Coins));
        Game::CurrentLevel = EnvNumber("SB_START_LEVEL", Game::CurrentLevel);
        if (const int offline = EnvNumber("SB_START_OFFLINE", 0); offline > 0) {
            Game::SetTimeoutCoins(offline);
            Game::TimeoutCoinsReady = true;
        }
        if (!Game::Fighters.empty())
            for (int i = 1; i <= EnvNumber("SB_START_OUTFITS", 0) &&
                            i < static_cast<int>(Game::Fighters[0].Skins.size());
                 ++i) {
                Game::Fighters[0].Skins[static_cast<size_t>(i)].Unlocked = true;
                Game::Fighters[0].Skins[static_cast<size_t>(i)].Viewed = false;
            }
        MainManager::FirstAwake();
        // The counter counts up to the coins set here.
        if (Belmaro::CoinWidget* counter = CoinWidget.get()) counter->Bounce();
    }

    void OpenIntroDialog() override {
        MainManager::OpenIntroDialog();
        if (opened_) return;
        opened_ = true;
        const char* name = std::getenv("SB_START_OPEN");
        const std::string which = name ? name : "";
        Keel::UI::Dialog* dialog = nullptr;
        if (which == "settings") dialog = DialogSettings.get();
        if (which == "won") dialog = DialogGameWon.get();
        if (which == "lost") dialog = DialogGameLost.get();
        if (which == "offline") dialog = DialogOfflineCoins.get();
        if (which == "rateus")
            if (auto* rate = dynamic_cast<Belmaro::DialogRateUs*>(DialogRateUs.get()))
                rate->OpenRateUsDialog();
        if (which == "claim") dialog = DialogClaimOutfit.get();
        if (which == "vaultkey")
            if (auto* keys = dynamic_cast<Belmaro::DialogVaultKey*>(DialogVaultKey.get())) {
                // The last key of the set has just come.
                Game::CollectedVaultKeys = Balance::Config.GrantedVaultKeys;
                keys->gameObject()->SetActive(true);
                keys->Open();
            }
        if (which == "unlocked") {
            const int id = EnvNumber("SB_START_FIGHTER", 1);
            auto* unlocked = dynamic_cast<Belmaro::DialogFighterUnlocked*>(DialogFighterUnlocked.get());
            if (unlocked && id < static_cast<int>(Game::Fighters.size())) {
                Game::UnlockFighter(Game::Fighters[static_cast<size_t>(id)]);
                unlocked->SetFighter(Game::Fighters[static_cast<size_t>(id)]);
                dialog = unlocked;
            }
        }
        if (which == "fighters") {
            // As the navigation bar's button does, once the start screen has landed.
            Engine::Ref<StartSceneManager> self(this);
            com::DelayedAction(0.6f, [self] {
                if (!self) return;
                auto* navigation = dynamic_cast<Belmaro::DialogNavigation*>(self->DialogNavigation.get());
                if (!navigation) return;
                navigation->FightersButtonPressed(2);
                auto* roster = dynamic_cast<Belmaro::DialogFighters*>(self->DialogFighters.get());
                for (int i = 0; roster && i < EnvNumber("SB_START_PAGES", 0); ++i)
                    com::DelayedAction(0.5f + 0.4f * static_cast<float>(i),
                                       [roster = Engine::Ref<Belmaro::DialogFighters>(roster)] {
                                           if (roster) roster->NextPagePressed();
                                       });
            });
        }
        if (dialog) {
            dialog->gameObject()->SetActive(true);
            dialog->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        }
    }

private:
    bool opened_ = false;
};

void Build(Engine::Scene&) {
    MainContent::MainSceneOptions options;
    options.autoplay = BoardAutoplay::Requested();
    MainContent::BuildMainScene(
        [](Engine::GameObject* root) { return root->AddComponent<StartSceneManager>(); }, options);
}

} // namespace

namespace ContentScenes {

void RegisterStart() {
    Engine::Scenes::Register("start", Build);
}

} // namespace ContentScenes
