/*
 * Maps an event number to an entry in Events and drives that entry's clip player or runs its
 * action. A named message reaches InvokeEvent through ReceiveMessage, and GetClipName settles
 * which clip the entry means before the switch acts on it. A bad number or unusable entry ends in
 * a logged warning and changes no playback.
 */
#include "fight/AnimationEventsManager.h"

#include "engine/core/Debug.h"

namespace Belmaro {

// A returned name also proves that ClipPlayer is set, because the player is tested first.
// InvokeEvent relies on this when it uses the player after testing the clip alone.
std::optional<std::string> AnimationEventsManager::GetClipName(const Event& e) const {
    const Engine::Animation* player = e.ClipPlayer.get();
    if (!player) return std::nullopt;
    if (e.DefaultClip) {
        if (!player->clip) return std::nullopt;
        return player->clip->name;
    }
    if (e.ClipName.empty()) return std::nullopt;
    return e.ClipName;
}

void AnimationEventsManager::InvokeEvent(int eventId) {
    if (eventId < 0 || eventId >= static_cast<int>(Events.size())) {
        Engine::Debug::LogWarning("<i>InvokeEvent</i> requested event <b>" + std::to_string(eventId) +
                                      "</b>. <i>Events</i> array length is " + std::to_string(Events.size()),
                                  this);
        return;
    }
    Event& e = Events[static_cast<size_t>(eventId)];
    const std::optional<std::string> clip = GetClipName(e);
    Engine::Animation* player = e.ClipPlayer.get();
    auto invalid = [&] {
        Engine::Debug::LogWarning(
            "Invalid data supplied for animated event <b>" + std::to_string(eventId) + "</b>", this);
    };
    auto setWrap = [&] {
        // The player may have no state under this name; the wrap mode is then left alone and
        // playback is still requested.
        if (Engine::AnimationState* s = player->State(*clip)) s->wrapMode = e.ClipWrapMode;
    };
    using Type = Event::Type;
    switch (e.EventType) {
    case Type::Pass:
        break;
    case Type::PlayAnimation:
        if (!clip) return invalid();
        setWrap();
        player->Play(*clip, e.ClipPlayMode);
        break;
    case Type::PlayAnimationQueued:
        if (!clip) return invalid();
        setWrap();
        player->PlayQueued(*clip, e.ClipQueueMode, e.ClipPlayMode);
        break;
    case Type::CrossFadeAnimation:
        if (!clip) return invalid();
        setWrap();
        player->CrossFade(*clip, e.BlendFadeLength, e.ClipPlayMode);
        break;
    case Type::StopAnimation:
        // Stopping needs no clip name, so this case tests the player itself.
        if (!player) return invalid();
        player->Stop();
        break;
    case Type::SetSpeed:
        if (!clip) return invalid();
        if (Engine::AnimationState* s = player->State(*clip)) s->speed = e.Speed;
        break;
    case Type::Action:
        e.Action();
        break;
    }
}

bool AnimationEventsManager::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId invoke("InvokeEvent");
    if (id == invoke) {
        // The fallback of -1 fails the range check, so it ends in the warning there.
        InvokeEvent(Engine::ArgInt(arg, -1));
        return true;
    }
    return Managed::ReceiveMessage(id, arg);
}

} // namespace Belmaro
