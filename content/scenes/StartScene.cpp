// The main scene with a chosen state, for looking at the screens ("--scene start"): the game's
// own level flow, after SB_START_COINS, SB_START_LEVEL and SB_START_OFFLINE (coins waiting to be
// claimed) set the state once the saves are read; SB_START_OPEN=settings, rateus, won, lost or
// offline opens that dialog over the start screen once it is up.
#include "board/BoardAutoplay.h"
#include "engine/Scene.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "main/MainScene.h"
#include "screens/CoinWidget.h"
#include "screens/DialogRateUs.h"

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
            if (auto* rate = dynamic_cast<Belmaro::DialogRateUs*>(DialogRateUs.get())) rate->OpenRateUsDialog();
        if (dialog) dialog->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
    }

private:
    bool opened_ = false;
};

void Build(Engine::Scene&) {
    MainContent::MainSceneOptions options;
    options.autoplay = BoardAutoplay::Requested();
    MainContent::BuildMainScene([](Engine::GameObject* root) { return root->AddComponent<StartSceneManager>(); },
                                options);
}

Engine::SceneRegistrar reg("start", Build);

} // namespace
