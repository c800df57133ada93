/*
 * Turns a text script into timed input events and plays them into the engine. Load parses the file
 * into g_steps, ordered by frame; Feeder returns a callback that walks that list and hands each
 * due step to Apply, which drives the pointer, buttons, keys or focus. The list is shared, while
 * the position in it belongs to the callback as a plain index. So Load has to succeed before the
 * callback runs, and reloading while a callback is part-way through would leave its index pointing
 * into a different list.
 */
#include "InputScript.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Replay.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace InputScript {

namespace {

enum class Kind { Move, Down, Up, Key, Focus };

struct Step {
    int frame = 0;
    Kind kind = Kind::Move;
    bool at = false; // down/up with a position
    float x = 0, y = 0;
    Engine::KeyCode key = Engine::KeyCode::None;
    bool on = false;
};

std::vector<Step> g_steps;

// The y axis is scaled first and flipped second. On a 540 x 960 screen both factors are 0.5, so
// canvas (540, 480) becomes x = 270 and y = 960 - 240 = 720.
void Pointer(float x, float y) {
    // Canvas units to screen pixels (origin bottom-left), as the window feeds them.
    const float sx = static_cast<float>(Engine::Screen::width()) / 1080.0f;
    const float sy = static_cast<float>(Engine::Screen::height()) / 1920.0f;
    Engine::Input::FeedPointer(x * sx, static_cast<float>(Engine::Screen::height()) - y * sy);
}

void Apply(const Step& s) {
    switch (s.kind) {
    case Kind::Move:
        Pointer(s.x, s.y);
        break;
    case Kind::Down:
    case Kind::Up:
        // The pointer moves before the button changes, so the press or release lands at the new
        // place.
        if (s.at) Pointer(s.x, s.y);
        Engine::Input::FeedButton(0, s.kind == Kind::Down);
        break;
    case Kind::Key:
        Engine::Input::FeedKey(s.key, s.on);
        break;
    case Kind::Focus:
        // As the window does on its focus events.
        if (Engine::Replay::LiveInputBlocked() || Engine::Application::isFocused() == s.on) break;
        // Reached only when the focus really changes, so a repeated "focus on" is neither noted
        // nor sent to the world.
        Engine::Replay::Note(Engine::ReplayEventType::Focus, 0, s.on ? 1 : 0);
        Engine::Application::SetFocused(s.on);
        Engine::World::Get().SendApplicationFocus(s.on);
        break;
    }
}

} // namespace

bool Load(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (Engine::RegularFile::Read(path, text, error, std::size_t{16} << 20) !=
        Engine::RegularFile::Status::Ok)
        return false;
    g_steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        Step s;
        std::string verb;
        if (!(in >> s.frame)) {
            // A blank or comment-only line has no frame number either. It is skipped but still
            // counted, so reported line numbers match the file.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": a frame number comes first";
            return false;
        }
        in >> verb;
        bool ok = s.frame >= 1;
        if (verb == "move") {
            s.kind = Kind::Move;
            ok = ok && static_cast<bool>(in >> s.x >> s.y);
        } else if (verb == "down" || verb == "up") {
            s.kind = verb == "down" ? Kind::Down : Kind::Up;
            if (in >> s.x) {
                s.at = true;
                ok = ok && static_cast<bool>(in >> s.y);
            }
        } else if (verb == "key") {
            std::string name, state;
            s.kind = Kind::Key;
            ok = ok && static_cast<bool>(in >> name >> state);
            s.key = Engine::KeyCodeFromName(name);
            s.on = state == "down";
            ok = ok && s.key != Engine::KeyCode::None && (state == "down" || state == "up");
        } else if (verb == "focus") {
            std::string state;
            s.kind = Kind::Focus;
            ok = ok && static_cast<bool>(in >> state) && (state == "on" || state == "off");
            s.on = state == "on";
        } else {
            ok = false;
        }
        std::string rest;
        // Leftover words spoil a line too: "5 move 10 20 30" is refused for its 30.
        if (!ok || (in >> rest)) {
            error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
            return false;
        }
        g_steps.push_back(s);
    }
    // Stable, so that steps of one frame keep their order in the file; otherwise a "down" and an
    // "up" on frame 5 could swap.
    std::stable_sort(g_steps.begin(), g_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

std::function<void()> Feeder() {
    return [next = std::size_t{0}]() mutable {
        // Before frame F runs, F - 1 frames have completed.
        const int frame = Engine::Time::frameCount + 1;
        // Steps of frames already past are fed as well, so none is lost if the callback starts
        // late.
        while (next < g_steps.size() && g_steps[next].frame <= frame)
            Apply(g_steps[next++]);
    };
}

} // namespace InputScript
