#pragma once
// Card templates by name. The game database names its card templates (one per kind, index =
// kind) and the finisher power-up template; the content registers the builders under those
// names when it is registered (Content::RegisterAll).
#include "board/BoardTemplate.h"

#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class CellItem;

struct ItemTemplate : BoardTemplate<CellItem> {
    int Id = -1; // the kind of the cards it makes; -1 for a power-up

    // The registry. A later registration under the same name replaces the earlier one.
    static void Register(ItemTemplate itemTemplate);
    static const ItemTemplate* Find(std::string_view name);
    // The database's card templates in its order; a name with no template is reported once
    // and skipped.
    static std::vector<ItemTemplate> DatabaseCards();
    // The database's finisher power-up template, or an empty template (reported once).
    static ItemTemplate DatabaseFinisher();
};

} // namespace Belmaro
