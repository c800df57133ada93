// The game's entry point: the command line, then a window or a headless run.
#include "engine/Debug.h"
#include "engine/Loop.h"
#include "engine/Scene.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Snack Brawl: drag chains of snacks to power a street fight."};
    Engine::LoopOptions options;
    std::string scene;
    cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until quit)");
    cli.add_option("--seed", options.seed, "Seed of the random generator")->each([&](const std::string&) {
        options.seedGiven = true;
    });
    cli.add_option("--scene", scene, "Start this development scene instead of the game");
    CLI11_PARSE(cli, argc, argv);
    return Engine::Loop::Run(options);
}
