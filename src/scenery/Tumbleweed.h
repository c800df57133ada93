#pragma once
// A tumbleweed bouncing along the ground, spinning as it goes; past its end it starts over from
// where it began, unless the last stage of a level has been reached (then it rolls away for good).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Belmaro {

class Tumbleweed : public Engine::Component {
public:
    float endPosition = 12.0f; // world x where it is sent back
    bool Block = false;

    // One hop two to four units to the right; it hops again when it lands.
    void Jump();
    // Subscribed to the arena's OnPan: blocked past the first pan of a level's last stage.
    void CheckPanRules(int panCount);

    void Start() override;
    void Update() override;

private:
    void Spin();
    float startX_ = 0;
    float startHeight_ = 0;
    float spin_ = 0; // degrees about the view axis
    Engine::ScopedSubscription panSubscription_;
};

} // namespace Belmaro
