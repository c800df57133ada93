/*
 * Turns animation event messages into sounds. The message id picks the kind of sound and whether
 * it plays flat or at this object's position, and the string argument names what to look up. The
 * play methods accept null, so a failed lookup passes through them silently.
 */
#include "audio/AnimationSound.h"

#include "audio/Sounds.h"
#include "engine/core/Transform.h"

namespace Belmaro {

void AnimationSound::PlaySoundEffect(SoundEffect* effect) {
    if (effect) effect->Play(1, nullptr);
}

void AnimationSound::PlaySoundEffect3D(SoundEffect* effect) {
    if (effect) effect->Play3D(transform()->position(), 1, nullptr);
}

void AnimationSound::PlaySoundGroup(SoundGroup* group) {
    if (group) group->Play();
}

void AnimationSound::PlaySoundGroup3D(SoundGroup* group) {
    if (group) group->Play3D(transform()->position());
}

bool AnimationSound::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    // Function-local statics, so the four ids are built once, on the first message.
    static const Engine::MessageId effect2D("PlaySoundEffect"), effect3D("PlaySoundEffect3D"),
        group2D("PlaySoundGroup"), group3D("PlaySoundGroup3D");
    if (id == effect2D || id == effect3D) {
        // With no bank set or an unknown name, nothing plays, yet the message still counts as
        // handled and never reaches Component.
        SoundEffectPtr* found = The.Sounds ? The.Sounds->Find(Engine::ArgString(arg)) : nullptr;
        SoundEffect* fx = found ? found->get() : nullptr;
        id == effect2D ? PlaySoundEffect(fx) : PlaySoundEffect3D(fx);
        return true;
    }
    if (id == group2D || id == group3D) {
        SoundGroup* g = SoundGroup::Find(Engine::ArgString(arg));
        id == group2D ? PlaySoundGroup(g) : PlaySoundGroup3D(g);
        return true;
    }
    return Component::ReceiveMessage(id, arg);
}

} // namespace Belmaro
