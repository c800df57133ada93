/*
 * Keeps one shared record of the surface's size, density and safe area, which the static methods
 * read and write. A real change of size raises the version and then runs the hooks in the order
 * they were added. Changes of density or safe area do neither.
 */
#include "engine/core/Screen.h"

#include <vector>

namespace Engine {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 160.0f; // the baseline phone density

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    Rect safeArea{};
    uint64_t version = 1;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
std::vector<void (*)()>& ResizeHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
} // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = S();
    // Worked out on each call, so the whole-screen default follows later changes of size.
    if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}

void Screen::SetResolution(int width, int height) {
    // A minimised window reports 0; keep at least one pixel so aspects stay finite.
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    ScreenState& s = S();
    // Setting the same size again neither raises the version nor runs the hooks.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
    // The new size and version are already stored, so the hooks read current values.
    for (void (*fn)() : ResizeHooks())
        fn();
}

void Screen::AddResizeHook(void (*fn)()) {
    if (fn) ResizeHooks().push_back(fn);
}

void Screen::SetDpi(float dpi) {
    S().dpi = dpi > 0 ? dpi : kDefaultDpi;
}
void Screen::SetSafeArea(Rect area) {
    S().safeArea = area;
}
uint64_t Screen::version() {
    return S().version;
}

void Screen::Reset() {
    // Hooks run here if the size differs; they stay registered, and the version is not rewound.
    SetResolution(kDefaultWidth, kDefaultHeight);
    S().dpi = kDefaultDpi;
    S().safeArea = {};
}

} // namespace Engine
