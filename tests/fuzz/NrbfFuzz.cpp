// libFuzzer target for the save reader: any bytes must give a document or an error, never a crash,
// a hang or a huge allocation; and whatever it accepts must survive our own writer: written, read
// again, written again to the same bytes.
#include "game/SaveClasses.h"
#include "game/SaveJson.h"
#include "serialization/LayoutCache.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine::Nrbf;
using Belmaro::SaveClasses;
using Belmaro::SaveJson;

namespace {

[[noreturn]] void Broken(const char* what) {
    __builtin_trap();
    (void)what;
}

ReadOptions Options(LayoutCache* cache) {
    ReadOptions options;
    // Smaller caps than the game's keep every input fast; the checks are the same.
    options.maxArrayLength = 1 << 16;
    options.maxTotalItems = 1 << 17;
    options.maxExpandedValues = 1 << 18;
    options.layoutCache = cache;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LayoutCache cache;
    const std::span<const std::uint8_t> bytes(data, size);
    ReadResult read = NrbfReader::Read(bytes, Options(nullptr));
    // Layouts remembered from earlier inputs must not change the verdict.
    ReadResult cached = NrbfReader::Read(bytes, Options(&cache));
    if (read.Ok() != cached.Ok() || read.error != cached.error) Broken("cache changed the result");
    if (!read.Ok()) {
        if (read.document.Root() != nullptr || read.error.empty()) Broken("failure with a document");
        return 0;
    }
    if (read.document.Root() == nullptr) Broken("success without a root");

    std::string error;
    std::vector<std::uint8_t> written;
    if (NrbfWriter::Write(read.document, written, error)) {
        ReadResult again = NrbfReader::Read(written, Options(nullptr));
        if (!again.Ok()) Broken("our own output is refused");
        std::vector<std::uint8_t> rewritten;
        if (!NrbfWriter::Write(again.document, rewritten, error) || rewritten != written) {
            Broken("writing is not stable");
        }
    }

    std::string json;
    if (SaveJson::Print(read.document, json, error)) {
        const SaveClasses classes;
        Document parsed;
        if (!SaveJson::Parse(json, classes, parsed, error)) Broken("printed JSON does not parse");
        std::string reprinted;
        if (!SaveJson::Print(parsed, reprinted, error) || reprinted != json) Broken("JSON is not stable");
    }
    return 0;
}
