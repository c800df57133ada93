/*
 * Converts a message to text with Engine::ToText, puts a category tag in front and hands the line
 * to the engine's debug log through Write. The category functions are static and work without an
 * instance in the scene.
 */
#pragma once
// Categorised information lines. Warnings and errors go to the platform log directly.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"

#include <string>

namespace SystemLog {

class Log : public Engine::Component {
public:
    static constexpr const char* AppTag = "[game]";
    // Set in Awake, so it is empty until a Log has woken; a second one waking takes the place of
    // the first.
    static Engine::Ref<Log> Inst;

    void Awake() override { Inst = Engine::Ref<Log>(this); }

    template <class T> static void Message(const T& m) {
        Write(std::string(AppTag) + " " + Engine::ToText(m));
    }
    template <class T> static void Ad(const T& m) {
        Write(std::string(AppTag) + " [ad] " + Engine::ToText(m));
    }
    template <class T> static void FileOp(const T& m) {
        Write(std::string(AppTag) + " [file] " + Engine::ToText(m));
    }
    template <class T> static void Move(const T& m) {
        Write(std::string(AppTag) + " [move] " + Engine::ToText(m));
    }
    template <class T> static void Field(const T& m) {
        Write(std::string(AppTag) + " [field] " + Engine::ToText(m));
    }
    // Carries no AppTag, so these lines begin with [animation] and not with [game].
    template <class T> static void Animation(const T& m) { Write("[animation] " + Engine::ToText(m)); }

private:
    static void Write(const std::string& line) { Engine::Debug::Log(line); }
};

} // namespace SystemLog
