#pragma once
// The level-lost dialog: the level, and either the revive offer (with a late "no thanks") while
// retries are left, or only the give-up controls.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class DialogGameLost : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Text> TextLevel, NoThanksText;
    Engine::Ref<Engine::GameObject> RetryControls, FailControls;

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
    void OnClose() override;
};

} // namespace Belmaro
