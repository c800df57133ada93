#include "main/ScreenAutoplay.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/IntroManager.h"
#include "flow/MainManager.h"
#include "flow/Transition.h"
#include "framework/ui/Button.h"
#include "game/Game.h"
#include "screens/ButtonAd.h"
#include "screens/DialogClaimOutfit.h"
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogFighters.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogIntro.h"
#include "screens/DialogNavigation.h"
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

// Where a dialog is drawn: its canvas's sorting order, then its place in the hierarchy.
std::vector<int> DrawOrder(Engine::Transform* t) {
    std::vector<int> path;
    Engine::Transform* root = t;
    for (; t; t = t->parent()) {
        path.insert(path.begin(), t->GetSiblingIndex());
        root = t;
    }
    const auto* canvas = root->gameObject()->GetComponent<Engine::Canvas>();
    path.insert(path.begin(), canvas ? canvas->sortingOrder : 0);
    return path;
}

// The dialog a player sees on top: of those open and shown, the one drawn last.
Keel::UI::Dialog* TopDialog() {
    Keel::UI::Dialog* top = nullptr;
    std::vector<int> topOrder;
    for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs()) {
        // The navigation bar sits under the start screen; it is not a screen to work.
        if (!d->gameObject()->activeInHierarchy() || dynamic_cast<DialogNavigation*>(d)) continue;
        std::vector<int> order = DrawOrder(d->transform());
        if (!top || order > topOrder) {
            top = d;
            topOrder = std::move(order);
        }
    }
    return top;
}

} // namespace

void ScreenAutoplay::Process() {
    const float dt = Engine::Time::unscaledDeltaTime;
    sincePress_ += dt;
    if (StepSwipe()) return;
    if (holding_) {
        // The finger comes up the frame after it went down: a click.
        Engine::Input::FeedButton(0, false);
        holding_ = false;
        return;
    }
    MainManager* main = MainManager::Inst.get();
    // The intro scene covers everything until it has faded out and gone.
    if (!main || IntroManager::Inst || OrvexSdk::Ads::IsShowing()) return;
    if (main->ScreenTransition && main->ScreenTransition->gameObject()->activeInHierarchy()) return;

    Keel::UI::Dialog* top = TopDialog();
    if (top != looking_.get()) {
        // Back from the roster is the same visit of the start screen.
        const bool fromRoster = dynamic_cast<DialogFighters*>(looking_.get()) != nullptr;
        looking_.Reset(top);
        lookedFor_ = 0;
        if (dynamic_cast<DialogIntro*>(top) && !fromRoster) {
            purchases_ = 0;
            rosterDone_ = false;
            ++visits_;
        }
        if (dynamic_cast<DialogFighters*>(top)) rosterStep_ = 0;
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
        return lost->FailControls ? RectOf(FindButton<Keel::UI::Button>(lost->FailControls->transform()))
                                  : nullptr;
    }
    if (auto* claim = dynamic_cast<DialogClaimOutfit*>(dialog)) {
        auto* button = FindButton<ButtonAdClaimOutfit>(root);
        if (TakesAd(button)) return RectOf(button);
        Engine::Text* loseIt = claim->LoseItText.get();
        return loseIt && loseIt->color.a >= 0.9f ? RectOf(loseIt) : nullptr;
    }
    if (dynamic_cast<DialogFighters*>(dialog)) return ChooseInRoster(dialog);
    if (dynamic_cast<DialogOfflineCoins*>(dialog)) {
        auto* multiplied = FindButton<ButtonAdCoinGenerator>(root);
        if (TakesAd(multiplied)) return RectOf(multiplied);
        return Find(root, "ButtonClaimPlain");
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
        if (state == WidgetUpgrade::State::Buy && Shown(card->ButtonBuy) &&
            card->CalculatePrice() <= Game::Coins && card->CalculatePrice() < price) {
            cheapest = card;
            price = card->CalculatePrice();
        }
    }
    if (cheapest) {
        ++purchases_;
        return RectOf(cheapest->ButtonBuy->transform());
    }
    // Now and then the roster, from the navigation bar's fighters button.
    if (!rosterDone_ && RosterEveryVisits > 0 && visits_ % RosterEveryVisits == 0) {
        rosterDone_ = true;
        MainManager* main = MainManager::Inst.get();
        auto* navigation = main ? dynamic_cast<DialogNavigation*>(main->DialogNavigation.get()) : nullptr;
        if (navigation && navigation->gameObject()->activeInHierarchy() &&
            navigation->NavigationButtons.size() > 2)
            if (Engine::GameObject* fighters = navigation->NavigationButtons[2].get())
                return static_cast<RectTransform*>(fighters->transform());
    }
    return intro->ButtonPlay.get();
}

RectTransform* ScreenAutoplay::ChooseInRoster(Keel::UI::Dialog* dialog) {
    auto* roster = static_cast<DialogFighters*>(dialog);
    if (roster->Sliding() || roster->DraggingPages()) return nullptr;
    switch (rosterStep_++) {
    case 0:
        // The next fighter's page, by a swipe to the left across the cards.
        Swipe(roster->ScrollView ? static_cast<RectTransform*>(roster->ScrollView->transform()) : nullptr,
              -260);
        return nullptr;
    case 1:
        return roster->ButtonNextPage ? RectOf(roster->ButtonNextPage.get()) : nullptr;
    case 2: {
        // A card of this page tried on: the first one shown.
        if (FighterPage* page = roster->Page(roster->PageId()))
            for (auto& card : page->OutfitCards)
                if (card && card->gameObject()->activeInHierarchy()) return RectOf(card.get());
        return nullptr;
    }
    default:
        return Find(dialog->transform(), "ButtonClose");
    }
}

void ScreenAutoplay::Swipe(RectTransform* area, float pixels) {
    if (!area) return;
    const auto corners = area->GetWorldCorners();
    const float width = corners[2].x - corners[0].x;
    swipeAt_ = {(corners[0].x + corners[2].x) / 2 - pixels / 2 * width / 1080.0f,
                (corners[0].y + corners[2].y) / 2};
    const int frames = 8;
    swipeStep_ = {pixels * width / 1080.0f / static_cast<float>(frames), 0};
    swipeFrames_ = frames;
    Engine::Input::FeedPointer(swipeAt_.x, swipeAt_.y);
    Engine::Input::FeedButton(0, true);
    sincePress_ = 0;
    ++presses_;
    Engine::Debug::Log("[autoplay] Swiped the roster");
}

bool ScreenAutoplay::StepSwipe() {
    if (swipeFrames_ <= 0) return false;
    swipeAt_ += swipeStep_;
    Engine::Input::FeedPointer(swipeAt_.x, swipeAt_.y);
    if (--swipeFrames_ == 0) Engine::Input::FeedButton(0, false);
    return true;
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
    Engine::Debug::Log("[autoplay] Pressed " + control->gameObject()->name());
}

} // namespace MainContent
