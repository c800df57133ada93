#pragma once
// Named effects grouped for designers. The components that vibrate hold their effects
// directly; this grouping only keeps the assets together.
#include "audio/HapticEffect.h"

#include <memory>

namespace Belmaro {

struct HapticsSet {
    struct Gameplay {
        std::shared_ptr<HapticEffect> OnCellSelected;
        std::shared_ptr<HapticEffect> OnShoutText;
    };
    struct Controls {
        std::shared_ptr<HapticEffect> DefaultSelectable;
    };

    Gameplay gameplay;
    Controls controls;
};

} // namespace Belmaro
