// The game's entry point: the command line, the platform services, then a window or a headless run.
#include "board/BoardAutoplay.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Debug.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/OrvexApp.h"
#include "sdk/AdPanel.h"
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
    bool listScenes = false, autoplay = false, dev = false;
    int width = 540, height = 960;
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
    cli.add_flag("--autoplay", autoplay, "A simple bot plays: the longest chain it finds each move");
    cli.add_flag("--dev", dev, "Development build: frame-rate readout and developer tools (F1 opens the debug panel)");
    cli.add_option("--window", width, "Window width in pixels (the height follows the portrait shape)")
        ->check(CLI::Range(180, 4000));
    CLI11_PARSE(cli, argc, argv);

    if (listScenes) {
        for (auto& n : Engine::Scenes::Names()) std::cout << n << "\n";
        return 0;
    }
    height = width * 16 / 9;
    Engine::Application::SetHeadless(options.headless);
    Engine::Application::SetDevelopmentBuild(dev);
    Belmaro::BoardAutoplay::Enabled = autoplay;
    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(std::filesystem::path(dataDir));
#ifdef SB_SOURCE_DIR
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
#endif

    if (!remoteConfig.empty()) OrvexSdk::RemoteConfig::SetPath(remoteConfig);
    if (auto mode = OrvexSdk::ParseAdMode(ads)) OrvexSdk::Ads::SetMode(*mode);
    // The publisher SDK and the remote configuration come before the first scene.
    Belmaro::OrvexApp::Init();

    Engine::GraphicsOptions graphics;
    graphics.width = width;
    graphics.height = height;
    if (options.headless) {
        graphics.backend = options.screenshot.empty() ? Engine::GraphicsBackend::Null : Engine::GraphicsBackend::Offscreen;
        graphics.screenshotPath = options.screenshot;
    } else {
        graphics.backend = Engine::GraphicsBackend::Window;
    }
    if (!Engine::Graphics::Init(graphics)) {
        std::cerr << "No display to open a window on. Run with --headless (and --frames N) instead.\n";
        return 1;
    }
    // Rewarded and interstitial ads cover the screen while they play.
    OrvexSdk::AdPanel::Ensure();
    if (options.headless) {
        Engine::AudioDevice::OpenNull();
    } else {
        Engine::AudioDevice::OpenSdl();
    }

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
    int code = Engine::Loop::Run(options);
    Engine::Graphics::Shutdown();
    Engine::AudioDevice::Close();
    return code;
}
