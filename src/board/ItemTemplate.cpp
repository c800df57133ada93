/*
 * Keeps card templates in one program-wide list keyed by name and turns the names in the game
 * database into copies of them. Templates have to be registered before they are asked for; a name
 * without one is logged once, then skipped or answered with an empty template.
 */
#include "board/ItemTemplate.h"

#include "engine/core/Debug.h"
#include "game/GameDatabase.h"

#include <set>

namespace Belmaro {

namespace {

std::vector<ItemTemplate>& Registry() {
    static std::vector<ItemTemplate> all;
    return all;
}

// A missing template is worth one line, not one per generated board.
void ReportMissing(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        Engine::Debug::LogError("The card template <b>" + name +
                                "</b> named by the game database is not registered");
}

} // namespace

void ItemTemplate::Register(ItemTemplate itemTemplate) {
    for (ItemTemplate& t : Registry()) {
        if (t.Name == itemTemplate.Name) {
            t = std::move(itemTemplate);
            return;
        }
    }
    Registry().push_back(std::move(itemTemplate));
}

// The pointer leads into the registry's vector, and a later Register may move the elements, so use
// it at once or copy the template, as the two database functions do.
const ItemTemplate* ItemTemplate::Find(std::string_view name) {
    for (const ItemTemplate& t : Registry())
        if (t.Name == name) return &t;
    return nullptr;
}

std::vector<ItemTemplate> ItemTemplate::DatabaseCards() {
    std::vector<ItemTemplate> out;
    for (const std::string& name : GameDatabase::Global().CellItems) {
        if (const ItemTemplate* t = Find(name)) {
            out.push_back(*t);
        } else {
            ReportMissing(name);
        }
    }
    return out;
}

ItemTemplate ItemTemplate::DatabaseFinisher() {
    const std::string& name = GameDatabase::Global().CellPowerupFinisher;
    if (const ItemTemplate* t = Find(name)) return *t;
    ReportMissing(name);
    return {};
}

} // namespace Belmaro
