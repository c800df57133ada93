/*
 * Builds the dialogs shown after a level and for coin rewards. Each builder makes a frame, adds
 * the dialog's component to the frame's root, lays out pictures, captions and buttons on the
 * panel, and stores in the component the texts and groups it has to reach later. Values that
 * depend on play start as empty texts. Button clicks go back to the component through a Ref, which
 * either closes the dialog with a result number or calls one of its own handlers.
 */
#include "main/ResultDialogs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "screens/ButtonAd.h"
#include "screens/OutfitProgress.h"
#include "screens/WidgetAd.h"
#include "ui/DialogKit.h"

namespace MainContent {

using namespace Belmaro;
using namespace DialogKit;
using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

// The starting point for the captions' styles. It returns a copy, so a builder can change one
// field, such as the alignment, without touching other captions.
TextLook Look(int size, Color color = Color::white(), float outline = 4, float shadow = 6) {
    TextLook look;
    look.size = size;
    look.color = color;
    look.outline = outline;
    look.shadow = shadow;
    return look;
}

// Dark ink on the cream card, without a rim.
TextLook InkLook(int size) {
    TextLook look = Look(size, Ink, 0, 0);
    return look;
}

// An ad button: the green face with the ad mark while an ad is ready, a grey face with "NO AD
// YET" while none is; the caption texts sit above both.
template <class T>
T* AdButton(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    // Builds bottom to top: the hit area, the two faces, then whatever the caller adds to the
    // returned button. Captions must therefore be children of the button itself; inside one of the
    // groups they would vanish with that face.
    RectTransform* r = Rect(parent, name, position, size);
    T* button = r->gameObject()->template AddComponent<T>();
    button->TweenClick = true;
    // A fully transparent image over the whole button takes the clicks, so the area that can be
    // pressed stays the same whichever face shows.
    Engine::Image* hit = Tint(r, Color(1, 1, 1, 0), false);
    hit->raycastTarget = true;

    RectTransform* ready = Stretch(r, "GroupReady");
    Sliced(ready, ButtonArt(ButtonColor::Green), 66);
    // Hangs over the upper left corner: on a 600 by 170 button its centre is at (-280, 69), so the
    // 92 by 78 mark reaches 26 units past the left edge and 23 above the top.
    Icon(Rect(ready, "AdMark", {-size.x / 2 + 20, size.y / 2 - 16}, {92, 78}), "ui/menu/icon_ad.svg");
    RectTransform* waiting = Stretch(r, "GroupWaiting");
    Sliced(waiting, ButtonArt(ButtonColor::Grey), 66);
    // Centred 26 units below the button's lower edge, so a layout has to leave room there for this
    // line.
    Label(waiting, "NoAd", {0, -size.y / 2 - 26}, {size.x, 40}, "NO AD YET", Look(30, Cream, 3, 3));
    // Starts on the green face. WidgetAd receives both groups below, so that it can swap them.
    waiting->gameObject()->SetActive(false);

    auto* look = r->gameObject()->AddComponent<WidgetAd>();
    look->GroupReady.Reset(ready->gameObject());
    look->GroupWaiting.Reset(waiting->gameObject());
    button->WidgetAd.Reset(look);
    return button;
}

// A "no thanks" style control: a plain caption that takes clicks.
Keel::UI::Button* TextButton(Engine::Transform* parent, const std::string& name, const std::string& text,
                             Vector2 position, Vector2 size, Engine::Text** label) {
    RectTransform* r = Rect(parent, name, position, size);
    auto* button = r->gameObject()->AddComponent<Keel::UI::Button>();
    button->TweenClick = true;
    // The caption alone would leave gaps between its letters; the transparent image makes the
    // whole rect take the press.
    Tint(r, Color(1, 1, 1, 0), false)->raycastTarget = true;
    *label = Label(r, "Label", {0, 0}, size, text, Look(44, Color::white(), 4, 5));
    return button;
}

// A row of the stats box: the name on the left, an icon and a value on the right.
Engine::Text* StatRow(RectTransform* box, const std::string& name, float y, const std::string& icon,
                      const std::string& textName) {
    // The name is both the object's name and the words on the screen, so renaming a row changes
    // what the player reads. The value starts empty and is returned for the dialog to fill.
    TextLook left = InkLook(40);
    left.alignment = Engine::TextAnchor::MiddleLeft;
    Label(box, name, {-110, y}, {460, 70}, name, left);
    Icon(Rect(box, name + "Icon", {150, y}, {74, 74}), icon);
    TextLook right = Look(56, Gold, 4, 5);
    right.alignment = Engine::TextAnchor::MiddleLeft;
    return Label(box, textName, {300, y}, {220, 80}, "", right);
}

} // namespace

// Wires two ways out: the ad button closes with 1 while the dialog is interactive, and the plain
// decline closes without a number once its caption can be seen.
DialogGameWon* BuildDialogGameWon() {
    DialogFrame f = BuildDialogFrame("DialogGameWon", {880, 1340}, {0, -10});
    auto* dialog = f.root->gameObject()->AddComponent<DialogGameWon>();
    UseFrameClips(dialog, f);
    RectTransform* p = f.panel;

    Ribbon(p, "ui/menu/ribbon_gold.svg", "LEVEL COMPLETE!", 780);
    Label(p, "LevelCaption", {-70, 450}, {240, 70}, "LEVEL", InkLook(48));
    dialog->TextLevel.Reset(Label(p, "TextLevel", {90, 452}, {200, 90}, "", Look(80, Gold, 5, 6)));
    Icon(Rect(p, "Trophy", {0, 250}, {330, 330}), "ui/menu/trophy.svg");

    RectTransform* stats = Rect(p, "Stats", {0, -10}, {760, 200});
    Sliced(stats, "ui/menu/box_light.svg", 40);
    dialog->TextEnemiesDefeated.Reset(
        StatRow(stats, "ENEMIES DEFEATED", 46, "ui/menu/icon_fist.svg", "TextEnemiesDefeated"));
    dialog->TextStageBonus.Reset(StatRow(stats, "STAGE BONUS", -46, "ui/coin.svg", "TextStageBonus"));

    // The outfit bar: the next outfit's picture and a bar that fills with the level's gain.
    RectTransform* outfit = Rect(p, "Outfit", {0, -205}, {760, 130});
    Sliced(outfit, "ui/menu/box_dark.svg", 40);
    RectTransform* picture = Rect(outfit, "NextOutfitToUnlock", {-310, 0}, {110, 110});
    dialog->NextOutfitToUnlock.Reset(Icon(picture, "ui/coin.svg"));
    // The track is a window 560 wide and the fill is just as wide. The bar grows by sliding the
    // fill to the right under the mask, not by scaling it, which keeps its rounded ends in shape.
    RectTransform* track = Rect(outfit, "Track", {60, -18}, {560, 40});
    Sliced(track, "ui/bar_back.svg", 18);
    track->gameObject()->AddComponent<Engine::RectMask2D>();
    RectTransform* fillRect = Rect(track, "Fill", {-560, 0}, {560, 40});
    Engine::Image* fill = Sliced(fillRect, "ui/bar_fill_player.svg", 18);
    auto* bar = outfit->gameObject()->AddComponent<OutfitProgress>();
    bar->MovableBar.Reset(fill);
    // At -560 the fill lies wholly left of the track and is clipped away; at 0 it covers it. Half
    // way, at -280, the left half of the track is filled. Both numbers follow from the fill's
    // width, so a change to the width needs a change here.
    bar->EmptyBarLocation = -560;
    bar->FullBarLocation = 0;
    bar->ProgressBarTweenSpeed = 0.15f;
    TextLook small = Look(34, Cream, 3, 3);
    small.alignment = Engine::TextAnchor::MiddleLeft;
    // This caption and the unlocked one share the same place above the bar, so only one may be
    // active at a time; the bar starts with this one.
    RectTransform* fresh = Rect(outfit, "NewOutfit", {60, 30}, {560, 44});
    Label(fresh, "NEW OUTFIT", small);
    RectTransform* unlocked = Rect(outfit, "OutfitUnlocked", {60, 30}, {560, 44});
    Label(unlocked, "OUTFIT UNLOCKED!", small)->color = Gold;
    unlocked->gameObject()->SetActive(false);
    bar->NewOuttfit.Reset(fresh->gameObject());
    bar->OutfitUnlocked.Reset(unlocked->gameObject());
    dialog->OutfitProgress.Reset(bar);

    // The bonus: the multiplied award by watching an ad.
    auto* bonus = AdButton<ButtonAdLevelComplete>(p, "ButtonBonus", {0, -440}, {600, 170});
    // These texts go on the button, over both faces: the multiplier in an upper line, the coin and
    // the award in a lower one.
    dialog->TextAwardButtonMultiplier.Reset(
        Label(bonus->transform(), "Multiplier", {0, 38}, {400, 50}, "", Look(36, Cream, 3, 3)));
    Icon(Rect(bonus->transform(), "Coin", {-120, -22}, {70, 70}), "ui/coin.svg");
    // Left alignment fixes where the number starts: its box begins at 70 - 130 = -60, just right
    // of the coin's edge at -85, however many digits it has.
    TextLook amount = Look(64);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    dialog->TextAwardButton.Reset(Label(bonus->transform(), "Award", {70, -20}, {260, 80}, "", amount));
    // The click handlers keep a Ref and test it before use, since a raw pointer could not tell
    // them that the dialog is gone.
    Engine::Ref<DialogGameWon> self(dialog);
    bonus->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->Close(1);
    });

    // TextButton writes the caption here without a null test, so it needs a real variable to point
    // at. The dialog keeps the caption because its alpha decides below whether a press counts.
    Engine::Text* noThanks = nullptr;
    auto* decline = TextButton(p, "NoThanks", "NO THANKS", {0, -590}, {420, 90}, &noThanks);
    dialog->NoThanksText.Reset(noThanks);
    decline->ClickEvent.Subscribe(dialog, [self](bool) {
        // The late decline takes no press before it shows.
        if (self && self->NoThanksText && self->NoThanksText->color.a > 0.5f) self->Close();
    });
    return dialog;
}

// Offers two sets of controls, one with a revive and one without. The result numbers are this
// dialog's own: reviving closes with 0, while giving up and trying again both close with 1, so
// whoever reads the result treats those two alike.
DialogGameLost* BuildDialogGameLost() {
    DialogFrame f = BuildDialogFrame("DialogGameLost", {880, 1140}, {0, 10});
    auto* dialog = f.root->gameObject()->AddComponent<DialogGameLost>();
    UseFrameClips(dialog, f);
    RectTransform* p = f.panel;

    Ribbon(p, "ui/menu/ribbon_red.svg", "KNOCKED OUT!", 740);
    Label(p, "LevelCaption", {-70, 350}, {240, 70}, "LEVEL", InkLook(48));
    dialog->TextLevel.Reset(Label(p, "TextLevel", {90, 352}, {200, 90}, "", Look(80, Gold, 5, 6)));
    Icon(Rect(p, "Heart", {0, 140}, {300, 300}), "ui/menu/heart_broken.svg");
    Engine::Ref<DialogGameLost> self(dialog);

    // RetryControls and FailControls fill the same rect, so they are alternatives. The dialog
    // holds both groups to switch between them, and everything that belongs to one choice must sit
    // inside its group.
    RectTransform* retry = Rect(p, "RetryControls", {0, -250}, {760, 400});
    Label(retry, "Offer", {0, 110}, {740, 130}, "Watch an ad to get back up\nwith full health!", InkLook(40));
    auto* revive = AdButton<ButtonAdRetry>(retry, "ButtonRevive", {0, -60}, {560, 170});
    Label(revive->transform(), "Label", {20, 4}, {400, 100}, "REVIVE", Look(72));
    revive->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->Close(0);
    });
    dialog->RetryControls.Reset(retry->gameObject());

    Engine::Text* noThanks = nullptr;
    auto* giveUp = TextButton(retry, "GiveUp", "GIVE UP", {0, -200}, {420, 90}, &noThanks);
    dialog->NoThanksText.Reset(noThanks);
    giveUp->ClickEvent.Subscribe(dialog, [self](bool) {
        // The caption's alpha works as the switch: at 0.3 a press is ignored, at 0.6 it closes.
        // Restyling the caption with an alpha of 0.5 or less would also turn the button off.
        if (self && self->NoThanksText && self->NoThanksText->color.a > 0.5f) self->Close(1);
    });

    RectTransform* fail = Rect(p, "FailControls", {0, -250}, {760, 400});
    Label(fail, "NoRetries", {0, 110}, {740, 130}, "No revives left for this level.\nTrain up and try again!",
          InkLook(40));
    Engine::Text* label = nullptr;
    // PillButton hands its own caption back through label, and the words and size are set on it
    // afterwards.
    auto* again = PillButton(fail, "ButtonTryAgain", {0, -60}, {560, 170}, ButtonColor::Orange, &label);
    label->text = "TRY AGAIN";
    label->fontSize = 68;
    again->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->Close(1);
    });
    dialog->FailControls.Reset(fail->gameObject());
    return dialog;
}

// Unlike the other dialogs' buttons, both claims call a method of the dialog instead of Close, so
// the component decides what a claim does. Here the builder only checks that the dialog still
// exists and is interactive.
DialogOfflineCoins* BuildDialogOfflineCoins() {
    DialogFrame f = BuildDialogFrame("DialogOfflineCoins", {880, 1120}, {0, 20});
    auto* dialog = f.root->gameObject()->AddComponent<DialogOfflineCoins>();
    UseFrameClips(dialog, f);
    RectTransform* p = f.panel;

    Ribbon(p, "ui/menu/ribbon_blue.svg", "WELCOME BACK!", 760);
    Label(p, "Story", {0, 390}, {780, 120},
          "While you were away, your coin\ngenerator kept working:", InkLook(40));
    Icon(Rect(p, "Pile", {0, 170}, {360, 300}), "ui/menu/coin_pile.svg");
    RectTransform* box = Rect(p, "Amount", {0, -30}, {520, 120});
    Sliced(box, "ui/menu/box_dark.svg", 40);
    Icon(Rect(box, "Coin", {-170, 0}, {84, 84}), "ui/coin.svg");
    TextLook amount = Look(76, Gold, 5, 6);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    dialog->RewardText.Reset(Label(box, "RewardText", {60, 2}, {300, 100}, "", amount));
    Engine::Ref<DialogOfflineCoins> self(dialog);

    auto* multiplied = AdButton<ButtonAdCoinGenerator>(p, "ButtonClaimMultiplied", {0, -230}, {620, 170});
    // ClaimText takes the upper line of the ad button, and the coin with the multiplied amount the
    // lower one, as on the bonus button of the won dialog.
    dialog->ClaimText.Reset(
        Label(multiplied->transform(), "ClaimText", {0, 38}, {440, 50}, "", Look(38, Cream, 3, 3)));
    Icon(Rect(multiplied->transform(), "Coin", {-110, -22}, {66, 66}), "ui/coin.svg");
    TextLook big = Look(62);
    big.alignment = Engine::TextAnchor::MiddleLeft;
    dialog->ButtonReward2xText.Reset(Label(multiplied->transform(), "Amount", {80, -20}, {260, 80}, "", big));
    multiplied->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->OnButtonClaimMultiplied();
    });

    // No caption is asked for here, because the face holds a row of three parts: the word, a coin
    // and the amount. The amount's box starts at 160 - 80 = 80, right beside the coin's edge at
    // 77, and runs to 240, a little past the button's half width of 230, so a long number needs a
    // smaller font.
    auto* plain = PillButton(p, "ButtonClaimPlain", {0, -430}, {460, 140}, ButtonColor::Orange);
    Label(plain->transform(), "Claim", {-70, 4}, {200, 80}, "CLAIM", Look(52));
    Icon(Rect(plain->transform(), "Coin", {50, 2}, {54, 54}), "ui/coin.svg");
    TextLook small = Look(48);
    small.alignment = Engine::TextAnchor::MiddleLeft;
    dialog->ButtonRewardText.Reset(Label(plain->transform(), "Amount", {160, 4}, {160, 70}, "", small));
    plain->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->OnButtonClaim();
    });
    return dialog;
}

// The plainest of the dialogs: one text to fill and one button, which closes with 0.
DialogCoinsClaimed* BuildDialogCoinsClaimed() {
    DialogFrame f = BuildDialogFrame("DialogCoinsClaimed", {760, 760}, {0, 60});
    auto* dialog = f.root->gameObject()->AddComponent<DialogCoinsClaimed>();
    UseFrameClips(dialog, f);
    RectTransform* p = f.panel;

    Ribbon(p, "ui/menu/ribbon_gold.svg", "REWARD!", 600);
    Label(p, "Story", {0, 250}, {660, 70}, "Thanks for watching!", InkLook(44));
    Icon(Rect(p, "Pile", {0, 70}, {300, 250}), "ui/menu/coin_pile.svg");
    RectTransform* box = Rect(p, "Amount", {0, -110}, {480, 120});
    Sliced(box, "ui/menu/box_dark.svg", 40);
    Icon(Rect(box, "Coin", {-150, 0}, {84, 84}), "ui/coin.svg");
    // Aligned left so that the number starts at -70, clear of the coin's edge at -108, whatever
    // its length.
    TextLook amount = Look(76, Gold, 5, 6);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    dialog->CoinText.Reset(Label(box, "CoinText", {70, 2}, {280, 100}, "", amount));
    Engine::Text* label = nullptr;
    auto* collect = PillButton(p, "ButtonCollect", {0, -280}, {460, 150}, ButtonColor::Green, &label);
    label->text = "COLLECT";
    label->fontSize = 62;
    Engine::Ref<DialogCoinsClaimed> self(dialog);
    collect->ClickEvent.Subscribe(dialog, [self](bool) {
        if (self && self->Interactive()) self->Close(0);
    });
    return dialog;
}

} // namespace MainContent
