/*
 * Keeps the wanted cursor visibility in one flag, initially true.
 */
#include "engine/core/Cursor.h"

namespace Engine {

namespace {
bool g_visible = true;
}

bool Cursor::visible() {
    return g_visible;
}
void Cursor::SetVisible(bool value) {
    g_visible = value;
}

} // namespace Engine
