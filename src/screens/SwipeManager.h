#pragma once
// The swipe detector of the main scene: it watches the first touch (on desktop the mouse is that
// touch) and raises OnSwipe when a touch travelled far enough before it ended, or OnLongPress
// once when a touch was held in place.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Belmaro {

enum class SwipeDirection {
    None = 0,
    Up = 1,
    UpRight = 2,
    Right = 3,
    DownRight = 4,
    Down = 5,
    DownLeft = 6,
    Left = 7,
    UpLeft = 8
};

struct SwipeAction {
    SwipeDirection direction = SwipeDirection::None;
    Engine::Vector2 rawDirection;
    Engine::Vector2 startPosition, endPosition;     // screen pixels
    float startTime = 0, endTime = 0, duration = 0; // game seconds
    bool longPress = false;
    float distance = 0, longestDistance = 0; // pixels
};

class SwipeManager : public Engine::Component {
public:
    float minSwipeLength = 100;     // screen pixels
    float longPressDuration = 0.5f; // seconds

    static Engine::Event<const SwipeAction&> OnSwipe;
    static Engine::Event<const SwipeAction&> OnLongPress;

    // The compass direction of a vector (y up): eight sectors of 45 degrees around straight up.
    static SwipeDirection GetSwipeDirection(Engine::Vector2 v);

    void Update() override;

private:
    void UpdateRecord(Engine::Vector2 position);

    Engine::Vector2 currentSwipe;
    SwipeAction currentSwipeAction;
    bool tracking_ = false; // a touch began while this component watched
};

} // namespace Belmaro
