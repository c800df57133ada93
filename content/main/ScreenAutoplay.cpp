#include "main/ScreenAutoplay.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "flow/MainManager.h"
#include "flow/Transition.h"
#include "framework/ui/Button.h"
#include "game/Game.h"
#include "screens/ButtonAd.h"
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogIntro.h"
#include "screens/DialogOfflineCoins.h"
#include "screens/WidgetUpgrade.h"
#include "sdk/Ads.h"

#include <climits>
#include <vector>

namespace MainContent {

using namespace Belmaro;
using Engine::RectTransform;

namespace {

// The active object named `name` at or below `t`.
RectTransform* Find(Engine::Transform* t, const std::string& name) {
    if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
    if (t->gameObject()->name() == name) return static_cast<RectTransform*>(t);
    for (Engine::Transform* child : t->children())
        if (RectTransform* found = Find(child, name)) return found;
    return nullptr;
}

// The first active button at or below `t` of type T.
template <class T> T* FindButton(Engine::Transform* t) {
    if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
    if (T* b = t->gameObject()->GetComponent<T>()) return b;
    for (Engine::Transform* child : t->children())
        if (T* b = FindButton<T>(child)) return b;
    return nullptr;
}

RectTransform* RectOf(Engine::Component* c) {
    return c ? static_cast<RectTransform*>(c->transform()) : nullptr;
}

bool Shown(const Engine::Ref<Engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// The player takes an offer only when the provider plays ads to the end and one is ready.
bool TakesAd(ButtonAd* button) {
    return button && OrvexSdk::Ads::Mode() == OrvexSdk::AdMode::Reward && button->AdReady();
}

// A late decline control is pressed once it has shown.
RectTransform* WhenShown(Engine::Text* text) {
    if (!text || text->color.a < 0.9f) return nullptr;
    return RectOf(text->transform()->parent());
}

// The dialog a player sees on top: the last opened that is shown and takes input.
Keel::UI::Dialog* TopDialog() {
    Keel::UI::Dialog* top = nullptr;
    for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs())
        if (d->gameObject()->activeInHierarchy()) top = d;
    return top;
}

} // namespace

void ScreenAutoplay::Process() {
    const float dt = Engine::Time::unscaledDeltaTime;
    sincePress_ += dt;
    if (holding_) {
        // The finger comes up the frame after it went down: a click.
        Engine::Input::FeedButton(0, false);
        holding_ = false;
        return;
    }
    MainManager* main = MainManager::Inst.get();
    if (!main || OrvexSdk::Ads::IsShowing()) return;
    if (main->ScreenTransition && main->ScreenTransition->gameObject()->activeInHierarchy()) return;

    Keel::UI::Dialog* top = TopDialog();
    if (top != looking_.get()) {
        looking_.Reset(top);
        lookedFor_ = 0;
        if (dynamic_cast<DialogIntro*>(top)) purchases_ = 0;
    }
    if (!top) return;
    lookedFor_ += dt;
    if (lookedFor_ < ReadingTime || sincePress_ < BetweenPresses || !top->Interactive()) return;
    if (RectTransform* control = Choose(top)) Press(control);
}

RectTransform* ScreenAutoplay::Choose(Keel::UI::Dialog* dialog) {
    Engine::Transform* root = dialog->transform();
    if (dynamic_cast<DialogIntro*>(dialog)) return ChooseOnStartScreen(dialog);
    if (auto* won = dynamic_cast<DialogGameWon*>(dialog)) {
        auto* bonus = FindButton<ButtonAdLevelComplete>(root);
        if (TakesAd(bonus)) return RectOf(bonus);
        return WhenShown(won->NoThanksText.get());
    }
    if (auto* lost = dynamic_cast<DialogGameLost*>(dialog)) {
        if (Shown(lost->RetryControls)) {
            auto* revive = FindButton<ButtonAdRetry>(lost->RetryControls->transform());
            if (TakesAd(revive)) return RectOf(revive);
            return WhenShown(lost->NoThanksText.get());
        }
        return lost->FailControls ? RectOf(FindButton<Keel::UI::Button>(lost->FailControls->transform())) : nullptr;
    }
    if (dynamic_cast<DialogOfflineCoins*>(dialog)) {
        auto* multiplied = FindButton<ButtonAdCoinGenerator>(root);
        if (TakesAd(multiplied)) return RectOf(multiplied);
        return Find(root, "ButtonClaim");
    }
    // Confirmations and anything else: the first button that is not an ad offer.
    for (Engine::Transform* child : root->children()) {
        if (auto* button = FindButton<Keel::UI::Button>(child))
            if (!dynamic_cast<ButtonAd*>(button)) return RectOf(button);
    }
    return nullptr;
}

RectTransform* ScreenAutoplay::ChooseOnStartScreen(Keel::UI::Dialog* dialog) {
    auto* intro = static_cast<DialogIntro*>(dialog);
    // Coins waiting in the generator are claimed first; then the cheapest upgrade bought, or the
    // free one taken; then play.
    WidgetUpgrade* cheapest = nullptr;
    int price = INT_MAX;
    for (auto& ref : intro->Upgrades) {
        WidgetUpgrade* card = ref.get();
        if (!card || !card->gameObject()->activeInHierarchy()) continue;
        const WidgetUpgrade::State state = card->GetState();
        if (state == WidgetUpgrade::State::Claim && Shown(card->ButtonClaim))
            return RectOf(card->ButtonClaim->transform());
        if (purchases_ >= MaxPurchasesPerVisit) continue;
        if (state == WidgetUpgrade::State::WatchAd && Shown(card->ButtonWatch)) {
            auto* watch = card->ButtonWatch->GetComponent<ButtonAd>();
            if (TakesAd(watch)) {
                ++purchases_;
                return RectOf(card->ButtonWatch->transform());
            }
        }
        if (state == WidgetUpgrade::State::Buy && Shown(card->ButtonBuy) && card->CalculatePrice() <= Game::Coins &&
            card->CalculatePrice() < price) {
            cheapest = card;
            price = card->CalculatePrice();
        }
    }
    if (cheapest) {
        ++purchases_;
        return RectOf(cheapest->ButtonBuy->transform());
    }
    return intro->ButtonPlay.get();
}

void ScreenAutoplay::Press(RectTransform* control) {
    if (!control) return;
    const auto corners = control->GetWorldCorners();
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    Engine::Input::FeedPointer(x, y);
    Engine::Input::FeedButton(0, true);
    holding_ = true;
    sincePress_ = 0;
    ++presses_;
    lastPressed_ = control->gameObject()->name();
}

} // namespace MainContent
