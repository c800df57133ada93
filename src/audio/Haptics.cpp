/*
 * Gates vibration requests behind one static switch and hands preset kinds to the library; other
 * kinds end in a warning.
 */
#include "audio/Haptics.h"

#include "engine/core/Debug.h"
#include "haptics/HapticsKit.h"

#include <string>

namespace Belmaro {

bool Haptics::Enabled = true;

const char* TypeName(HapticEffect::Type type) {
    switch (type) {
    case HapticEffect::Type::Generic:
        return "Generic";
    case HapticEffect::Type::Custom:
        return "Custom";
    }
    // Reached by a number outside the enum; PlayEffect then puts the number itself into its
    // warning.
    return nullptr;
}

// The library needs no set-up; kept so start-up reads as designed.
void Haptics::Initialize() {}

// The two arguments are independent: stopActive ends running vibrations even when doEnable is
// true, and without it, switching off lets them run out.
void Haptics::Enable(bool doEnable, bool stopActive) {
    Enabled = doEnable;
    if (stopActive) HapticsKit::StopAll();
}

bool Haptics::IsEnabled() {
    return Enabled;
}

void Haptics::PlayEffect(const HapticEffect* effect) {
    if (!Enabled || effect == nullptr) return;
    if (effect->EffectType == HapticEffect::Type::Generic) {
        HapticsKit::Play(effect->Generic);
        return;
    }
    const char* name = TypeName(effect->EffectType);
    Engine::Debug::LogWarning(std::string("Unsupported haptic effect type: ") +
                              (name ? name : std::to_string(static_cast<int>(effect->EffectType))));
}

} // namespace Belmaro
