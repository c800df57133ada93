/*
 * Maps operation names to small integers through one shared table, filled as ids are constructed
 * and read back by name().
 */
#include "engine/core/Message.h"

#include <unordered_map>
#include <vector>

namespace Engine {

namespace {
struct Interner {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Interner& TheInterner() {
    static Interner i;
    return i;
}
} // namespace

MessageId::MessageId(std::string_view name) {
    Interner& in = TheInterner();
    auto it = in.ids.find(std::string(name));
    if (it != in.ids.end()) {
        id_ = it->second;
    } else {
        // Taken before the append: the first name gets 0, the next 1, so -1 stays free for default
        // ids.
        id_ = static_cast<int>(in.names.size());
        in.names.emplace_back(name);
        in.ids.emplace(std::string(name), id_);
    }
}

const std::string& MessageId::name() const {
    static const std::string none;
    return id_ < 0 ? none : TheInterner().names[static_cast<size_t>(id_)];
}

} // namespace Engine
