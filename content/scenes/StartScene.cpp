// The start screen on its own ("--scene start"): the real main scene with the intro dialog, the
// upgrade cards, the level map, the navigation bar, settings and rate-us. Play runs the level's
// fights as "--scene fight" does; the level's end or the settings' home button comes back to the
// start screen. For screenshots, SB_START_COINS, SB_START_LEVEL and SB_START_OFFLINE (coins
// waiting to be claimed) set the state after the saves are read; SB_START_OPEN=settings or
// rateus opens that dialog over the start screen.
#include "board/BoardAutoplay.h"
#include "engine/Scene.h"
#include "fight/CameraStates.h"
#include "fight/HealthBarController.h"
#include "fight/PlayerHuman.h"
#include "flow/Transition.h"
#include "framework/DelayedAction.h"
#include "framework/Log.h"
#include "game/Game.h"
#include "main/FightSceneManager.h"
#include "main/MainScene.h"
#include "screens/CoinWidget.h"
#include "screens/DialogRateUs.h"
#include "screens/DialogUtil.h"
#include "screens/LevelWidget.h"
#include "ui/StartScreen.h"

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

class StartSceneManager : public MainContent::FightSceneManager {
public:
    void FirstAwake() override {
        Game::SetCoins(EnvNumber("SB_START_COINS", Game::Coins));
        Game::CurrentLevel = EnvNumber("SB_START_LEVEL", Game::CurrentLevel);
        if (const int offline = EnvNumber("SB_START_OFFLINE", 0); offline > 0) {
            Game::SetTimeoutCoins(offline);
            Game::TimeoutCoinsReady = true;
        }
        FightSceneManager::FirstAwake();
        if (Belmaro::LevelWidget* stages = LevelWidget.get()) stages->SubscribeToManager(this);
    }

    // The level is set up behind the start screen; play starts its first fight.
    void GameIntroSequence() override {
        SetUpLevel();
        EnableInteraction(false);
        if (HealthBarController) HealthBarController->HideHealthBars(false);
        if (Belmaro::LevelWidget* stages = LevelWidget.get()) stages->ResetAllWidgets();
        SlideLevelBar(false);
        OpenIntroDialog();
    }

    void OpenIntroDialog() override {
        Keel::UI::Dialog* intro = DialogIntro.get();
        if (!intro) {
            StartFight();
            return;
        }
        if (Keel::UI::Dialog* navigation = DialogNavigation.get()) {
            navigation->gameObject()->SetActive(true);
            navigation->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        }
        if (Belmaro::CoinWidget* counter = CoinWidget.get()) counter->Bounce(); // counts up to the coins held
        Engine::Ref<StartSceneManager> self(this);
        intro->gameObject()->SetActive(true);
        intro->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, [self] { if (self) self->OpenRequested(); },
                    [self](int result) {
                        SystemLog::Log::Message("Start screen closed with " + std::to_string(result));
                        if (self && result == 0) self->StartFight();
                    });
    }

    void ExitLevel() override {
        EndGame();
        Engine::Ref<StartSceneManager> self(this);
        auto back = [self] {
            if (!self) return;
            self->GameIntroSequence();
            if (self->ScreenTransition) self->ScreenTransition->Hide(nullptr);
        };
        if (Transition* cover = ScreenTransition.get()) {
            cover->Show(back);
        } else {
            back();
        }
    }

private:
    void StartFight() {
        const Level* level = CurrentLevelData();
        const EnemyStats* enemy = CurrentEnemyStats();
        if (HealthBarController) HealthBarController->ShowHealthBars(enemy && enemy->EnemyType == EnemyType::Boss);
        Refresh(LevelWidgetsGroup.get());
        SlideLevelBar(true);
        if (level) OnFirstEnemy.Invoke(static_cast<int>(level->Enemies.size()), level->LevelType == LevelType::Boss);
        if (MainCameraXForm) MainCameraXForm->Set(0, false, false);
        BeginGame();
    }

    static void Refresh(Keel::UI::Widget* widget) {
        if (widget) widget->Refresh(true, true);
    }

    void SlideLevelBar(bool shown) {
        if (Engine::RectTransform* bar = LevelWidgetsGroupTransform.get())
            bar->SetAnchoredPosition(shown ? UIContent::LevelBarShown : UIContent::LevelBarHidden);
    }

    // A dialog named by SB_START_OPEN, once, over the start screen.
    void OpenRequested() {
        const char* name = std::getenv("SB_START_OPEN");
        if (!name || opened_) return;
        opened_ = true;
        const std::string which = name;
        if (which == "settings" && DialogSettings) {
            DialogSettings->gameObject()->SetActive(true);
            DialogSettings->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        } else if (which == "rateus") {
            if (auto* rate = dynamic_cast<Belmaro::DialogRateUs*>(DialogRateUs.get())) rate->OpenRateUsDialog();
        }
    }

    bool opened_ = false;
};

void Build(Engine::Scene&) {
    MainContent::BuildMainScene([](Engine::GameObject* root) { return root->AddComponent<StartSceneManager>(); },
                                Belmaro::BoardAutoplay::Requested());
}

Engine::SceneRegistrar reg("start", Build);

} // namespace
