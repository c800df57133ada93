/*
 * Sends warnings and errors through Add, which prefixes, filters, logs and stores them; the counts
 * are taken afresh from the stored list.
 */
#include "game/DatabaseReport.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace Belmaro {

void DatabaseReport::Warning(std::string_view message) {
    Add(false, message);
}
void DatabaseReport::Error(std::string_view message) {
    Add(true, message);
}

void DatabaseReport::Add(bool isError, std::string_view message) {
    std::string text = std::string(Prefix) + std::string(message);
    // The severity is not part of the key, so a text first added as a warning is dropped when it
    // returns as an error.
    if (!seen_.insert(text).second) return;
    if (log_) {
        if (isError) {
            Engine::Debug::LogError(text);
        } else {
            Engine::Debug::LogWarning(text);
        }
    }
    problems_.push_back({isError, std::move(text)});
}

int DatabaseReport::WarningCount() const {
    return static_cast<int>(
        std::count_if(problems_.begin(), problems_.end(), [](const auto& p) { return !p.IsError; }));
}

int DatabaseReport::ErrorCount() const {
    return static_cast<int>(
        std::count_if(problems_.begin(), problems_.end(), [](const auto& p) { return p.IsError; }));
}

} // namespace Belmaro
