#pragma once
// Clip playback and scene actions by event number, for clips and scene events that call
// InvokeEvent by name (the older clip-based animation system).
#include "engine/anim/Animation.h"
#include "engine/core/Event.h"
#include "framework/Managed.h"

#include <optional>
#include <string>
#include <vector>

namespace Belmaro {

class AnimationEventsManager : public Keel::Managed {
public:
    struct Event {
        enum class Type {
            Pass = 0,
            PlayAnimation = 1,
            PlayAnimationQueued = 2,
            CrossFadeAnimation = 3,
            StopAnimation = 4,
            SetSpeed = 5,
            Action = 6
        };
        std::string Name;
        Type EventType = Type::Pass;
        Engine::Ref<Engine::Animation> ClipPlayer;
        Engine::WrapMode ClipWrapMode = Engine::WrapMode::Default;
        Engine::PlayMode ClipPlayMode = Engine::PlayMode::StopSameLayer;
        Engine::QueueMode ClipQueueMode = Engine::QueueMode::CompleteOthers;
        float BlendFadeLength = 0.3f;
        bool DefaultClip = false;
        std::string ClipName;
        float Speed = 1.0f;
        Engine::Event<> Action;
    };
    std::vector<Event> Events;

    void InvokeEvent(int eventId);
    std::optional<std::string> GetClipName(const Event& e) const;

    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;
};

} // namespace Belmaro
