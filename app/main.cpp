// The game's entry point: the command line, the platform services, then a window or a headless run.
#include "Content.h"
#include "InputScript.h"
#include "ReplaySession.h"
#include "Simulator.h"
#include "board/BoardAutoplay.h"
#include "engine/audio/Audio.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/WorkerThreads.h"
#include "engine/frame/Graphics.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SvgCache.h"
#include "game/OrvexApp.h"
#include "game/ProductIdentity.h"
#include "sdk/AdPanel.h"
#include "sdk/Ads.h"
#include "sdk/RemoteConfig.h"
#include "sim/BalanceObserver.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iostream>
#include <unistd.h>

namespace {

// The game's first scene, or the most complete one that exists.
std::string DefaultScene() {
    // The order of the names is the preference: with both "Main" and "fight" present, "Main" wins.
    for (const char* name : {"Intro", "Main", "fight", "board", "showcase"})
        if (Engine::Scenes::Exists(name)) return name;
    // An empty result makes main skip LoadScene and enter the loop without loading a scene.
    return {};
}

// Whole decimal numbers from 0 to max, nothing else: CLI11 alone takes "-1" for a huge unsigned value
// and clamps numbers beyond 64 bits.
CLI::Validator WholeNumber(std::uint64_t max, const std::string& what) {
    return CLI::Validator(
        [max, what](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || text.front() == '+' || text.front() == '-' || ec != std::errc() ||
                ptr != end || value > max)
                return "expected " + what + " from 0 to " + std::to_string(max) + ", not '" +
                       Engine::Debug::Printable(text, 40) + "'";
            return {};
        },
        "UINT");
}

// A folder the saves can live in: named, and a folder if it exists.
std::string CheckDataDir(std::string& text) {
    if (text.empty()) return "the folder name is empty";
    if (Engine::RegularFile::Kind(text) != Engine::RegularFile::Status::Missing &&
        !std::filesystem::is_directory(text))
        return "'" + Engine::Debug::Printable(text, 200) + "' is not a folder";
    return {};
}

// A new file or a regular one to replace, in a folder that exists.
std::string CheckScreenshot(std::string& text) {
    if (text.empty()) return "the file name is empty";
    const std::filesystem::path path(text);
    if (Engine::RegularFile::Kind(path) == Engine::RegularFile::Status::NotRegular)
        return "'" + Engine::Debug::Printable(text, 200) + "' is not a regular file (a " +
               Engine::RegularFile::KindName(path) + ")";
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (!std::filesystem::is_directory(folder))
        return "the folder '" + Engine::Debug::Printable(folder.string(), 200) + "' does not exist";
    return {};
}

// A remote-configuration document: a file holding one JSON object.
std::string CheckConfigDocument(std::string& text) {
    std::string body, error;
    if (Engine::RegularFile::Read(text, body, error, 16u << 20) != Engine::RegularFile::Status::Ok)
        return error;
    std::string problem;
    const auto json = Engine::Resources::ParseJson(body, problem);
    if (!json || !json->is_object())
        return "'" + Engine::Debug::Printable(text, 200) + "' is not a JSON object" +
               (problem.empty() ? "" : " (" + problem + ")");
    return {};
}

// The simulated run's progress, told to the simulator on the descriptor it named.
void TellSimulator(int levelsWon, const std::string& end) {
    static const int fd = [] {
        const char* v = std::getenv("SB_SIM_PROGRESS_FD");
        return v ? std::atoi(v) : -1;
    }();
    if (fd < 0) return;
    const std::string line = end.empty() ? "won " + std::to_string(levelsWon) + "\n"
                                         : "end " + end + " " + std::to_string(levelsWon) + "\n";
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large blocks made and freed as sizes change: give each its own mapping so a
    // freed one goes back to the system at once (the default threshold climbs after the first
    // frees and leaves them in a fragmented heap), and keep the worker threads to few arenas.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    // Before anything asks for the data folder or opens the window.
    Engine::Application::SetIdentity(Belmaro::ProductIdentity());
    // The scenes and templates by name, before --list-scenes or a scene is looked up.
    Content::RegisterAll();
    CLI::App cli{std::string(Belmaro::ProductName) + ": drag chains of snacks to power a street fight."};
    Engine::LoopOptions options;
    std::string scene, dataDir, remoteConfig, audioOut, ads = "reward";
    bool listScenes = false, autoplay = false, dev = false;
    int width = 540, height = 960;
    cli.add_flag("--headless", options.headless, "Run without a window, in fixed 1/60 s frames");
    // One line per mistake, naming the option.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "snackbrawl: " + std::string(e.what()) + " (see --help)\n";
    });
    cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until quit)")
        ->check(WholeNumber(static_cast<std::uint64_t>(INT_MAX), "a whole number of frames"));
    cli.add_option("--seed", options.seed, "Seed of the random generator (a run repeats exactly)")
        ->check(WholeNumber(UINT64_MAX, "a whole number"))
        ->each([&](const std::string&) { options.seedGiven = true; });
    cli.add_option("--scene", scene, "Start this scene instead of the game's first one");
    cli.add_flag("--list-scenes", listScenes, "List the scenes that --scene takes");
    cli.add_option("--data-dir", dataDir, "Folder of the saves, settings and analytics")
        ->check(CLI::Validator(CheckDataDir, "FOLDER"));
    cli.add_option("--remote-config", remoteConfig, "Remote configuration document (JSON) to use")
        ->check(CLI::ExistingFile);
    cli.add_option("--ads", ads, "Simulated ad provider: reward, decline or unavailable")
        ->check(CLI::IsMember({"reward", "decline", "unavailable"}));
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame when the run ends")
        ->check(CLI::Validator(CheckScreenshot, "FILE"));
    cli.add_option("--audio-out", audioOut, "Write the mixed sound of the run to this WAVE file (headless)");
    cli.add_flag("--autoplay", autoplay, "A simple bot plays: the longest chain it finds each move");
    cli.add_flag("--dev", dev,
                 "Development build: frame-rate readout and developer tools (F1 opens the debug panel)");
    cli.add_flag("--fixed-step", options.fixedStep,
                 "In a window too, step a fixed 1/60 s per frame (with --seed a run repeats exactly)");
    auto* windowOption =
        cli.add_option("--window", width,
                       "Window width in pixels (the height follows the portrait shape); headless, the "
                       "screen's size (1080 x 1920 unless given)")
            ->check(CLI::Range(180, 4000));
    std::string recordPath, replayPath, inputPath;
    cli.add_option("--input", inputPath, "Headless: feed scripted pointer, key and focus events from FILE")
        ->check(CLI::ExistingFile);
    cli.add_option(
        "--record", recordPath,
        "Write a replay of this run to FILE (windowed runs also keep last.replay in the data folder)");
    cli.add_option("--replay", replayPath,
                   "Play a recorded run again, headless or in a window, from its own saves")
        ->excludes("--record")
        ->excludes("--scene")
        ->excludes("--seed")
        ->excludes("--autoplay")
        ->excludes("--remote-config")
        ->excludes("--window")
        ->excludes("--input");
    // The balance simulator: many headless runs of this program, and their report.
    Simulator::Options sim;
    bool simulate = false;
    std::string simulateRun, simLabel = "shipped";
    float simStep = 0;
    auto* simulateFlag =
        cli.add_flag("--simulate", simulate,
                     "Balance simulator: bots play --seeds runs of the first --levels levels "
                     "headless and write a report of plots to --report DIR");
    auto* seedsOption =
        cli.add_option("--seeds", sim.seeds, "Simulator: runs (seeds 1 to N) per configuration")
            ->check(CLI::Range(1, 10000))
            ->needs(simulateFlag);
    auto* levelsOption =
        cli.add_option("--levels", sim.levels, "Simulator: levels each run plays (from the first)")
            ->check(CLI::Range(1, 100000));
    cli.add_option("--report", sim.report, "Simulator: the report folder (CSV tables, plots, index.html)")
        ->needs(simulateFlag);
    cli.add_option("--config", sim.config, "Simulator: the remote-configuration document to play under")
        ->check(CLI::Validator(CheckConfigDocument, "FILE"))
        ->needs(simulateFlag);
    cli.add_option("--compare", sim.compare,
                   "Simulator: a second remote-configuration document, side by side")
        ->check(CLI::Validator(CheckConfigDocument, "FILE"))
        ->needs(simulateFlag);
    auto* botOption =
        cli.add_option("--bot", sim.bot, "Simulator: the bot's strategy: longest, random or greedy-finisher")
            ->check(CLI::IsMember({"longest", "random", "greedy-finisher"}));
    cli.add_option("--jobs", sim.jobs, "Simulator: runs at once (default: the cores this process may use)")
        ->check(CLI::Range(1, 1024))
        ->needs(simulateFlag);
    // One simulated run, started by the simulator.
    auto* simulateRunOption = cli.add_option("--simulate-run", simulateRun)->group("");
    cli.add_option("--sim-label", simLabel)->group("")->needs(simulateRunOption);
    cli.add_option("--sim-step", simStep)->group("")->check(CLI::Range(0.001, 0.25));
    simulateFlag->excludes("--replay")
        ->excludes("--record")
        ->excludes("--input")
        ->excludes("--scene")
        ->excludes(simulateRunOption);
    CLI11_PARSE(cli, argc, argv);
    (void)seedsOption;
    if ((levelsOption->count() || botOption->count()) && !simulate && simulateRun.empty()) {
        std::cerr << "snackbrawl: " << (levelsOption->count() ? "--levels" : "--bot")
                  << " is an option of the simulator (add --simulate)\n";
        return 2;
    }
    if (simulate) {
        if (sim.report.empty()) {
            std::cerr << "snackbrawl: --simulate needs --report DIR (the folder the report goes to)\n";
            return 2;
        }
        sim.ads = ads;
        sim.step = simStep;
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return Simulator::Run(sim, ec ? std::filesystem::path(argv[0]) : self);
    }
    if (!simulateRun.empty()) {
        // Bots play as fast as the machine allows: no window, no pictures, a coarse frame step.
        options.headless = true;
        options.frames = 0;
        options.fixedDelta = simStep > 0 ? simStep : Simulator::DefaultStep;
        autoplay = true;
        Belmaro::BoardAutoplay::Style = *Belmaro::BoardAutoplay::ParseStrategy(sim.bot);
        Belmaro::BoardAutoplay::Seed = options.seed;
    }

    if (!inputPath.empty()) {
        std::string error;
        if (!options.headless) {
            std::cerr << "snackbrawl: --input: scripted input is for headless runs (add --headless)\n";
            return 2;
        }
        if (!InputScript::Load(inputPath, error)) {
            std::cerr << "snackbrawl: --input: " << error << "\n";
            return 2;
        }
        options.beforeHeadlessFrame = InputScript::Feeder();
    }
    if (!audioOut.empty() && !options.headless) {
        std::cerr << "--audio-out needs --headless: a window plays its sound on the audio device.\n";
        return 2;
    }
    if (listScenes) {
        for (auto& n : Engine::Scenes::Names())
            std::cout << n << "\n";
        return 0;
    }
    height = width * 16 / 9;
#ifdef SB_SOURCE_DIR
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
#endif

    // A replay restores the recorded run's settings and saves; any other run may be recorded.
    ReplaySession::RunSettings run;
    run.seed = options.seed;
    run.seedGiven = options.seedGiven;
    run.width = width;
    run.height = height;
    run.window = !options.headless;
    run.autoplay = autoplay;
    run.scene = scene;
    run.ads = ads;
    run.remoteConfig = remoteConfig;
    if (!replayPath.empty()) {
        std::string error;
        std::optional<Engine::ReplayData> replay = ReplaySession::Load(replayPath, error);
        std::filesystem::path folder;
        if (!replay || !ReplaySession::PrepareReplay(*replay, run, dataDir, folder, error)) {
            std::cerr << "snackbrawl: --replay: " << error << "\n";
            return 2;
        }
        dataDir = folder.string();
        // The recorded number of frames: the run ends where the recording ended, and a headless
        // screenshot shows that last frame.
        options.frames = static_cast<int>(replay->deltas.size());
        std::cerr << "Replaying " << replay->deltas.size() << " frames; the run's saves go to " << dataDir
                  << "\n";
    }
    width = run.width;
    height = run.height;
    scene = run.scene;
    autoplay = run.autoplay;
    ads = run.ads;
    options.seed = run.seed;
    options.seedGiven = run.seedGiven;
    // A headless screenshot of the size a window shows (the browser tests compare the two).
    if (options.headless && windowOption->count() > 0) Engine::Screen::SetResolution(width, height);

    Engine::Application::SetHeadless(options.headless);
    Engine::Application::SetDevelopmentBuild(dev);
    Belmaro::BoardAutoplay::Enabled = autoplay;
    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(std::filesystem::path(dataDir));
    const bool keepLastReplay = replayPath.empty() && !options.headless;
    if (replayPath.empty() && (!recordPath.empty() || keepLastReplay)) ReplaySession::StartRecording(run);
    if (options.seedGiven) Engine::Random::InitState(options.seed);

    if (!remoteConfig.empty()) OrvexSdk::RemoteConfig::SetPath(remoteConfig);
    if (auto mode = OrvexSdk::ParseAdMode(ads)) OrvexSdk::Ads::SetMode(*mode);
    // The publisher SDK and the remote configuration come before the first scene.
    Belmaro::OrvexApp::Init();

    Engine::GraphicsOptions graphics;
    graphics.width = width;
    graphics.height = height;
    graphics.screenshotPath = options.screenshot;
    if (options.headless) {
        graphics.backend =
            options.screenshot.empty() ? Engine::GraphicsBackend::Null : Engine::GraphicsBackend::Offscreen;
    } else {
        graphics.backend = Engine::GraphicsBackend::Window;
    }
    if (!Engine::Graphics::Init(graphics)) {
        std::cerr << "No display to open a window on. Run with --headless (and --frames N) instead.\n";
        return 1;
    }
    // A picture reaching a new size class mid-play is rasterised on worker threads and drawn
    // from its nearest class for these frames (window and headless alike, so they match).
    Engine::SvgCache::SetLevelDelay(3);
    // The frame's bands are drawn on up to four cores (the same pixels as on one).
    Engine::SoftwareRasterizer::SetThreads(std::min(4, Engine::WorkerThreads::UsableCores()));
    // Rewarded and interstitial ads cover the screen while they play.
    OrvexSdk::AdPanel::Ensure();
    Engine::WavWriter audioFile;
    if (options.headless) {
        // A simulated run's sound is heard by nobody: the mixer only keeps time, at a low rate.
        Engine::AudioDevice::OpenNull(simulateRun.empty() ? 48000 : 2000);
        if (!audioOut.empty()) {
            std::string error;
            if (!audioFile.Open(audioOut, 2, Engine::AudioSettings::outputSampleRate(), error)) {
                std::cerr << "Cannot write the sound: " << error << "\n";
                return 2;
            }
            Engine::AudioDevice::SetTap([&audioFile](const float* stereo, int frames) {
                audioFile.Append(stereo, static_cast<size_t>(frames));
            });
        }
    } else {
#ifdef __EMSCRIPTEN__
        // Web Audio pulls from the page's main thread: a longer buffer rides over a slow frame.
        Engine::AudioDevice::OpenSdl(48000, 2048);
#else
        Engine::AudioDevice::OpenSdl();
#endif
    }

    if (scene.empty()) scene = DefaultScene();
    if (!scene.empty()) {
        if (!Engine::Scenes::Exists(scene)) {
            std::cerr << "Unknown scene '" << scene << "'. Scenes:";
            for (auto& n : Engine::Scenes::Names())
                std::cerr << " " << n;
            std::cerr << "\n";
            return 2;
        }
        Engine::Scenes::LoadScene(scene);
    }
    const std::filesystem::path lastReplay = Engine::Application::persistentDataPath() / "last.replay";
    if (keepLastReplay) ReplaySession::KeepLastReplay(lastReplay);
    if (!simulateRun.empty()) {
        Simulation::BalanceObserver::Settings observe;
        observe.csvPath = simulateRun;
        observe.config = simLabel;
        observe.seed = options.seed;
        observe.levels = sim.levels;
        observe.frameDelta = options.fixedDelta;
        observe.onProgress = TellSimulator;
        Simulation::BalanceObserver::Install(std::move(observe));
    }
    int code = Engine::Loop::Run(options);
    if (!simulateRun.empty() && !Simulation::BalanceObserver::Finish("ended") && code == 0) code = 1;
    if (Engine::Replay::mode() == Engine::Replay::Mode::Recording) {
        if (!recordPath.empty() && !ReplaySession::Write(recordPath) && code == 0) code = 1;
        if (keepLastReplay) ReplaySession::Write(lastReplay);
    } else if (Engine::Replay::mode() == Engine::Replay::Mode::Playing && Engine::Replay::Diverged()) {
        Engine::Debug::LogError(
            "The replay went another way than the recorded run (it asked for more than was recorded)");
        if (code == 0) code = 3;
    }
    // A screenshot asked for and not written is a failed run.
    if (!Engine::Graphics::Shutdown() && code == 0) code = 1;
    Engine::AudioDevice::SetTap(nullptr);
    Engine::AudioDevice::Close();
    if (audioFile.isOpen() && !audioFile.Close()) {
        std::cerr << "Cannot finish writing " << audioOut << "\n";
        return code ? code : 1;
    }
    return code;
}
