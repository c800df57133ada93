/*
 * Runs a component's setup when it wakes: its declared fields are checked, each missing one is
 * logged, then Construct is called.
 */
#include "framework/Managed.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Keel {

void Managed::Awake() {
    awoken_ = true;
    ConstructionGroup group;
    DeclareFields(group);
    if (!group.Complete())
        for (const std::string& field : group.MissingFields())
            Engine::Debug::LogError("<color=#FFAA00><b>" + field +
                                        "</b></color> is not assigned in <color=#FFAA00><b>" +
                                        gameObject()->name() + "</b></color>",
                                    this);
    // Reached even after missing fields were logged, so an override can meet empty references.
    Construct();
}

} // namespace Keel
