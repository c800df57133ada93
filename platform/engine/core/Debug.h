#pragma once
// The platform log: one sink for every line the program writes.
// Rich-text markup (<b>, <i>, <color=...>) is rendered as terminal colours on a
// terminal and stripped otherwise; tests capture the sink to assert exact lines.
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message; // as written, markup included
    const Object* context;
};

namespace Debug {
void Log(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
void LogError(std::string_view message, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

// Removes <b>, </b>, <i>, </i>, <color=...>, </color>, <size=...>, </size>.
std::string StripMarkup(std::string_view text);
// Renders the markup as ANSI escapes.
std::string MarkupToAnsi(std::string_view text);
// Text from outside (a configuration key, a file's bytes) made safe to print: control bytes,
// C1 controls, invalid UTF-8 and backslashes become \xNN / \\ escapes; cut after about maxBytes.
std::string Printable(std::string_view text, std::size_t maxBytes = 120);

enum class ConsoleMode { Auto, Ansi, Plain, Off };
void SetConsoleMode(ConsoleMode mode);

// Extra listeners (tests, the on-screen console). Returns an id for RemoveListener.
int AddListener(std::function<void(const LogEntry&)> listener);
void RemoveListener(int id);
} // namespace Debug

// Collects every log line while it lives, and mutes the console meanwhile.
class LogCapture {
public:
    explicit LogCapture(bool muteConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Messages(LogLevel level) const;
    std::vector<std::string> Errors() const { return Messages(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Messages(LogLevel::Warning); }
    std::vector<std::string> Infos() const { return Messages(LogLevel::Info); }
    int Count(std::string_view exactMessage) const;
    bool Contains(std::string_view substring) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
    bool muted_;
};

// Text form of any streamable value, as the log operations take "a value of any kind".
template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else {
        std::ostringstream s;
        s << value;
        return s.str();
    }
}

} // namespace Engine
