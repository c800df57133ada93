// The game's entry point: the command line, the platform services, then a window or a headless run.
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/OrvexApp.h"
#include "sdk/Ads.h"
#include "sdk/RemoteConfig.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

namespace {

// The game's first scene, or the most complete one that exists.
std::string DefaultScene() {
    for (const char* name : {"Intro", "Main", "fight", "board", "showcase"})
        if (Engine::Scenes::Exists(name)) return name;
    return {};
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Snack Brawl: drag chains of snacks to power a street fight."};
    Engine::LoopOptions options;
    std::string scene, dataDir, remoteConfig, ads = "reward";
    bool listScenes = false;
    cli.add_flag("--headless", options.headless, "Run without a window, in fixed 1/60 s frames");
    cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until quit)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the random generator (a run repeats exactly)")
        ->each([&](const std::string&) { options.seedGiven = true; });
    cli.add_option("--scene", scene, "Start this scene instead of the game's first one");
    cli.add_flag("--list-scenes", listScenes, "List the scenes that --scene takes");
    cli.add_option("--data-dir", dataDir, "Folder of the saves, settings and analytics");
    cli.add_option("--remote-config", remoteConfig, "Remote configuration document (JSON) to use")
        ->check(CLI::ExistingFile);
    cli.add_option("--ads", ads, "Simulated ad provider: reward, decline or unavailable")
        ->check(CLI::IsMember({"reward", "decline", "unavailable"}));
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (headless)");
    CLI11_PARSE(cli, argc, argv);

    if (listScenes) {
        for (auto& n : Engine::Scenes::Names()) std::cout << n << "\n";
        return 0;
    }
    Engine::Application::SetHeadless(options.headless);
    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(std::filesystem::path(dataDir));
#ifdef SB_SOURCE_DIR
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
#endif

    if (!remoteConfig.empty()) OrvexSdk::RemoteConfig::SetPath(remoteConfig);
    if (auto mode = OrvexSdk::ParseAdMode(ads)) OrvexSdk::Ads::SetMode(*mode);
    // The publisher SDK and the remote configuration come before the first scene.
    Belmaro::OrvexApp::Init();

    if (scene.empty()) scene = DefaultScene();
    if (!scene.empty()) {
        if (!Engine::Scenes::Exists(scene)) {
            std::cerr << "Unknown scene '" << scene << "'. Scenes:";
            for (auto& n : Engine::Scenes::Names()) std::cerr << " " << n;
            std::cerr << "\n";
            return 2;
        }
        Engine::Scenes::LoadScene(scene);
    }
    return Engine::Loop::Run(options);
}
