#pragma once
// The settings button (top right), the settings panel with its three switches, home button and
// consent withdrawal, and the rate-us prompt. Everything but the button starts hidden; the
// builder assigns the manager's DialogSettings and DialogRateUs when one is given.
#include "engine/core/Transform.h"
#include "flow/MainManager.h"
#include "screens/DialogRateUs.h"
#include "screens/DialogSettings.h"

namespace UIContent {

struct SettingsScreens {
    Belmaro::UIController* Controller = nullptr;
    Belmaro::DialogSettings* Settings = nullptr;
    Belmaro::DialogRateUs* RateUs = nullptr;
};

// Under `canvas`, a screens canvas.
SettingsScreens BuildSettingsScreens(Engine::Transform* canvas, Belmaro::MainManager* manager);

} // namespace UIContent
