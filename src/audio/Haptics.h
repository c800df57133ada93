#pragma once
// Plays designers' vibration effects through the haptics library, honouring the player's
// vibration setting.
#include "audio/HapticEffect.h"

#include <memory>

namespace Belmaro {

class Haptics {
public:
    // The player's vibration setting; on until the save says otherwise.
    static bool Enabled;

    static void Initialize();
    // With stopActive every running vibration is stopped as well.
    static void Enable(bool doEnable, bool stopActive);
    static bool IsEnabled();

    // Nothing happens when vibrations are off or there is no effect.
    static void PlayEffect(const HapticEffect* effect);
    static void PlayEffect(const std::shared_ptr<HapticEffect>& effect) { PlayEffect(effect.get()); }
    static void PlayEffect(const HapticEffect& effect) { PlayEffect(&effect); }
};

} // namespace Belmaro
