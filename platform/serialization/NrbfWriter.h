#pragma once
// Writes a Document the way .NET's BinaryFormatter writes the same graph: header, libraries, the
// root, then every referenced object and array in first-met order, ids numbered as .NET numbers
// them, full metadata for the first object of a class and ClassWithId after, enum values in place
// with negative ids, arrays of classes as BinaryArray, null runs merged, MessageEnd.
#include "serialization/NrbfDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Nrbf {

class NrbfWriter {
public:
    // Replaces out's content with the stream. false (with a message) when the document has no root,
    // refers to objects of another Document, or holds a value that does not fit its declared type.
    static bool Write(const Document& document, std::vector<std::uint8_t>& out, std::string& error);
};

} // namespace Engine::Nrbf
