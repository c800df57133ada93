// Opening the sound device in a window run: on a machine without a sound card the terminal shows
// the game's one-line notice, not the system sound library's own errors.
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Runs `fn` with the process's stderr sent to a file, and returns what was written there.
template <class Fn> std::string Stderr(Fn&& fn) {
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* sink = std::tmpfile();
    dup2(fileno(sink), 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(sink);
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, sink)) > 0;)
        text.append(buf, n);
    std::fclose(sink);
    return text;
}

TEST(AudioDeviceTest, LookingForADeviceLeavesTheTerminalToTheGame) {
    // ALSA is the driver whose library prints on its own when there is no card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    Engine::LogCapture capture;
    bool opened = false;
    const std::string printed = Stderr([&] { opened = Engine::AudioDevice::OpenSdl(48000, 512); });
    Engine::AudioDevice::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    if (!opened) {
        // No card is no fault: one information line, no warning.
        EXPECT_TRUE(capture.Warnings().empty());
        int notices = 0;
        for (const std::string& line : capture.Infos())
            notices += line.rfind("No audio device", 0) == 0;
        EXPECT_EQ(notices, 1);
    }
}

} // namespace
