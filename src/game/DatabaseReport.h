#pragma once
// The problems found in a game database document, each reported once: every new message goes to
// the platform log (warning or error) as it is added, unless logging is off (tools, fuzzing).
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Belmaro {

struct DatabaseProblem {
    bool IsError = false;
    std::string Message;
};

class DatabaseReport {
public:
    static constexpr std::string_view Prefix = "[GameDatabase] ";

    explicit DatabaseReport(bool logToPlatform = true) : log_(logToPlatform) {}

    // `message` is prefixed with Prefix; a message already reported is dropped.
    void Warning(std::string_view message);
    void Error(std::string_view message);

    const std::vector<DatabaseProblem>& Problems() const { return problems_; }
    int WarningCount() const;
    int ErrorCount() const;
    bool Empty() const { return problems_.empty(); }

private:
    void Add(bool isError, std::string_view message);

    bool log_;
    std::vector<DatabaseProblem> problems_;
    std::unordered_set<std::string> seen_;
};

} // namespace Belmaro
