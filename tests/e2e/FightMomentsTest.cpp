// The fight scene played by the board's bot, watched for its big moments: a long chain being
// drawn, a combo hit with its damage number and shout, and a finisher in slow motion with the
// camera close on the fighters. Each must come within a few minutes of play. With
// SB_SCREENSHOT_DIR set, each moment is also drawn by the offscreen renderer and written there
// (fight_chain.png, fight_combo_hit.png, fight_finisher.png).
#include "board/BoardAutoplay.h"
#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/frame/Graphics.h"
#include "engine/render/Camera.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/ShoutText.h"
#include "flow/MainManager.h"
#include "game/App.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "platform/TempFolder.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace Belmaro;

class FightMomentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame(1);
        Engine::Screen::SetResolution(540, 960);
        Engine::Application::SetPersistentDataPath(saves.path());
        Engine::GraphicsOptions graphics;
        graphics.backend = Engine::GraphicsBackend::Null;
        Engine::Graphics::Init(graphics);
        BoardAutoplay::Enabled = true;
        if (const char* dir = std::getenv("SB_SCREENSHOT_DIR")) shots = dir;
    }
    void TearDown() override {
        BoardAutoplay::Enabled = false;
        Engine::World::Reset();
        Tweening::Tweens::Clear();
        Engine::Graphics::Shutdown();
        Engine::Time::Reset();
        Engine::Time::timeScale = 1.0f;
        Game::ResetForTests();
        App::ResetForTests();
        Engine::Application::SetPersistentDataPath({});
        Engine::Screen::Reset();
    }

    // Draws the frame as it is now into `name` under the screenshot folder, if one was given.
    void Shoot(const std::string& name) {
        if (shots.empty()) return;
        std::filesystem::create_directories(shots);
        Engine::Graphics::Render();
        EXPECT_TRUE(Engine::Graphics::SaveScreenshot(shots / name)) << name;
    }

    TempFolder saves;
    std::filesystem::path shots;
};

TEST_F(FightMomentsTest, ThePlayedFightReachesItsBigMoments) {
    Engine::LogCapture log;
    Engine::Scenes::LoadScene("fight");
    std::map<std::string, int> seenAt; // moment -> frame
    bool slowMotion = false;           // during the player's combo in hand
    const int limit = 60 * 60 * 4;
    for (int frame = 0; frame < limit && seenAt.size() < 3; ++frame) {
        Engine::Loop::Step(1.0f / 60.0f);
        MainManager* main = MainManager::Inst.get();
        if (!main) continue;
        CellField* field = main->Field.get();
        CollectionChain* chain = field ? field->Chain.get() : nullptr;
        if (!seenAt.count("chain") && field && field->CollectionActive && chain &&
            chain->CurrentChainLength() >= 4) {
            seenAt["chain"] = frame;
            Shoot("fight_chain.png");
        }
        ShoutText* shout = main->FxShoutText.get();
        Engine::RectTransform* numbers = main->UIFxGroupUpperLayer.get();
        if (!seenAt.count("hit") && shout && numbers && numbers->childCount() > 0 &&
            shout->transform()->localScale().x > 0.9f) {
            seenAt["hit"] = frame;
            Shoot("fight_combo_hit.png");
        }
        // A finisher slows the game down, and the camera closes in on the blow.
        Character* player = Character::PlayerCharacter.get();
        if (!player || !player->ComboRunning()) {
            slowMotion = false;
        } else if (Engine::Time::timeScale < 0.5f) {
            slowMotion = true;
        }
        Engine::Camera* camera = main->MainCamera.get();
        const CameraStates* rig = main->MainCameraXForm.get();
        if (!seenAt.count("finisher") && slowMotion && camera && rig &&
            camera->fieldOfView < rig->PresetCameraStates.front().CameraFovState - 3.5f) {
            seenAt["finisher"] = frame;
            Shoot("fight_finisher.png");
        }
    }
    EXPECT_TRUE(seenAt.count("chain")) << "no chain of four or more was drawn";
    EXPECT_TRUE(seenAt.count("hit")) << "no hit was shouted with its damage number";
    EXPECT_TRUE(seenAt.count("finisher")) << "no finisher was played";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
