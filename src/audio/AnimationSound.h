#pragma once
// Lets animations play sounds: an animation event names an effect of the sound bank (or a
// registered sound group) and this component plays it, flat or at its own position in 3D.
#include "audio/SoundEffect.h"
#include "engine/core/Component.h"

namespace Belmaro {

class AnimationSound : public Engine::Component {
public:
    void PlaySoundEffect(SoundEffect* effect);
    void PlaySoundEffect3D(SoundEffect* effect);
    void PlaySoundGroup(SoundGroup* group);
    void PlaySoundGroup3D(SoundGroup* group);

    // Animation events: "PlaySoundEffect", "PlaySoundEffect3D" with an effect's name in the bank,
    // "PlaySoundGroup", "PlaySoundGroup3D" with a group's registered name.
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;
};

} // namespace Belmaro
