#include "sound/Voices.h"

#include "engine/audio/WavFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

extern char** environ;

namespace SoundKit {

namespace {

// Runs a program with its arguments as given (no shell in between).
bool Run(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot run " + args[0] + " (is the espeak-ng package installed?)";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed";
        return false;
    }
    return true;
}

} // namespace

bool Speak(const std::string& text, const VoiceStyle& style, Buffer& out, std::string& error) {
    std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("snackbrawl-voice-" + std::to_string(getpid()) + ".wav");
    if (!Run({"espeak-ng", "-v", style.espeakVoice, "-s", std::to_string(style.speed), "-p",
              std::to_string(style.espeakPitch), "-a", "180", "-w", tmp.string(), text},
             error))
        return false;
    Engine::WavData wav;
    bool read = Engine::Wav::Read(tmp, wav, error);
    std::filesystem::remove(tmp);
    if (!read) return false;
    Buffer mono(wav.samples.size() / static_cast<size_t>(wav.channels));
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = wav.samples[i * static_cast<size_t>(wav.channels)];
    // To the kit's rate, and on the way the formants move by `formant` (with pitch and length).
    Buffer v = Resample(mono, static_cast<double>(wav.sampleRate) / Rate * style.formant);
    // The pitch the formant move took along is given back, then set where the style wants it.
    v = PitchShift(v, style.pitch / style.formant, 0.035f);
    Filter(v, Biquad::HighPass, 90);
    Filter(v, Biquad::LowShelf, 220, 0.7, 3.5);
    Filter(v, Biquad::Peak, 2800, 1.0, 4.0);
    Filter(v, Biquad::LowPass, 9000);
    Finish(v, -3.0f, 1.0f, 5.0f);
    Drive(v, style.drive);
    Filter(v, Biquad::LowPass, 10000); // the drive's new top partials off
    Room(v, style.roomSize, style.roomMix);
    Trim(v, 0.002f);
    Finish(v, -1.0f, 2.0f, 20.0f);
    out = std::move(v);
    return true;
}

} // namespace SoundKit
