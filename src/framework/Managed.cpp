#include "framework/Managed.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace Keel {

void ConstructionGroup::Heading(std::string text) { entries_.push_back({true, std::move(text), false}); }

std::vector<std::string> ConstructionGroup::MissingFields() const {
    std::vector<std::string> out;
    bool inGroup = false;
    for (const Entry& e : entries_) {
        if (e.isHeading) {
            inGroup = e.text == "Construction";
            continue;
        }
        if (inGroup && e.empty) out.push_back(e.text);
    }
    return out;
}

void Managed::Awake() {
    awoken_ = true;
    ConstructionGroup group;
    DeclareFields(group);
    for (const std::string& field : group.MissingFields())
        Engine::Debug::LogError("<color=#FFAA00><b>" + field + "</b></color> is not assigned in <color=#FFAA00><b>" +
                                    gameObject()->name() + "</b></color>",
                                this);
    Construct();
}

} // namespace Keel
