#pragma once
// A drawn pointer for screen recordings: follows the pointer and shows when it is pressed.
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/Managed.h"

namespace Belmaro {

class DebugCursor : public Keel::Managed {
public:
    static Engine::Ref<DebugCursor> Global;
    bool IsOn = false;
    Engine::Ref<Engine::Image> CursorImage;
    Engine::SpritePtr IdleCursorSprite;
    Engine::SpritePtr ClickedCursorSprite;

    // Switches the drawn cursor of the active instance (the system cursor shows when it is off).
    static void EnableCursor(bool doEnable);

    void Construct() override;
    void Destruct() override;
    void Process() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    void Apply();
};

} // namespace Belmaro
