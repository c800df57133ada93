#pragma once
// The rate-the-game prompt, offered once. Its rate button opens the game's store page.
#include "framework/ui/Dialog.h"

#include <string>

namespace Belmaro {

class DialogRateUs : public Keel::UI::Dialog {
public:
    static std::string StoreLink(); // "market://details?id=" + the application identifier

    // The store's own prompt on iOS, this dialog elsewhere; either way the offer is made once.
    void OpenRateUsDialog();
    void RateButtonPressed();
};

// Write the application's product name or version into the text on their own object.
class ProductNameTag : public Keel::Managed {
public:
    void Construct() override;
};

class VersionTag : public Keel::Managed {
public:
    void Construct() override;
};

} // namespace Belmaro
