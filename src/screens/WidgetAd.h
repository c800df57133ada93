#pragma once
// The two looks of an ad button's content: ready (an ad can be watched) and waiting.
#include "engine/core/GameObject.h"
#include "framework/ui/Widget.h"

namespace Belmaro {

class WidgetAd : public Keel::UI::Widget {
public:
    Engine::Ref<Engine::GameObject> GroupReady;
    Engine::Ref<Engine::GameObject> GroupWaiting;

    void SetReady(bool ready);
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
