#pragma once
// Animation controllers: parameters, layers of states with clips, transitions with conditions,
// cross-fades, override clip sets, and clip events that call named operations on the object.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from; // a state name, or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;    // normalised time of the source state
    float duration = 0.1f; // normalised to the source state's length, or seconds with fixedDuration
    bool fixedDuration = false;
    float offset = 0; // normalised start time of the destination
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;                                      // a single clip, or
    std::string blendParameter;                        // a float parameter picking among clips by threshold
    std::vector<std::pair<float, ClipPtr>> blendClips; // (threshold, clip), ascending
    float speed = 1;
    std::string speedParameter; // multiplies speed when set
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& Float(const std::string& n, float v = 0);
    AnimatorController& Bool(const std::string& n, bool v = false);
    AnimatorController& Trigger(const std::string& n);
    AnimatorLayer& Layer(const std::string& n, float weight = 1);
};

// Replaces clips of a controller by name (the enemy's clip set, for example).
struct AnimatorOverrideController {
    std::shared_ptr<AnimatorController> controller;
    std::map<std::string, ClipPtr> overrides; // original clip name -> replacement
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    void SetController(std::shared_ptr<AnimatorController> controller);
    void SetOverrides(std::shared_ptr<AnimatorOverrideController> overrides);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::vector<AnimatorParameter>& parameters() const;
    bool HasParameter(const std::string& name, AnimatorParameterType type) const;

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Starts a state at a normalised time (negative: keep the time if it is already playing).
    void Play(const std::string& state, int layer = 0, float normalizedTime = -1.0f);
    // Cross-fades to a state over a duration normalised to the current state's length.
    void CrossFade(const std::string& state, float normalizedDuration, int layer = 0,
                   float normalizedOffset = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, const std::string& state) const;

    // Evaluates the controller by dt now (tests and tools step it directly).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    static void UpdateAll();

private:
    struct Playing {
        int state = -1;
        float time = 0; // seconds into the state
        bool fresh = true;
    };
    struct LayerRuntime {
        float weight = 1;
        Playing current;
        Playing previous;       // the state being faded out
        float fadeDuration = 0; // seconds
        float fadeTime = 0;
        bool inTransition = false;
    };
    struct ParamValue {
        float f = 0;
        bool b = false;
    };

    ClipPtr Resolve(const ClipPtr& c) const;
    // The clip of a state now (blend by parameter picks the nearest threshold's clip).
    ClipPtr StateClip(const AnimatorState& s) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(const AnimatorState& s) const;
    int FindState(int layer, const std::string& name) const;
    int FindParam(const std::string& name) const;
    bool ConditionsMet(const AnimatorTransition& t) const;
    void StartTransition(int layer, int to, float seconds, float offsetNormalized);
    void FireEvents(const ClipPtr& clip, float from, float to, bool includeStart);

    std::shared_ptr<AnimatorController> controller_;
    std::shared_ptr<AnimatorOverrideController> overrides_;
    std::vector<ParamValue> params_;
    std::vector<LayerRuntime> layers_;
    PoseBuffer pose_;
};

} // namespace Engine
