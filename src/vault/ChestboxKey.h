#pragma once
// One key of the vault's key row: it spins in place while it waits and, once taken, travels to
// the keyhole of the chestbox it opens.
#include "engine/core/Math.h"
#include "framework/Managed.h"

#include <functional>

namespace Belmaro {

class ChestboxKey : public Keel::Managed {
public:
    // Taken by a chestbox; a key in use is never handed out again.
    bool InUse() const { return inUse_; }

    // Marks the key in use and sends it to `keyHole` (world space) over `duration` seconds,
    // turning it into the lock; `onComplete` on arrival.
    void GetTo(Engine::Vector3 keyHole, float duration, std::function<void()> onComplete);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool inUse_ = false;
};

} // namespace Belmaro
