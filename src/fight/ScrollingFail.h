#pragma once
// The marker that floats up over the upgrade cards when a purchase fails for lack of coins.
// Its wording and look are the template's.
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Belmaro {

class ScrollingFail : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> MyRect;
    Engine::Ref<Engine::CanvasGroup> MyCanvasGroup;

    // A copy of the database's ScrollingFailTemplate on the main scene's effect layer; it rises,
    // fades and is destroyed 1.5 s later, and the coin counter bounces. Nothing happens without
    // a main scene manager.
    static void ShowFail();

    // Runs this copy's rise and fade and destroys it 1.5 s later.
    void Display();

    static constexpr float Lifetime = 1.5f;
};

} // namespace Belmaro
