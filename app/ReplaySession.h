#pragma once
// The command line's side of record and replay: what a run's start state is (the files of its
// data folder, the remote configuration, the seed, the window), where replays are written
// (--record FILE, and last.replay in the data folder of every windowed run), and setting a
// replayed run up exactly as the recorded one started.
#include "engine/core/Replay.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ReplaySession {

// The run's settings that a replay carries and restores.
struct RunSettings {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int width = 540, height = 960;
    bool window = false;
    bool autoplay = false;
    std::string scene;
    std::string ads = "reward";
    std::filesystem::path remoteConfig; // empty: the data folder's
};

// The build's identity: this executable and the designers' data it reads.
std::uint64_t BuildIdentity();

// Reads and checks a replay: a whole file of this format, recorded by this build. Nothing, with a
// one-line reason, otherwise.
std::optional<Engine::ReplayData> Load(const std::filesystem::path& path, std::string& error);

// Sets the run up as the replay started: settings, then a data folder holding the recorded files
// (`dataDir` when given, which must be empty or new; else a fresh temporary folder, returned).
// False with a reason when the folder cannot be used.
bool PrepareReplay(const Engine::ReplayData& replay, RunSettings& run, const std::filesystem::path& dataDir,
                   std::filesystem::path& usedDataDir, std::string& error);

// Starts recording this run: seeds it when no seed was given, notes the start state.
void StartRecording(RunSettings& run);

// Writes the recording so far (crash-safe, like the saves). Logs a warning when it cannot.
bool Write(const std::filesystem::path& path);

// The windowed run's own replay, rewritten every few seconds of play and at the end.
void KeepLastReplay(const std::filesystem::path& path);

} // namespace ReplaySession
