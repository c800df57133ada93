#pragma once
// A plain readout of the coins the player holds, refreshed every frame.
#include "engine/ui/Text.h"
#include "framework/ui/Widget.h"

namespace Belmaro {

class WidgetCoins : public Keel::UI::Widget {
public:
    Engine::Ref<Engine::Text> CoinsText;

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ProcessWidget() override;
};

} // namespace Belmaro
