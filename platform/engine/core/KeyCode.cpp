/*
 * Maps key codes to text names and back through one table indexed by the enum's numeric value, so
 * the strings must stand in exactly the order of KeyCode. A second table, built at compile time,
 * lists the keyboard part of the enum. Both are constants, so the lookups need no set-up.
 */
#include "engine/core/KeyCode.h"

#include <array>

namespace Engine {

namespace {
// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9", "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "KeypadEquals",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Pause", "Print", "CapsLock", "Numlock",
    "ScrollLock", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "LeftCommand", "RightCommand", "Menu",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote", "Comma",
    "Period", "Slash",
    "Mouse0", "Mouse1", "Mouse2",
};
// clang-format on
static_assert(kNames.back() == "Mouse2", "every key code has a name");

constexpr auto kKeyboard = [] {
    // A to Slash fill the values between None (0) and Mouse0, hence Mouse0 - 1 keys. A key placed
    // after the mouse buttons would not be listed.
    std::array<KeyCode, static_cast<size_t>(KeyCode::Mouse0) - 1> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<KeyCode>(i + 1);
    return keys;
}();
} // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    // A negative value becomes a huge size_t, so this one test covers both ends.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Exact, case-sensitive match: "space" does not find "Space".
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::span<const KeyCode> KeyboardKeyCodes() {
    return kKeyboard;
}

} // namespace Engine
