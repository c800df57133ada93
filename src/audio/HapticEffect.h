#pragma once
// A vibration as designers describe it: for now only the library's preset kinds.
#include "haptics/HapticsKit.h"

namespace Belmaro {

struct HapticEffect {
    enum class Type : int { Generic = 0, Custom = 1 };

    Type EffectType = Type::Generic;
    HapticsKit::HapticKind Generic = HapticsKit::HapticKind::SoftImpact;
};

// Name of a type for messages: "Generic", "Custom", or its number when out of range.
const char* TypeName(HapticEffect::Type type);

} // namespace Belmaro
