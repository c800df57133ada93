#pragma once
// Named events that clips and scene events launch: each plays a particle effect or sends a
// named message to an object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace Belmaro {

struct AnimatedEvent {
    enum class EventType { ParticleEffect = 0, NamedMessage = 1 };
    std::string EventName;
    Engine::Ref<Engine::GameObject> TargetObject;
    EventType AnimatedEventType = EventType::ParticleEffect;
    std::string StringValue; // the message's name
};

class AnimatorEvents : public Engine::Component {
public:
    std::vector<AnimatedEvent> AnimatedEvents;

    // Runs every entry named `eventID`, in list order.
    void LaunchEvent(const std::string& eventID);

    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;
};

} // namespace Belmaro
