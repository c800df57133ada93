#pragma once
// Menu backdrop clouds: each drifts from its start marker to its end marker at a speed drawn per
// crossing, at a random size, and starts over; the holder pauses, resumes and shows or hides them
// for the menus' scene events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Belmaro {

class CloudAnimation;

class CloudHolder : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> cloudPos;    // start markers, by cloud id
    std::vector<Engine::Ref<Engine::Transform>> cloudEndPos; // end markers, by cloud id
    std::vector<Engine::Ref<CloudAnimation>> clouds;

    void resetMenuClouds();    // every child of the first child on
    void stopGameplayClouds(); // every child of the first child off
    void pauseAllClouds();
    void resetAllClouds();

private:
    void ShowFirstChildsChildren(bool on);
};

class CloudAnimation : public Engine::Component {
public:
    int cloudID = 1;
    Engine::Ref<CloudHolder> cloudPosHolder;

    float time = 0; // seconds for a full crossing, drawn per crossing
    float runningTime = 0;
    bool isTimeRunning = true;
    bool isFirstTime = true;

    // A new crossing from the start marker (the very first from a random place on the way).
    void cloudAnim();
    // Goes on to the end marker in the time left of the crossing, then starts a new one.
    void resetClouds();
    void pauseCloud();

    void Start() override;
    void Update() override;

private:
    Engine::Transform* StartMarker() const;
    Engine::Transform* EndMarker() const;
};

} // namespace Belmaro
