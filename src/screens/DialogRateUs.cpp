/*
 * Routes the rating offer by platform, records it in the save at the moment it is made, and opens
 * the store link from the dialog's button; two small tags fill their own text when constructed.
 */
#include "screens/DialogRateUs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "sdk/Sdk.h"

namespace Belmaro {

std::string DialogRateUs::StoreLink() {
    return "market://details?id=" + Engine::Application::identifier();
}

void DialogRateUs::OpenRateUsDialog() {
    if (Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer) {
        OrvexSdk::Sdk::ShowRateAppPopup();
    } else {
        gameObject()->SetActive(true);
        Open(DefaultShowTransitionClipName, nullptr, nullptr);
    }
    // Set on both branches as the offer is made, so closing the dialog without pressing the rate
    // button still counts. The save comes after it so that it includes the flag.
    Game::SetRateUsClicked(true);
    Game::SaveData(true, false);
}

void DialogRateUs::RateButtonPressed() {
    // Opened as one argument, never through a shell; a refused link is reported, not fatal.
    if (!Engine::Application::OpenURL(StoreLink()))
        Engine::Debug::LogWarning("The store page could not be opened: " + StoreLink(), this);
    Close(0);
}

void ProductNameTag::Construct() {
    if (auto* text = gameObject()->GetComponent<Engine::Text>())
        text->text = Engine::Application::productName();
}

void VersionTag::Construct() {
    if (auto* text = gameObject()->GetComponent<Engine::Text>()) text->text = Engine::Application::version();
}

} // namespace Belmaro
