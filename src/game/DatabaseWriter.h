#pragma once
// Writes a GameDatabase as a document DatabaseReader reads back to the same database. Enumerations
// are written by name; a level whose board is one of its set's shared layouts refers to it by name.
#include "game/GameDatabase.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Belmaro {

class DatabaseWriter {
public:
    static nlohmann::ordered_json ToJson(const GameDatabase& database);
    // Indented text in which every array or object that fits within `width` columns stays on
    // one line, so tiles and objectives read as rows. Ends with a newline.
    static std::string Pretty(const nlohmann::ordered_json& document, int width = 110);
    static std::string Write(const GameDatabase& database) { return Pretty(ToJson(database)); }
};

} // namespace Belmaro
