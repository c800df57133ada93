/*
 * Runs layered animation state machines and writes the blended pose to the object's transforms. A
 * loop hook calls UpdateAll, which advances the enabled animators; for each layer, Advance picks a
 * transition, moves the clocks, fires clip events and samples clips into a pose that is applied
 * once at the end. The controller is the shared definition, while params_ and layers_ hold this
 * animator's own values under the same indices. SetController builds both, so parameter and state
 * calls have no effect before it.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Entries are weak in use: a Ref tests false once its animator is gone, so readers check it before
// touching the object.
std::vector<Ref<Animator>>& Animators() {
    static std::vector<Ref<Animator>> a;
    return a;
}
// The static flag keeps the hook to a single registration however many animators call this; a
// second one would advance the animators twice a frame.
void EnsureHook() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Loop::AddHook(
            FramePhase::Animation, [] { Animator::UpdateAll(); }, 1);
    }
}
// Gives parameters() something to return by reference while no controller is set.
const std::vector<AnimatorParameter>& NoParameters() {
    static const std::vector<AnimatorParameter> none;
    return none;
}
} // namespace

AnimatorController& AnimatorController::Float(const std::string& n, float v) {
    parameters.push_back({n, AnimatorParameterType::Float, v, false});
    return *this;
}
AnimatorController& AnimatorController::Bool(const std::string& n, bool v) {
    parameters.push_back({n, AnimatorParameterType::Bool, 0, v});
    return *this;
}
AnimatorController& AnimatorController::Trigger(const std::string& n) {
    parameters.push_back({n, AnimatorParameterType::Trigger, 0, false});
    return *this;
}
// The reference points into the layers vector, so adding another layer may invalidate it. Finish
// filling one layer before asking for the next.
AnimatorLayer& AnimatorController::Layer(const std::string& n, float weight) {
    layers.push_back({n, weight, {}, {}, {}});
    return layers.back();
}

// Rebuilds the runtime values index for index with the controller's lists, dropping earlier
// parameter values, triggers and layer weights. The controller's parameters, layers and states
// must keep their positions afterwards, because later lookups find an index there and use it here.
// A null controller leaves both lists empty.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (auto& p : controller_->parameters)
        params_.push_back({p.defaultFloat, p.defaultBool});
    for (auto& l : controller_->layers) {
        LayerRuntime r;
        r.weight = l.defaultWeight;
        layers_.push_back(r);
    }
    // Runs after layers_ is filled, because FindState rejects an index that is not below
    // layerCount(). An unknown default state falls back to state 0, and a layer without states
    // gets -1, which Advance skips.
    for (int i = 0; i < layerCount(); ++i) {
        int s = FindState(i, controller_->layers[static_cast<size_t>(i)].defaultState);
        layers_[static_cast<size_t>(i)].current = {
            s < 0 && !controller_->layers[static_cast<size_t>(i)].states.empty() ? 0 : s, 0, true};
    }
}

void Animator::SetOverrides(std::shared_ptr<AnimatorOverrideController> overrides) {
    overrides_ = std::move(overrides);
    // Only a different controller restarts the states. With the same one, playback keeps its time
    // and just the resolved clips change.
    if (overrides_ && overrides_->controller && overrides_->controller != controller_)
        SetController(overrides_->controller);
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
    return controller_ ? controller_->parameters : NoParameters();
}

bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
    for (auto& p : parameters())
        if (p.name == name && p.type == type) return true;
    return false;
}

// The first parameter with the name wins, whatever its type, so a later duplicate cannot be
// reached by name.
int Animator::FindParam(const std::string& name) const {
    auto& ps = parameters();
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetFloat(const std::string& n, float v) {
    if (int i = FindParam(n); i >= 0) params_[static_cast<size_t>(i)].f = v;
}
float Animator::GetFloat(const std::string& n) const {
    int i = FindParam(n);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (int i = FindParam(n); i >= 0) params_[static_cast<size_t>(i)].b = v;
}
bool Animator::GetBool(const std::string& n) const {
    int i = FindParam(n);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
// A trigger lives in the bool slot. It stays set until ResetTrigger or until Advance takes a
// transition that lists it as a condition.
void Animator::SetTrigger(const std::string& n) {
    SetBool(n, true);
}
void Animator::ResetTrigger(const std::string& n) {
    SetBool(n, false);
}
bool Animator::IsTriggerSet(const std::string& n) const {
    return GetBool(n);
}

int Animator::FindState(int layer, const std::string& name) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return -1;
    auto& st = controller_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < st.size(); ++i)
        if (st[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, const std::string& state) const {
    return FindState(layer, state) >= 0;
}

ClipPtr Animator::Resolve(const ClipPtr& c) const {
    if (c && overrides_) {
        // The key is the original clip's name. A missing entry or a null replacement falls back to
        // the original, and a replacement is not looked up again.
        auto it = overrides_->overrides.find(c->name);
        if (it != overrides_->overrides.end() && it->second) return it->second;
    }
    return c;
}

ClipPtr Animator::StateClip(const AnimatorState& s) const {
    if (s.blendClips.empty()) return Resolve(s.clip);
    // With thresholds 0, 2 and 5, a value of 3 is 3, 1 and 2 away and picks the clip at 2. The
    // strict comparison keeps the earlier clip on a tie, so 1 picks the clip at 0. The choice is
    // made anew on each call, so the clip may change while the state's time runs on.
    float v = GetFloat(s.blendParameter);
    const ClipPtr* best = &s.blendClips.front().second;
    float bestD = std::fabs(s.blendClips.front().first - v);
    for (auto& [th, c] : s.blendClips)
        if (float d = std::fabs(th - v); d < bestD) {
            bestD = d;
            best = &c;
        }
    return Resolve(*best);
}

float Animator::StateSpeed(const AnimatorState& s) const {
    float sp = s.speed;
    // A parameter name the controller does not have reads as 0, which freezes the state.
    if (!s.speedParameter.empty()) sp *= GetFloat(s.speedParameter);
    return sp;
}

// Seconds of clip time, without the state's speed. A state with no clip has length 0, so callers
// must check before dividing.
float Animator::StateLength(int layer, int state) const {
    if (state < 0) return 0;
    ClipPtr c = StateClip(controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)]);
    return c ? c->length : 0.0f;
}

// Conditions are joined by "and", so an empty list passes. An unknown parameter fails the
// transition in every mode, IfNot and NotEqual included.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        int i = FindParam(c.parameter);
        if (i < 0) return false;
        const AnimatorParameter& p = parameters()[static_cast<size_t>(i)];
        const ParamValue& v = params_[static_cast<size_t>(i)];
        // Numeric modes see 0 for a Bool or Trigger, whatever its state; If and IfNot read the
        // bool slot.
        float x = p.type == AnimatorParameterType::Float ? v.f : 0.0f;
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If:
            ok = v.b;
            break;
        case ConditionMode::IfNot:
            ok = !v.b;
            break;
        case ConditionMode::Greater:
            ok = x > c.threshold;
            break;
        case ConditionMode::Less:
            ok = x < c.threshold;
            break;
        case ConditionMode::Equals:
            ok = x == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = x != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(int layer, int to, float seconds, float offsetNormalized) {
    LayerRuntime& L = layers_[static_cast<size_t>(layer)];
    // With no fade time or no source state there is nothing to blend from, so the layer switches
    // at once. The offset is a fraction of the destination: 0.25 of a 2 s clip starts at 0.5 s.
    if (seconds <= 0 || L.current.state < 0) {
        L.current = {to, offsetNormalized * StateLength(layer, to), true};
        L.inTransition = false;
        return;
    }
    // Must come before current is overwritten. A cross-fade started during another drops the older
    // outgoing state, as a layer blends two states at most.
    L.previous = L.current;
    L.current = {to, offsetNormalized * StateLength(layer, to), true};
    L.fadeDuration = seconds;
    L.fadeTime = 0;
    L.inTransition = true;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int s = FindState(layer, state);
    if (s < 0) {
        Debug::LogWarning("Animator.Play: State could not be found: " + state, this);
        return;
    }
    LayerRuntime& L = layers_[static_cast<size_t>(layer)];
    // Returning here also leaves a running fade alone. For any other state a negative time becomes
    // 0 below.
    if (normalizedTime < 0 && L.current.state == s) return;
    L.current = {s, std::max(0.0f, normalizedTime) * StateLength(layer, s), true};
    L.inTransition = false;
    EnsureHook();
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    int s = FindState(layer, state);
    if (s < 0) {
        Debug::LogWarning("Animator.CrossFade: State could not be found: " + state, this);
        return;
    }
    LayerRuntime& L = layers_[static_cast<size_t>(layer)];
    // A duration of 0.25 from a 2 s state fades for 0.5 s. A source without a clip has length 0,
    // so the switch is immediate.
    float srcLen = L.current.state >= 0 ? StateLength(layer, L.current.state) : StateLength(layer, s);
    StartTransition(layer, s, normalizedDuration * srcLen, normalizedOffset);
    EnsureHook();
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].weight = weight;
}
float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// During a fade this reports the destination, which StartTransition has already made current. A
// bad layer or an empty one gives a default info with no name.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerRuntime& L = layers_[static_cast<size_t>(layer)];
    if (L.current.state < 0) return info;
    info.name =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(L.current.state)].name;
    info.length = StateLength(layer, L.current.state);
    // State time is not wrapped, so a looping clip runs past 1: 3 s into a 2 s clip reads 1.5.
    info.normalizedTime = info.length > 0 ? L.current.time / info.length : 0;
    return info;
}

void Animator::FireEvents(const ClipPtr& clip, float from, float to, bool includeStart) {
    if (!clip || clip->events().empty()) return;
    std::vector<const AnimationEvent*> due;
    clip->EventsBetween(from, to, includeStart, due);
    if (due.empty()) return;
    // Copies: a receiver may change the controller or destroy the object.
    std::vector<std::pair<std::string, MessageArg>> calls;
    for (auto* e : due)
        calls.emplace_back(e->functionName, e->argument);
    // Checked before each message, ahead of gameObject(). Once a receiver destroys or deactivates
    // the object, the remaining events are dropped.
    Ref<Animator> self(this);
    for (auto& [fn, arg] : calls) {
        if (!self || !gameObject()->activeInHierarchy()) return;
        gameObject()->SendMessage(fn, arg);
    }
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    Ref<Animator> self(this);
    // Scaled before anything uses it, so the animator's speed also stretches or shortens fades.
    dt *= speed;
    pose_.Clear();
    for (int li = 0; li < layerCount() && self; ++li) {
        const AnimatorLayer& layerDef = controller_->layers[static_cast<size_t>(li)];
        LayerRuntime& L = layers_[static_cast<size_t>(li)];
        if (L.current.state < 0) continue;
        // Transitions from the current state (or any state), unless a fade is running.
        if (!L.inTransition) {
            float len = StateLength(li, L.current.state);
            // A state without length counts as finished, so an exit time of up to 1 passes at
            // once.
            float norm = len > 0 ? L.current.time / len : 1.0f;
            const std::string& curName = layerDef.states[static_cast<size_t>(L.current.state)].name;
            // List order is priority: the first transition that passes the checks is taken and
            // ends the search.
            for (auto& t : layerDef.transitions) {
                bool fromHere = t.from == curName || t.from == "Any";
                // An "Any" transition into the running state would restart it each frame while its
                // conditions hold, hence the opt-in. One that names the state as its source may
                // return to itself without it.
                if (!fromHere || (t.to == curName && !t.canTransitionToSelf && t.from == "Any")) continue;
                if (t.conditions.empty() && !t.hasExitTime) continue;
                // An exit time of 0.75 on a 2 s clip opens at 1.5 s. As the time is not wrapped,
                // it stays open through later loops, not just at that moment.
                if (t.hasExitTime && norm < t.exitTime) continue;
                if (!ConditionsMet(t)) continue;
                int to = FindState(li, t.to);
                if (to < 0) continue;
                // Triggers are used up only after the destination is found, so a transition that
                // cannot run leaves them set. Later layers in this pass already see them cleared.
                for (auto& c : t.conditions) {
                    int pi = FindParam(c.parameter);
                    if (pi >= 0 &&
                        parameters()[static_cast<size_t>(pi)].type == AnimatorParameterType::Trigger)
                        params_[static_cast<size_t>(pi)].b = false;
                }
                // A duration of 0.1 on a 2 s source gives a 0.2 s fade.
                StartTransition(li, to, t.fixedDuration ? t.duration : t.duration * len, t.offset);
                break;
            }
        }
        // Time moves on; events of every clip with weight fire.
        auto step = [&](Playing& p) {
            const AnimatorState& s = layerDef.states[static_cast<size_t>(p.state)];
            ClipPtr clip = StateClip(s);
            // The clock and the fresh flag are updated before the events fire, so a receiver that
            // queries the animator sees the new time. Nothing is written through p after the call.
            // The fresh flag lets an event right at the start time count on the first step only.
            float from = p.time;
            p.time += dt * StateSpeed(s);
            bool fresh = p.fresh;
            p.fresh = false;
            FireEvents(clip, from, p.time, fresh);
        };
        // Kept to notice an event receiver that switches the state during the steps below.
        int curState = L.current.state;
        step(L.current);
        if (!self) return;
        if (L.inTransition) {
            step(L.previous);
            if (!self) return;
            // Fade time ignores the states' own speeds. When the fade ends here, this same frame
            // already samples the current state alone.
            L.fadeTime += dt;
            if (L.fadeTime >= L.fadeDuration) L.inTransition = false;
        }
        if (L.current.state != curState) continue; // an event changed the state; sample next frame
        // Pose of this layer.
        auto sample = [&](PoseBuffer& buf, const Playing& p, float w) {
            const AnimatorState& s = layerDef.states[static_cast<size_t>(p.state)];
            ClipPtr clip = StateClip(s);
            if (!clip) return;
            // Time is wrapped or clamped only for sampling; the stored time keeps running, which
            // exit times and event ranges rely on.
            float t = clip->IsLooping() ? AnimationClip::WrapTime(p.time, clip->length, clip->wrapMode)
                                        : std::clamp(p.time, 0.0f, clip->length);
            buf.Sample(*clip, t, transform(), w);
        };
        PoseBuffer layerPose;
        if (L.inTransition) {
            sample(layerPose, L.previous, 1.0f);
            // The incoming weight rises with the fade: 0.05 s into a 0.2 s fade it is 0.25.
            sample(layerPose, L.current, L.fadeDuration > 0 ? L.fadeTime / L.fadeDuration : 1.0f);
        } else {
            sample(layerPose, L.current, 1.0f);
        }
        // Layer 0 is the base and merges at full weight, whatever SetLayerWeight stored for it.
        pose_.MergeFrom(layerPose, li == 0 ? 1.0f : L.weight);
    }
    if (self) pose_.Apply();
}

void Animator::OnEnable() {
    Animators().emplace_back(this);
    EnsureHook();
}

void Animator::OnDisable() {
    std::erase_if(Animators(), [this](const Ref<Animator>& r) { return !r || r.get() == this; });
}

void Animator::UpdateAll() {
    // Walks a copy, because event receivers may enable or disable animators and so change the
    // list. One enabled during the walk waits for the next pass.
    auto list = Animators();
    for (auto& r : list) {
        Animator* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(Animators(), [](const Ref<Animator>& r) { return !r; });
}

} // namespace Engine
