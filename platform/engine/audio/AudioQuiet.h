#pragma once

namespace Engine::AudioDevice {

// Keeps the system sound libraries from printing their own errors to the terminal while a
// device is looked for (the caller reports a missing device itself). Idempotent.
void QuietSystemAudioErrors();

} // namespace Engine::AudioDevice
