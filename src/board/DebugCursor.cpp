/*
 * Moves a pointer image to the mouse position on each Process and swaps its sprite while the
 * button is held. The system cursor is hidden whenever this one is on, and EnableCursor reaches
 * the active instance through Global.
 */
#include "board/DebugCursor.h"

#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace Belmaro {

Engine::Ref<DebugCursor> DebugCursor::Global;

void DebugCursor::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("CursorImage", CursorImage);
}

void DebugCursor::Construct() {
    Global.Reset(this);
}

void DebugCursor::Destruct() {
    // A later instance may have taken over Global, and an older one going away must not clear it.
    if (Global.get() == this) Global.Reset();
}

void DebugCursor::EnableCursor(bool doEnable) {
    DebugCursor* cursor = Global.get();
    if (!cursor) return;
    cursor->IsOn = doEnable;
    cursor->Apply();
}

void DebugCursor::Apply() {
    if (CursorImage) CursorImage->gameObject()->SetActive(IsOn);
    Engine::Cursor::SetVisible(!IsOn);
}

void DebugCursor::Process() {
    Engine::Image* image = CursorImage.get();
    if (!image) return;
    // IsOn is public and can be set without Apply, so a mismatch is caught here.
    if (image->gameObject()->activeSelf() != IsOn) Apply();
    if (!image->gameObject()->activeSelf()) return;
    // A root canvas maps its world units to screen pixels.
    const Engine::Vector3 p = Engine::Input::mousePosition();
    image->transform()->SetPosition({p.x, p.y, 0});
    image->sprite = Engine::Input::GetMouseButton(0) ? ClickedCursorSprite : IdleCursorSprite;
}

} // namespace Belmaro
