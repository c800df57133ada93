/*
 * Turns a launched name into effects or messages on target objects. The "LaunchEvent" message
 * arrives in ReceiveMessage, which hands its string to LaunchEvent; other messages go on to the
 * base class.
 */
#include "fight/AnimatorEvents.h"

#include "engine/anim/ParticleSystem.h"

namespace Belmaro {

void AnimatorEvents::LaunchEvent(const std::string& eventID) {
    // A message may change the list; walk a copy.
    const std::vector<AnimatedEvent> events = AnimatedEvents;
    for (const AnimatedEvent& e : events) {
        if (e.EventName != eventID) continue;
        Engine::GameObject* target = e.TargetObject.get();
        // An entry without a target is passed over, and later entries of the same name still run.
        if (!target) continue;
        if (e.AnimatedEventType == AnimatedEvent::EventType::ParticleEffect) {
            if (auto* effect = target->GetComponent<Engine::ParticleSystem>()) effect->Play();
        } else {
            target->SendMessage(e.StringValue);
        }
    }
}

bool AnimatorEvents::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId launch("LaunchEvent");
    if (id == launch) {
        LaunchEvent(Engine::ArgString(arg));
        return true;
    }
    return Component::ReceiveMessage(id, arg);
}

} // namespace Belmaro
