/*
 * Turns log calls into console lines and passes them on to registered listeners. Log, LogWarning
 * and LogError funnel into Write, which prints first, with rich-text tags turned into escapes or
 * dropped, and then hands the unaltered message to the listeners. Mode, mute count and listener
 * list live in one process-wide Sink. LogCapture is built on the same calls: it raises the mute
 * count, registers a listener that stores entries, and undoes both when destroyed. Nothing here
 * takes a lock.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace Engine {

namespace {
struct Sink {
    Debug::ConsoleMode mode = Debug::ConsoleMode::Auto;
    // A count, not a flag, so that nested captures work: with two muting captures alive it is 2,
    // and the console returns only after both are gone.
    int muted = 0;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
};
Sink& TheSink() {
    // Built on first use, so logging from another file's static initialiser finds a ready sink.
    static Sink s;
    return s;
}

// Needs at <= s.size(), since substr throws beyond that. Near the end substr returns a shorter
// piece, which simply compares unequal.
bool StartsWith(std::string_view s, size_t at, std::string_view p) {
    return s.substr(at, p.size()) == p;
}

// Finds a markup tag at `at`; returns its length, 0 if none. `ansi` gets the escape it maps to.
size_t MatchTag(std::string_view s, size_t at, std::string* ansi) {
    static const std::pair<std::string_view, std::string_view> fixed[] = {
        {"<b>", "\x1b[1m"},   {"</b>", "\x1b[22m"},     {"<i>", "\x1b[3m"},
        {"</i>", "\x1b[23m"}, {"</color>", "\x1b[39m"}, {"</size>", ""}};
    for (auto& [tag, esc] : fixed)
        if (StartsWith(s, at, tag)) {
            if (ansi) *ansi = esc;
            return tag.size();
        }
    for (std::string_view open : {std::string_view("<color="), std::string_view("<size=")}) {
        if (!StartsWith(s, at, open)) continue;
        size_t end = s.find('>', at);
        // Without a closing bracket this is no tag, so Convert prints the text literally.
        if (end == std::string_view::npos) return 0;
        if (ansi) {
            // Size tags, and colours not recognised below, leave the escape empty: the tag
            // vanishes and the text keeps its current colour.
            ansi->clear();
            if (open == "<color=") {
                std::string_view v = s.substr(at + open.size(), end - at - open.size());
                if (!v.empty() && v.front() == '"') v.remove_prefix(1);
                if (!v.empty() && v.back() == '"') v.remove_suffix(1);
                unsigned r = 255, g = 255, b = 255;
                // Reads six hex digits after '#' and ignores what follows, such as an alpha pair.
                // "<color=#ff8000>" gives 255, 128, 0, hence the escape "38;2;255;128;0", and a
                // tag length of 15.
                if (v.size() >= 7 && v[0] == '#' &&
                    std::sscanf(std::string(v.substr(1, 6)).c_str(), "%02x%02x%02x", &r, &g, &b) == 3) {
                    *ansi = "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" +
                            std::to_string(b) + "m";
                } else {
                    static const std::pair<std::string_view, std::string_view> named[] = {
                        {"red", "\x1b[31m"},         {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"},
                        {"blue", "\x1b[34m"},        {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},
                        {"orange", "\x1b[38;5;208m"}};
                    for (auto& [n, e] : named)
                        if (v == n) *ansi = e;
                }
            }
        }
        return end - at + 1;
    }
    return 0;
}

// Copies byte by byte and jumps over each tag that MatchTag measures. A '<' that starts no known
// tag is copied like other text, so "a < b" survives.
std::string Convert(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::string esc;
            size_t n = MatchTag(text, i, ansi ? &esc : nullptr);
            if (n) {
                if (ansi) out += esc;
                i += n;
                continue;
            }
        }
        out += text[i++];
    }
    // Added even when no tag was found, so that a tag left open cannot colour the lines printed
    // afterwards.
    if (ansi) out += "\x1b[0m";
    return out;
}
} // namespace

namespace Debug {

std::string StripMarkup(std::string_view text) {
    return Convert(text, false);
}
std::string MarkupToAnsi(std::string_view text) {
    return Convert(text, true);
}

void SetConsoleMode(ConsoleMode mode) {
    TheSink().mode = mode;
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before each character, so an escape or UTF-8 sequence is not cut in half. The
        // result can thus pass maxBytes by up to three bytes, plus the dots: with a limit of 4,
        // "abcdef" becomes "abcd...".
        if (out.size() >= maxBytes) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Whole UTF-8 sequences pass; stray bytes and C1 controls (which terminals obey) are escaped.
            const size_t len = c >= 0xc2 && c <= 0xdf   ? 2
                               : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xf0 && c <= 0xf4 ? 4
                                                        : 0;
            // The length check comes first, so a sequence cut off at the end of the text is not
            // read past its end.
            bool valid = len > 0 && i + len <= text.size();
            for (size_t k = 1; valid && k < len; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
            // C1 controls are encoded as c2 80 to c2 9f. Only the lead byte is escaped here; the
            // next pass meets the second as a stray byte, so c2 85 prints as \xc2\x85.
            if (valid && len == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)
                valid = false;
            if (valid) {
                out.append(text.substr(i, len));
                // The loop's own ++i takes the last byte of the sequence.
                i += len - 1;
            } else {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    return out;
}

void Write(LogLevel level, std::string_view message, const Object* context) {
    Sink& s = TheSink();
    LogEntry e{level, std::string(message), context};
    // Muting and Off silence the console only; listeners below still receive the entry.
    if (!s.muted && s.mode != ConsoleMode::Off) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
#ifdef __EMSCRIPTEN__
        // The browser's console is no terminal, although its standard streams say they are.
        bool ansi = s.mode == ConsoleMode::Ansi;
#else
        // Auto asks about the stream in use, so with stdout redirected to a file, warnings on a
        // terminal's stderr stay coloured.
        bool ansi = s.mode == ConsoleMode::Ansi || (s.mode == ConsoleMode::Auto && isatty(fileno(out)));
#endif
        std::string line = ansi ? MarkupToAnsi(message) : StripMarkup(message);
        const char* prefix = level == LogLevel::Warning ? (ansi ? "\x1b[33mWarning:\x1b[0m " : "Warning: ")
                             : level == LogLevel::Error ? (ansi ? "\x1b[31mError:\x1b[0m " : "Error: ")
                                                        : "";
        std::fprintf(out, "%s%s\n", prefix, line.c_str());
        // Flushed per line, since a redirected stdout is buffered and could otherwise lose its
        // last lines in a crash.
        std::fflush(out);
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners)
        fn(e);
}

void Log(std::string_view m, const Object* c) {
    Write(LogLevel::Info, m, c);
}
void LogWarning(std::string_view m, const Object* c) {
    Write(LogLevel::Warning, m, c);
}
void LogError(std::string_view m, const Object* c) {
    Write(LogLevel::Error, m, c);
}

int AddListener(std::function<void(const LogEntry&)> listener) {
    Sink& s = TheSink();
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    auto& l = TheSink().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

} // namespace Debug

LogCapture::LogCapture(bool muteConsole) : muted_(muteConsole) {
    if (muted_) ++TheSink().muted;
    // The listener holds this object's address, which is why a capture can be neither copied nor
    // moved.
    id_ = Debug::AddListener([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    Debug::RemoveListener(id_);
    if (muted_) --TheSink().muted;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

// Compares with the message as written, markup included: "<b>Hi</b>" does not count as "Hi".
int LogCapture::Count(std::string_view m) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.message == m; }));
}

bool LogCapture::Contains(std::string_view sub) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e.message.find(sub) != std::string::npos; });
}

} // namespace Engine
