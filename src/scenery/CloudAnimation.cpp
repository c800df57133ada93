/*
 * Sends each cloud from marker to marker with a tween whose completion calls cloudAnim again, so
 * the crossings chain themselves. Update keeps a clock beside the tween, and resetClouds uses it
 * to work out how long a resumed move should take. The holder owns the marker lists that clouds
 * look up by cloudID, and passes pause and resume on to its clouds.
 */
#include "scenery/CloudAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <string>

namespace Belmaro {

void CloudHolder::resetMenuClouds() {
    ShowFirstChildsChildren(true);
}

void CloudHolder::stopGameplayClouds() {
    ShowFirstChildsChildren(false);
}

// The first child itself keeps its state; its children are switched one by one. A holder without
// children is left alone.
void CloudHolder::ShowFirstChildsChildren(bool on) {
    if (transform()->childCount() == 0) return;
    Engine::Transform* first = transform()->GetChild(0);
    for (int i = 0; i < first->childCount(); ++i)
        first->GetChild(i)->gameObject()->SetActive(on);
}

void CloudHolder::pauseAllClouds() {
    for (const auto& cloud : clouds)
        if (cloud) cloud->pauseCloud();
}

void CloudHolder::resetAllClouds() {
    for (const auto& cloud : clouds)
        if (cloud) cloud->resetClouds();
}

// Null when the holder is gone or cloudID lies outside the list. Start and end lists are checked
// separately, so they may differ in length.
Engine::Transform* CloudAnimation::StartMarker() const {
    const CloudHolder* holder = cloudPosHolder.get();
    if (!holder || cloudID < 0 || static_cast<size_t>(cloudID) >= holder->cloudPos.size()) return nullptr;
    return holder->cloudPos[static_cast<size_t>(cloudID)].get();
}

Engine::Transform* CloudAnimation::EndMarker() const {
    const CloudHolder* holder = cloudPosHolder.get();
    if (!holder || cloudID < 0 || static_cast<size_t>(cloudID) >= holder->cloudEndPos.size()) return nullptr;
    return holder->cloudEndPos[static_cast<size_t>(cloudID)].get();
}

void CloudAnimation::Start() {
    cloudAnim();
}

void CloudAnimation::Update() {
    if (isTimeRunning) runningTime += Engine::Time::deltaTime;
}

void CloudAnimation::cloudAnim() {
    Engine::Transform* start = StartMarker();
    Engine::Transform* end = EndMarker();
    if (!start || !end) {
        Engine::Debug::LogWarning("The menu cloud <b>" + name() + "</b> has no markers for cloud id " +
                                      std::to_string(cloudID),
                                  this);
        // No move is started here, so the chain of crossings ends and the cloud stays where it is
        // until cloudAnim or resetClouds is called.
        return;
    }
    runningTime = 0;
    time = Engine::Random::Range(20.0f, 30.0f);
    Engine::Transform* t = transform();
    // An older move on this transform would go on pulling the cloud away from its new place.
    Tweening::DOKill(t);
    const float scale = Engine::Random::Range(0.5f, 1.5f);
    t->SetLocalScale({scale, scale, scale});

    const Engine::Vector3 s = start->localPosition();
    const Engine::Vector3 e = end->localPosition();
    Engine::Vector3 from = s;
    // The end marker may lie left of the start, hence the min and max. Height and depth stay those
    // of the start marker.
    if (isFirstTime) from.x = Engine::Random::Range(std::min(s.x, e.x), std::max(s.x, e.x));
    isFirstTime = false;
    t->SetLocalPosition(from);
    // The part of the way still ahead sets the time, whichever way the markers face.
    const float d = Engine::Vector3::Distance(s, e);
    // With markers 20 apart and the cloud placed 5 before the end, ahead is 0.25, so a drawn time
    // of 24 s gives a move of 6 s. Markers on the same spot give 0 instead of a division by zero.
    const float ahead = d > 0 ? Engine::Vector3::Distance(from, e) / d : 0.0f;
    Engine::Ref<CloudAnimation> self(this);
    Tweening::DOLocalMove(t, e, time * ahead).SetEase(Tweening::Ease::Linear).OnComplete([self] {
        if (self) self->cloudAnim();
    });
}

void CloudAnimation::pauseCloud() {
    // The clock stops together with the move. Since cloudAnim does not start it again, resetClouds
    // is the way to resume.
    isTimeRunning = false;
    Tweening::DOKill(transform());
}

void CloudAnimation::resetClouds() {
    Engine::Transform* end = EndMarker();
    if (!end) return;
    Engine::Ref<CloudAnimation> self(this);
    Tweening::DOKill(transform());
    // With 24 s drawn and 10 s on the clock the rest gets 14 s; the max keeps an overrun clock
    // from giving a negative duration.
    Tweening::DOMove(transform(), end->position(), std::max(0.0f, time - runningTime))
        .SetEase(Tweening::Ease::Linear)
        .OnComplete([self] {
            if (self) self->cloudAnim();
        });
    isTimeRunning = true;
}

} // namespace Belmaro
