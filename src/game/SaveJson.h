#pragma once
// The canonical JSON text of a save record (the layout the reference vectors use): print a read
// GameSaveData / GameSaveTimeData document, or build one from such a text. Used by the save tool
// and the tests; the game maps records itself.
#include "game/SaveClasses.h"
#include "serialization/NrbfDocument.h"

#include <string>
#include <string_view>

namespace Belmaro {

class SaveJson {
public:
    // Strict: the root must be GameSaveData or GameSaveTimeData, every object of its class, every
    // member of its declared type, enums OutfitType. Missing members print as .NET reads them
    // (0 / false / null), extra members are ignored.
    static bool Print(const Engine::Nrbf::Document& document, std::string& out, std::string& error);
    // Any JSON of that shape (whitespace free); every field must be present. Builds the document with
    // the layouts of classes.
    static bool Parse(std::string_view json, const SaveClasses& classes, Engine::Nrbf::Document& out,
                      std::string& error);

    // 9 significant digits as .NET's "G9" ("0.100000001", "3.40282347E+38", "-0"); NaN and the
    // infinities as the quoted strings "NaN", "Infinity", "-Infinity".
    static std::string FormatFloat(float value);
    // A JSON string with only '"', '\' and U+0000-U+001F escaped.
    static std::string Quote(std::string_view text);
};

} // namespace Belmaro
