#pragma once
// The named-clip player: holds clips by name and plays, cross-fades, queues and stops them.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

struct AnimationState {
    std::string name;
    ClipPtr clip;
    float time = 0;
    float speed = 1;
    float weight = 0;
    float targetWeight = 0;
    float fadeSpeed = 0;  // weight change per second while fading
    bool enabled = false; // playing
    WrapMode wrapMode = WrapMode::Default;
    bool queued = false; // a queued copy waiting for the others to end
    bool stopWhenFaded = false;
    bool firstFrame = true;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    WrapMode EffectiveWrap() const {
        return wrapMode != WrapMode::Default ? wrapMode : (clip ? clip->wrapMode : WrapMode::Once);
    }
};

class Animation : public Component {
public:
    ClipPtr clip;                  // the default clip
    bool playAutomatically = true; // plays the default clip when enabled
    bool unscaledTime = false;

    void AddClip(ClipPtr c, const std::string& name = {});
    ClipPtr GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* operator[](const std::string& name) { return State(name); }
    AnimationState* State(const std::string& name);

    // True when the clip exists and was started.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play(PlayMode mode = PlayMode::StopSameLayer); // the default clip
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    bool PlayQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                    PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    // Applies the current state of every playing clip now.
    void Sample();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances every player by its frame delta (the animation phase of the frame).
    static void UpdateAll();

private:
    void Advance(float dt);
    void FireEvents(AnimationState& s, float from, float to);
    std::vector<AnimationState> states_;
    PoseBuffer pose_;
};

} // namespace Engine
