/*
 * Gives scene tests a base fixture that clears the state shared between tests, opens a scene and
 * builds an arena from bare objects. SetUp and TearDown reset the same globals, so a fixture that
 * overrides either must call the base version too. A test first runs MakeArena, which fills arena,
 * camObject and enemyRoot; AddCloudLayer and Env read arena and need it set. Tests then move time
 * forward with Seconds and read chunk positions through LocalX.
 */
#pragma once
// A headless arena for scene tests: an Environment with plain chunk objects (no art), optional
// start and end pieces and cloud layers, a camera object, a fixed seed and frame stepping.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/MainManager.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/Clouds.h"
#include "scenery/Environment.h"
#include "scenery/PropsAnimation.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ArenaTesting {

using namespace Belmaro;
using Engine::GameObject;
using Engine::Vector3;

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame(99);
        MainManager::Inst.Reset();
        Environment::Global.Reset();
        // Starts after the resets, so a test that counts warnings or errors doesn't see what those
        // log.
        capture = std::make_unique<Engine::LogCapture>();
        Engine::Scenes::CreateScene("ArenaTest");
    }
    void TearDown() override {
        // Tweens go first, while the objects they move still exist; World::Reset comes after them.
        Tweening::Tweens::Clear();
        MainManager::Inst.Reset();
        Environment::Global.Reset();
        Engine::World::Reset();
        Engine::Time::Reset();
        capture.reset();
    }

    // One environment with `chunks` chunks (each with a props holder), a start and an end pair.
    EnvironmentItems MakeEnvironment(Engine::Transform* parent, const std::string& name, int chunks) {
        EnvironmentItems env;
        env.EnvironmentName = name;
        GameObject* root = GameObject::Create(name, parent);
        env.environment.Reset(root);
        for (int i = 0; i < chunks; ++i) {
            GameObject* chunk = GameObject::Create(name + " chunk " + std::to_string(i), root->transform());
            GameObject* props = GameObject::Create("Props", chunk->transform());
            auto* animation = props->AddComponent<PropsAnimation>();
            env.groundsItems.push_back({chunk, animation});
        }
        // Copied once the list is full, so both lists name the same chunks in the same order.
        env.originalGroundItems = env.groundsItems;
        auto piece = [&](const char* label) {
            GameObject* go = GameObject::Create(name + " " + label, root->transform());
            return Engine::Ref<GameObject>(go);
        };
        // Index 0 is the plain piece and index 1 the special one; EnvironmentBuilderTest relies on
        // the same order in built arenas.
        env.StartChunks = {piece("start plain"), piece("start piece")};
        env.EndChunks = {piece("end plain"), piece("end piece")};
        return env;
    }

    // An arena of `count` environments of four chunks, environment 0 set (endless).
    Environment* MakeArena(int count = 3, int chunks = 4) {
        // Built inactive, as a scene is, so the arena wakes with its references set.
        GameObject* go = GameObject::Create("Environment");
        go->SetActive(false);
        arena = go->AddComponent<Environment>();
        camObject = GameObject::Create("Camera");
        camObject->transform()->SetLocalPosition({0, 2.5f, -12});
        arena->cam.Reset(camObject->transform());
        enemyRoot = GameObject::Create("EnemyRoot", go->transform());
        enemyRoot->transform()->SetLocalPosition({1.6f, 0, 0});
        arena->EnemyRoot.Reset(enemyRoot->transform());
        for (int i = 0; i < count; ++i)
            arena->environments.push_back(
                MakeEnvironment(go->transform(), "Env" + std::to_string(i), chunks));
        arena->PanningDuration = 0.5f;
        go->SetActive(true);
        return arena;
    }

    // Needs arena to be set, since the layer is registered with it; the layer's object stands at
    // the top of the scene, not under the arena.
    Clouds* AddCloudLayer(bool blockable) {
        GameObject* go = GameObject::Create(blockable ? "Blockable clouds" : "Clouds");
        auto* layer = go->AddComponent<Clouds>();
        layer->AreBlockable = blockable;
        arena->EnvironmentClouds.emplace_back(layer);
        return layer;
    }

    static float LocalX(const GroundItems& chunk) { return chunk.ground->transform()->localPosition().x; }
    // Returns a reference, so a test can change the environment in place; i must lie between 0 and
    // the count less one.
    EnvironmentItems& Env(int i) { return arena->environments[static_cast<size_t>(i)]; }

    void Seconds(float s) { Engine::Loop::StepSeconds(s); }

    std::unique_ptr<Engine::LogCapture> capture;
    // Plain pointers that own nothing: null until set, and no longer usable once TearDown has
    // reset the world.
    Environment* arena = nullptr;
    GameObject* camObject = nullptr;
    GameObject* enemyRoot = nullptr;
};

} // namespace ArenaTesting
