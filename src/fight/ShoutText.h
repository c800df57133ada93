#pragma once
// The one shared shout label of the fight ("CRITICAL", "OVERKILL", "BOSS FIGHT!" and the
// exclamations of finisher hits) with its voice lines, sounds and vibration.
#include "audio/HapticEffect.h"
#include "engine/core/Component.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>
#include <string_view>

namespace Belmaro {

class ShoutText : public Engine::Component {
public:
    enum class ShoutTypes { Overkill = 0, MegaDamage = 1, Critical = 2, BossFight = 3 };

    // The exclamations of MegaDamage shouts; the voice line of index i is the sound bank's shout i.
    static constexpr std::array<std::string_view, 10> MegaDamageTexts{
        "DAAAAMN!",    "WOW!",    "THAT HURT", "NO WAY", "YEAH!!!!",
        "GET SMACKED", "GET OUT", "BRUTAL",    "OW",     "MARKED"};

    Engine::Ref<Engine::Text> MyText;
    Engine::Ref<Engine::Shadow> MyShadow;
    Engine::Ref<Engine::Outline> MyOutline;
    std::shared_ptr<HapticEffect> ShoutHaptic;
    bool voiceEnabled = true;

    // Restarts the label with the shout; the last shout wins the text and the animation.
    void Shout(ShoutTypes shoutType);
};

} // namespace Belmaro
