#pragma once
// Turns a game database document (JSON, schema in docs/database.md) into a GameDatabase.
// A field of the wrong type or an unknown enumeration value keeps its default, an unknown field
// is ignored, each with a warning naming where it is; a malformed document gives an empty
// database and an error. Nothing throws.
#include "game/DatabaseReport.h"
#include "game/GameDatabase.h"

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace Belmaro {

class DatabaseReader {
public:
    // `readable` (when given) tells whether the text was a JSON object at all; when it was not,
    // the database is empty and there is nothing to check.
    static GameDatabase Read(std::string_view text, DatabaseReport& report,
                             std::string_view sourceName = GameDatabase::ResourceName,
                             bool* readable = nullptr);
    static GameDatabase FromJson(const nlohmann::json& document, DatabaseReport& report);
};

} // namespace Belmaro
