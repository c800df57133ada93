// The start screen on its own ("--scene start"): the real main scene with the intro dialog, the
// upgrade cards, the level map, the navigation bar, settings and rate-us, the level in hand laid
// out behind it. Play closes the screen, which comes back a moment later. For screenshots, SB_START_COINS, SB_START_LEVEL and SB_START_OFFLINE (coins
// waiting to be claimed) set the state after the saves are read; SB_START_OPEN=settings or
// rateus opens that dialog over the start screen.
#include "board/BoardAutoplay.h"
#include "board/CellField.h"
#include "board/FieldCamera.h"
#include "board/ItemTemplate.h"
#include "board/WidgetCombo.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "fight/CameraStates.h"
#include "fight/HealthBarController.h"
#include "fight/PlayerAI.h"
#include "flow/Transition.h"
#include "framework/DelayedAction.h"
#include "framework/Log.h"
#include "game/Game.h"
#include "main/MainScene.h"
#include "scenery/Environment.h"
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

// The main scene's manager for the start screen alone: the level is laid out behind it (arena,
// board, both fighters) and the screen opens; play closes it and it comes back a moment later.
class StartSceneManager : public MainManager {
public:
    static constexpr float ReopenDelay = 1.0f;

    void FirstAwake() override {
        Game::SetCoins(EnvNumber("SB_START_COINS", Game::Coins));
        Game::CurrentLevel = EnvNumber("SB_START_LEVEL", Game::CurrentLevel);
        if (const int offline = EnvNumber("SB_START_OFFLINE", 0); offline > 0) {
            Game::SetTimeoutCoins(offline);
            Game::TimeoutCoinsReady = true;
        }
        MainManager::FirstAwake();
    }

    void FirstStart() override {
        if (ScreenTransition) ScreenTransition->Hide(nullptr);
        SetUpLevel();
        ShowStartScreen();
    }

    void FirstUpdate() override {
        MainManager::FirstUpdate();
        // The sparkling outfits' shine sweeps across them.
        Engine::Shader::SetGlobalFloat("ShineTime", Engine::Mathf::Repeat(Engine::Time::time * 0.6f, 1.6f) - 0.3f);
    }

private:
    void SetUpLevel() {
        Game::CurrentEnemy = 0;
        const Level* level = CurrentLevelData();
        if (!level) return;
        if (WidgetCombo) WidgetCombo->Build(*level);
        SetEnvironment(level->EnvironmentId, level->EnvironmentType);
        if (CellField* field = Field.get()) {
            const auto& looks = Profile().Environments;
            const int env = Environment ? Environment->activeEnvironment : -1;
            const EnvironmentData* look =
                env >= 0 && env < static_cast<int>(looks.size()) ? &looks[static_cast<size_t>(env)] : nullptr;
            field->GenerateFromData(level->CellFieldData, ItemTemplate::DatabaseCards(), true, look);
            if (FieldCamera) FieldCamera->Frame(static_cast<float>(field->Width));
        }
        EnableInteraction(false);
        CreateAndSetupHumanCharacter();
        CreateAndSetupAICharacter();
        if (PlayerAI) PlayerAI->Setup(Game::CurrentLevel);
        if (HealthBarController) HealthBarController->HideHealthBars(false);
        if (MainCameraXForm) MainCameraXForm->Set(2, true, false);
    }

    void ShowStartScreen() {
        Keel::UI::Dialog* intro = DialogIntro.get();
        if (!intro) return;
        if (Belmaro::CoinWidget* counter = CoinWidget.get()) counter->Bounce(); // counts up to the coins held
        if (Keel::UI::Dialog* navigation = DialogNavigation.get()) {
            navigation->gameObject()->SetActive(true);
            navigation->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        }
        Engine::Ref<StartSceneManager> self(this);
        intro->gameObject()->SetActive(true);
        intro->Open(
            Keel::UI::Dialog::DefaultShowTransitionClipName,
            [self] {
                if (self) self->OpenRequested();
            },
            [self](int result) {
                SystemLog::Log::Message("Start screen closed with " + std::to_string(result));
                com::DelayedAction(ReopenDelay, [self] {
                    if (self) self->ShowStartScreen();
                });
            });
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
