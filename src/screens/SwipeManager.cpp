/*
 * Turns the first touch, read in each Update, into a swipe or a long press. Began resets the
 * shared record, Moved and Stationary refresh it and may raise OnLongPress, and Ended measures it
 * a last time before OnSwipe. Both events are static and hand out a reference to the live record,
 * which the next touch overwrites.
 */
#include "screens/SwipeManager.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Belmaro {

Engine::Event<const SwipeAction&> SwipeManager::OnSwipe;
Engine::Event<const SwipeAction&> SwipeManager::OnLongPress;

SwipeDirection SwipeManager::GetSwipeDirection(Engine::Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector has no angle, and leaving here also avoids dividing by zero.
    if (length <= 0) return SwipeDirection::None;
    // The angle to straight up, 0 .. 180 degrees.
    const float a = std::acos(std::clamp(v.y / length, -1.0f, 1.0f)) * 180.0f / 3.14159265358979f;
    // The angle to straight up is the same on both sides, so the sign of x picks the side: (100,
    // 100) and (-100, 100) both give 45 degrees, UpRight and UpLeft.
    const bool right = v.x > 0;
    if (a < 22.5f) return SwipeDirection::Up;
    if (a < 67.5f) return right ? SwipeDirection::UpRight : SwipeDirection::UpLeft;
    if (a < 112.5f) return right ? SwipeDirection::Right : SwipeDirection::Left;
    if (a < 157.5f) return right ? SwipeDirection::DownRight : SwipeDirection::DownLeft;
    if (a < 180.0f) return SwipeDirection::Down;
    return SwipeDirection::None;
}

void SwipeManager::UpdateRecord(Engine::Vector2 position) {
    SwipeAction& s = currentSwipeAction;
    s.endPosition = position;
    s.endTime = Engine::Time::time;
    s.duration = s.endTime - s.startTime;
    currentSwipe = s.rawDirection = s.endPosition - s.startPosition;
    s.direction = GetSwipeDirection(s.rawDirection);
    s.distance = std::sqrt(currentSwipe.x * currentSwipe.x + currentSwipe.y * currentSwipe.y);
    s.longestDistance = std::max(s.longestDistance, s.distance);
}

void SwipeManager::Update() {
    if (Engine::Input::touchCount() <= 0) return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    SwipeAction& s = currentSwipeAction;
    switch (touch.phase) {
    case Engine::TouchPhase::Began:
        s = SwipeAction{};
        s.startPosition = s.endPosition = touch.position;
        s.startTime = s.endTime = Engine::Time::time;
        tracking_ = true;
        break;
    case Engine::TouchPhase::Moved:
    case Engine::TouchPhase::Stationary:
        if (!tracking_) break;
        UpdateRecord(touch.position);
        // Tests the longest distance, not the present one: a finger that went 120 pixels out and
        // came back was not held in place.
        if (!s.longPress && s.duration > longPressDuration && s.longestDistance < minSwipeLength) {
            s.direction = SwipeDirection::None;
            s.longPress = true;
            OnLongPress.Invoke(s);
        }
        break;
    case Engine::TouchPhase::Ended:
        // A touch that began before this detector watched has no start to measure from.
        if (!tracking_) break;
        tracking_ = false;
        UpdateRecord(touch.position);
        // The distance runs from start to end, so 150 pixels out and back to 40 is no swipe.
        if (s.distance < minSwipeLength || s.longPress) {
            s.direction = SwipeDirection::None;
            break;
        }
        OnSwipe.Invoke(s);
        break;
    case Engine::TouchPhase::Canceled:
        break;
    }
}

} // namespace Belmaro
