/*
 * Compares the running platform with the chosen one on waking and, on a match, switches the object
 * on for Enable or off for Disable.
 */
#include "devtools/PlatformOption.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Belmaro {

void PlatformOption::Awake() {
    const Engine::RuntimePlatform platform = Engine::Application::platform();
    const bool matches =
        (platform == Engine::RuntimePlatform::Android && ChosenPlatform == PlatformChoice::Android) ||
        (platform == Engine::RuntimePlatform::IPhonePlayer && ChosenPlatform == PlatformChoice::IOS);
    if (matches) gameObject()->SetActive(ChosenType == ChoiceType::Enable);
}

} // namespace Belmaro
