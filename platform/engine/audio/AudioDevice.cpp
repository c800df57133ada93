// The audio devices: SDL's, which mixes on its own thread, or the null device, which mixes in
// the main loop (headless runs and tests) and may capture or tap what it mixed; and the
// settings they report.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixing.h"
#include "engine/audio/AudioQuiet.h"

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

using namespace Mixing;

namespace {

struct DeviceState {
    int bufferFrames = 512;
    SDL_AudioDeviceID device = 0;
    bool open = false;
    // Null device.
    bool capture = false;
    std::vector<float> captured;
    std::function<void(const float*, int)> tap;
    double pendingFrames = 0;
    int hookId = 0;
};
DeviceState& D() {
    static DeviceState* d = new DeviceState(); // never destroyed, as the mixer
    return *d;
}

void SdlCallback(void*, Uint8* stream, int len) {
    TheMixer().Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

} // namespace

void Mixing::EnsureDevice() {
    if (!D().open) AudioDevice::OpenNull();
}

double AudioSettings::dspTime() {
    return static_cast<double>(TheMixer().mixedFrames.load(std::memory_order_acquire)) /
           TheMixer().sampleRate;
}
int AudioSettings::outputSampleRate() {
    return TheMixer().sampleRate;
}
int AudioSettings::bufferSize() {
    return D().bufferFrames;
}

void AudioSettings::SetDspBufferSize(int frames) {
    frames = std::clamp(frames, 64, 8192);
    if (D().bufferFrames == frames) return;
#ifdef __EMSCRIPTEN__
    // The page keeps the buffer it opened with: Web Audio pulls from the page's one thread, and
    // a device closed under its script processor would be called after it went.
    if (AudioDevice::IsSdl()) return;
#endif
    if (AudioDevice::IsSdl()) {
        // The device is reopened: voices keep their state, the mixer lives on its own.
        int rate = TheMixer().sampleRate;
        SDL_CloseAudioDevice(D().device);
        D().device = 0;
        D().open = false;
        AudioDevice::OpenSdl(rate, frames);
    } else {
        D().bufferFrames = frames;
    }
}

namespace AudioDevice {

bool OpenSdl(int sampleRate, int bufferFrames) {
    Close();
    QuietSystemAudioErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
        OpenNull(sampleRate);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = SdlCallback;
    D().device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!D().device) {
        Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
        OpenNull(sampleRate);
        return false;
    }
    TheMixer().sampleRate = have.freq;
    D().bufferFrames = have.samples;
    D().open = true;
    SDL_PauseAudioDevice(D().device, 0);
    return true;
}

void OpenNull(int sampleRate) {
    Close();
    TheMixer().sampleRate = sampleRate;
    D().bufferFrames = 512;
    D().open = true;
    D().pendingFrames = 0;
    // Headless, the mixer keeps time with the frames.
    D().hookId = Loop::AddHook(FramePhase::EndOfFrame, [] {
        D().pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * TheMixer().sampleRate;
        int n = static_cast<int>(D().pendingFrames);
        D().pendingFrames -= n;
        if (n > 0) MixNull(n);
    });
}

void Close() {
    if (D().device) {
        SDL_CloseAudioDevice(D().device);
        D().device = 0;
    }
    if (D().hookId) {
        Loop::RemoveHook(D().hookId);
        D().hookId = 0;
    }
    D().open = false;
}

bool IsSdl() {
    return D().device != 0;
}

void MixNull(int frames) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    TheMixer().Render(buf.data(), frames);
    if (D().capture) D().captured.insert(D().captured.end(), buf.begin(), buf.end());
    if (D().tap) D().tap(buf.data(), frames);
}

void SetTap(std::function<void(const float* stereo, int frames)> tap) {
    D().tap = std::move(tap);
}

void SetCapture(bool on) {
    D().capture = on;
    D().captured.clear();
}

std::vector<float> TakeCapture() {
    std::vector<float> out;
    out.swap(D().captured);
    return out;
}

} // namespace AudioDevice

} // namespace Engine
