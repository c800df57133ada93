#pragma once
// A button that offers a rewarded ad: it takes presses only while an ad is ready for its
// placement, and checks availability once per AdCheckInterval seconds of unscaled time to show
// its ready or waiting look.
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"
#include "screens/WidgetAd.h"

#include <string>

namespace Belmaro {

class ButtonAd : public Keel::UI::Button {
public:
    float AdCheckInterval = 1.0f;
    Engine::Ref<Belmaro::WidgetAd> WidgetAd;

    // The rewarded placement this button offers; none here.
    virtual std::string GetAdId() const { return {}; }
    bool AdReady() const;

    // Runs the button's action only while an ad is ready; otherwise the press is ignored.
    void SubmitAction() override;
    void UpdateView() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

    float TimeElapsed() const { return timeElapsed_; }

protected:
    void ProcessWidget() override;

private:
    float timeElapsed_ = 0;
};

class ButtonAdClaimOutfit : public ButtonAd {
public:
    std::string GetAdId() const override;
};

class ButtonAdCoinGenerator : public ButtonAd {
public:
    std::string GetAdId() const override;
};

class ButtonAdLevelComplete : public ButtonAd {
public:
    std::string GetAdId() const override;
};

// The vault's offer of more keys; it also shows how many keys the ad gives.
class ButtonAdMoreChests : public ButtonAd {
public:
    Engine::Ref<Engine::Text> ButtonText;
    std::string GetAdId() const override;
    void UpdateView() override;
};

class ButtonAdRetry : public ButtonAd {
public:
    std::string GetAdId() const override;
};

class ButtonAdUpgrade : public ButtonAd {
public:
    std::string GetAdId() const override;
};

} // namespace Belmaro
