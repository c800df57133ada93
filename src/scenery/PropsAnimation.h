#pragma once
// The props of one chunk (bins, boxes, chairs...) that jump and wobble when a finisher lands.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "scenery/PropsItems.h"

#include <optional>
#include <vector>

namespace Belmaro {

class PropsAnimation : public Engine::Component {
public:
    // An empty entry is a slot the scene left unset; throws report and skip it.
    std::vector<std::optional<PropsItems>> propsItems;
    bool isRunning = false;

    // Throws every prop, group by group, nearest first; nothing while a throw is running.
    void ThrowProps();
    // One prop: a squash, a wobble and a hop in place after `delay` seconds.
    void Throw(Engine::Transform* prop, float jumpRange, float rotationRange, float delay);
};

} // namespace Belmaro
