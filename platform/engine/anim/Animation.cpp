/*
 * Keeps a list of named clip states per player and, once a frame, turns them into a pose on the
 * object's transforms. Play, CrossFade and PlayQueued only set flags, weights and times on the
 * states; Advance later moves them on, sends their events, retires finished clips, starts a queued
 * one and samples the result through the pose buffer. Enabled players sit in one shared list,
 * which a loop hook walks. Event receivers can run code that changes the states or removes the
 * player in the middle of an update, so pointers into the state list must be fetched again after
 * events are sent.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Ref<Animation>>& Players() {
    static std::vector<Ref<Animation>> p;
    return p;
}
// Registers the frame hook on first use; later calls do nothing, so each path that starts a clip
// can call it freely.
void EnsureHook() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Loop::AddHook(
            FramePhase::Animation, [] { Animation::UpdateAll(); }, 0);
    }
}
} // namespace

// Adding under a name already held swaps the clip but keeps that state's time, weight and playing
// flag. A new name can reallocate the list, which invalidates pointers obtained earlier from
// State.
void Animation::AddClip(ClipPtr c, const std::string& name) {
    if (!c) return;
    std::string n = name.empty() ? c->name : name;
    if (AnimationState* s = State(n)) {
        s->clip = std::move(c);
        return;
    }
    AnimationState s;
    s.name = n;
    s.clip = std::move(c);
    states_.push_back(std::move(s));
}

ClipPtr Animation::GetClip(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name && !s.queued) return s.clip;
    return nullptr;
}

// A queued copy shares its name with the real state, so it is skipped here; otherwise callers
// could restart or stop the waiting copy instead.
AnimationState* Animation::State(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name && !s.queued) return &s;
    return nullptr;
}

// A refused start returns before anything is changed, so the clips already playing and the queue
// carry on.
bool Animation::Play(const std::string& name, PlayMode) {
    AnimationState* s = State(name);
    // The engine does not start clips on inactive objects.
    if (!s || !s->clip || !gameObject()->activeInHierarchy()) return false;
    // One layer here: both modes stop the others.
    std::erase_if(states_, [](const AnimationState& x) { return x.queued; });
    // Erasing queued entries shifts later ones down, so the earlier pointer may now point at
    // another state. The lookup cannot fail this time, because only queued entries were removed.
    s = State(name);
    for (auto& o : states_)
        if (&o != s) {
            o.enabled = false;
            o.weight = 0;
        }
    s->enabled = true;
    s->time = 0;
    s->weight = s->targetWeight = 1;
    s->fadeSpeed = 0;
    s->stopWhenFaded = false;
    // Makes the next event pass include its start time, so an event at time 0 is sent.
    s->firstFrame = true;
    EnsureHook();
    return true;
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    if (!GetClip(clip->name)) AddClip(clip);
    return Play(clip->name, mode);
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode) {
    AnimationState* s = State(name);
    if (!s || !s->clip) return;
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    if (!s->enabled) {
        s->time = 0;
        s->weight = 0;
        s->firstFrame = true;
    }
    s->enabled = true;
    s->targetWeight = 1;
    s->fadeSpeed = 1.0f / fadeLength;
    s->stopWhenFaded = false;
    for (auto& o : states_)
        if (&o != s && o.enabled) {
            o.targetWeight = 0;
            o.fadeSpeed = 1.0f / fadeLength;
            o.stopWhenFaded = true;
        }
    EnsureHook();
}

bool Animation::PlayQueued(const std::string& name, QueueMode queue, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s || !s->clip) return false;
    if (queue == QueueMode::PlayNow || !isPlaying()) return Play(name, mode);
    // Copied by value, since push_back may move the state that s points to. The copy stays
    // disabled, so isPlaying does not count it and it cannot hold itself back.
    AnimationState q = *s;
    q.queued = true;
    q.enabled = false;
    q.time = 0;
    q.weight = 0;
    states_.push_back(std::move(q));
    EnsureHook();
    return true;
}

void Animation::Stop() {
    std::erase_if(states_, [](const AnimationState& x) { return x.queued; });
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
    }
}

// Queued copies of the same name survive this call, and one can start on the next advance if
// nothing else is playing.
void Animation::Stop(const std::string& name) {
    if (AnimationState* s = State(name)) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

void Animation::Rewind() {
    for (auto& s : states_)
        s.time = 0;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = State(name)) s->time = 0;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name && s.enabled) return true;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

// States blend in list order, each pulling the buffered value toward its own by its weight, so
// order affects the result while several are playing. The weight is capped at 1 because a larger
// one would overshoot the sampled value.
void Animation::Sample() {
    pose_.Clear();
    for (auto& s : states_)
        if (s.enabled && s.clip)
            pose_.Sample(*s.clip, AnimationClip::WrapTime(s.time, s.length(), s.EffectiveWrap()), transform(),
                         std::min(1.0f, s.weight));
    pose_.Apply();
}

void Animation::OnEnable() {
    Players().emplace_back(this);
    EnsureHook();
    if (playAutomatically && clip) Play();
}

// Leaves the states untouched, so clips that were playing resume where they stood when the player
// is enabled again, unless automatic play restarts the default one.
void Animation::OnDisable() {
    std::erase_if(Players(), [this](const Ref<Animation>& r) { return !r || r.get() == this; });
}

// Sends the events lying between two state times. Everything needed from s is read before the
// first message, because a receiver may reallocate the list and leave s dangling; self tells
// whether the player still exists.
void Animation::FireEvents(AnimationState& s, float from, float to) {
    if (!s.clip || s.clip->events().empty()) return;
    float len = s.length();
    WrapMode wrap = s.EffectiveWrap();
    bool looping = wrap == WrapMode::Loop && len > 0;
    Ref<Animation> self(this);
    // Copy: a receiver may change this player's clips.
    auto events = s.clip->events();
    auto fire = [&](float a, float b, bool includeStart) {
        for (const AnimationEvent& e : events) {
            bool in = includeStart ? (e.time >= a && e.time <= b) : (e.time > a && e.time <= b);
            if (in && self) gameObject()->SendMessage(e.functionName, e.argument);
        }
    };
    bool first = s.firstFrame;
    if (!looping) {
        fire(from, std::min(to, len), first);
        return;
    }
    float a = from;
    float remaining = to - from;
    // Splits the step at each loop end. With length 1, a step from 0.75 to 1.25 first covers 0.75
    // to 1, then 0 to 0.25 of the next lap.
    while (remaining > 0 && self) {
        float base = a - std::fmod(a, len);
        float localA = a - base;
        float localB = std::min(localA + remaining, len);
        fire(localA, localB, first);
        // Ranges normally leave out their start so that an event is not sent twice; a new lap must
        // include it, or an event at time 0 would be missed.
        first = localB >= len;
        remaining -= localB - localA;
        a = base + localB;
        if (localB >= len) a = base + len;
    }
}

void Animation::Advance(float dt) {
    Ref<Animation> self(this);
    // Fades.
    for (auto& s : states_) {
        if (!s.enabled || s.fadeSpeed <= 0) continue;
        if (s.weight < s.targetWeight) {
            s.weight = std::min(s.targetWeight, s.weight + s.fadeSpeed * dt);
        } else {
            s.weight = std::max(s.targetWeight, s.weight - s.fadeSpeed * dt);
        }
        // Exact comparison works here because min and max return the target itself once it is
        // reached.
        if (s.weight == s.targetWeight) {
            s.fadeSpeed = 0;
            if (s.stopWhenFaded && s.weight <= 0) s.enabled = false;
        }
    }
    // The count is fixed up front, so states added by event receivers wait for the next frame; the
    // size is still checked because receivers can also shrink the list.
    size_t n = states_.size();
    for (size_t i = 0; i < n && self && i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled) continue;
        float from = s.time;
        s.time += dt * s.speed;
        float to = s.time;
        std::string name = s.name;
        FireEvents(s, from, to);
        if (!self || i >= states_.size()) return;
        // Looked up again by index, since the reference s may be stale after the events.
        AnimationState& st = states_[i];
        st.firstFrame = false;
        WrapMode w = st.EffectiveWrap();
        if ((w == WrapMode::Once || w == WrapMode::Default) && st.time >= st.length()) {
            // Show the last frame, then stop.
            st.time = st.length();
            // The final pose is written directly at full weight, because the state is disabled
            // just below and the Sample at the end would pass over it.
            pose_.Clear();
            pose_.Sample(*st.clip, st.length(), transform(), 1.0f);
            pose_.Apply();
            st.enabled = false;
            st.time = 0;
            st.weight = 0;
        }
    }
    if (!self) return;
    // A queued clip starts when nothing else plays.
    if (!isPlaying()) {
        auto it =
            std::find_if(states_.begin(), states_.end(), [](const AnimationState& s) { return s.queued; });
        if (it != states_.end()) {
            // The queued entry only marks a turn: it is copied out, removed, and the real state of
            // that name is started. Entries are appended, so the oldest goes first.
            AnimationState q = *it;
            states_.erase(it);
            if (AnimationState* s = State(q.name)) {
                s->enabled = true;
                s->time = 0;
                s->weight = s->targetWeight = 1;
                s->firstFrame = true;
            }
        }
    }
    if (isPlaying()) Sample();
}

void Animation::UpdateAll() {
    // Works on a copy, because events can enable or disable players and so alter the shared list
    // during the loop.
    auto players = Players();
    for (auto& r : players) {
        Animation* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(Players(), [](const Ref<Animation>& r) { return !r; });
}

} // namespace Engine
