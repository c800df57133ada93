#pragma once
// Scripted input for headless runs (--input FILE): what a finger, the keyboard and the window's
// focus do, frame by frame, fed where a window would feed its events. One event a line:
//   <frame> move <x> <y>      the pointer, in canvas units (1080 x 1920, origin top-left)
//   <frame> down [<x> <y>]    the primary button (the finger) goes down, moving there first
//   <frame> up [<x> <y>]
//   <frame> key <name> down|up   a key by its KeyCode name ("Space", "Escape", "A")
//   <frame> focus on|off      the application gains or loses focus
// '#' starts a comment. Frames count from 1 (the first frame of the run).
#include <filesystem>
#include <functional>
#include <string>

namespace InputScript {

// Reads the script; false with "line N: ..." when it cannot be used.
bool Load(const std::filesystem::path& path, std::string& error);
// Feeds the events of the frame about to run (Loop's beforeHeadlessFrame).
std::function<void()> Feeder();

} // namespace InputScript
