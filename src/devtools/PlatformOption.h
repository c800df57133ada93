#pragma once
// An object shown or hidden on one platform only (a store's own button, say); on other
// platforms it is left as it is.
#include "engine/core/Component.h"

namespace Belmaro {

class PlatformOption : public Engine::Component {
public:
    enum class PlatformChoice { Android = 0, IOS = 1 };
    enum class ChoiceType { Enable = 0, Disable = 1 };

    PlatformChoice ChosenPlatform = PlatformChoice::Android;
    ChoiceType ChosenType = ChoiceType::Enable;

    void Awake() override;
};

} // namespace Belmaro
