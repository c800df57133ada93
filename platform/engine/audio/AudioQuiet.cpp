// Without a sound card, the ALSA library prints several lines of its own to stderr while SDL
// probes for a device; the game reports the missing device itself in one line. ALSA is loaded by
// name here (SDL opens the same library later), so the build needs no ALSA headers.
#include "engine/audio/AudioQuiet.h"

#if defined(__linux__) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define SB_QUIET_ALSA 1
#endif

namespace Engine::AudioDevice {

#ifdef SB_QUIET_ALSA
namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace
#endif

void QuietSystemAudioErrors() {
#ifdef SB_QUIET_ALSA
    static bool done = false;
    if (done) return;
    done = true;
    // The handle stays open for the process: the handler must outlive every ALSA call.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
#endif
}

} // namespace Engine::AudioDevice
