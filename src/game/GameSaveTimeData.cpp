#include "game/GameSaveTimeData.h"

#include "game/Game.h"
#include "game/SaveClasses.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

namespace Belmaro {

namespace Nrbf = Engine::Nrbf;

namespace {

const SaveClasses& Classes() {
    static const SaveClasses classes;
    return classes;
}

} // namespace

GameSaveTimeData GameSaveTimeData::Collect() {
    GameSaveTimeData t;
    t.LastActive = Game::LastTimeActive.ToString();
    return t;
}

bool GameSaveTimeData::Serialize(std::vector<std::uint8_t>& out, std::string& error) const {
    Nrbf::Document doc;
    Nrbf::ClassObject& root = doc.NewObject(Classes().gameSaveTimeData);
    doc.SetRoot(root);
    if (!root.Set("LastActive", Nrbf::Value::String(LastActive))) {
        error = "GameSaveTimeData does not match its saved class layout";
        return false;
    }
    return Nrbf::NrbfWriter::Write(doc, out, error);
}

std::optional<GameSaveTimeData> GameSaveTimeData::Deserialize(std::span<const std::uint8_t> bytes,
                                                              std::string& error,
                                                              std::vector<std::string>* missing) {
    if (missing) missing->clear();
    const std::optional<Nrbf::ReadResult> result = SaveClasses::ReadRecord(bytes, TypeName, error);
    if (!result) return std::nullopt;
    const Nrbf::ClassObject* root = result->document.Root();
    GameSaveTimeData t;
    Nrbf::Lookup<const std::string*> v = root->GetString("LastActive");
    if (v.status == Nrbf::LookupStatus::WrongType) {
        error = "Member LastActive of GameSaveTimeData has an unexpected type";
        return std::nullopt;
    }
    // A null text reads as empty, like a missing one.
    if (v.Ok() && v.value) t.LastActive = *v.value;
    if (v.status == Nrbf::LookupStatus::Missing && missing) missing->push_back("LastActive");
    error.clear();
    return t;
}

} // namespace Belmaro
