#pragma once
// Keyboard keys and mouse buttons as the input layer names them. The window back end
// maps its own key codes onto these; KeyCodeName gives the names the debug tools show.
#include <span>
#include <string_view>

namespace Engine {

// clang-format off
enum class KeyCode {
    None = 0,
    // Letters.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // Digits of the main row.
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // Digits and operators of the keypad.
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
    // Arrows and navigation.
    UpArrow, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    // Function keys.
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Editing and control.
    Backspace, Tab, Return, Escape, Space, Delete, Pause, Print, CapsLock, Numlock, ScrollLock,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand, Menu,
    // Punctuation.
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    // Mouse buttons, so GetKey(KeyCode::Mouse0) reads the pointer's buttons too.
    Mouse0, Mouse1, Mouse2,
    Count // number of codes, not a key
};
// clang-format on

// "A", "Alpha1", "UpArrow", "F5", "Space" ...; empty for Count or out-of-range values.
std::string_view KeyCodeName(KeyCode key);
// The code of a name written as KeyCodeName gives it; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
// Every keyboard key (no None, no mouse buttons), in enum order.
std::span<const KeyCode> KeyboardKeyCodes();

} // namespace Engine
