#pragma once
// Named operations: SendMessage, Invoke and animation events call a component's
// operation by name. Names are interned once, so dispatch compares integers.
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class MessageId {
public:
    MessageId() = default;
    explicit MessageId(std::string_view name); // interns
    int value() const { return id_; }
    const std::string& name() const;
    bool operator==(const MessageId&) const = default;

private:
    int id_ = -1;
};

// The one optional argument of a named call (none, an int, a float, a text).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

inline int ArgInt(const MessageArg& a, int fallback = 0) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return fallback;
}
inline float ArgFloat(const MessageArg& a, float fallback = 0) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return fallback;
}
inline std::string ArgString(const MessageArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

} // namespace Engine

// Inside ReceiveMessage overrides:
//   static const Engine::MessageId kHit("HitOpponent");
//   if (id == kHit) { HitOpponent(); return true; }
//   return Base::ReceiveMessage(id, arg);
