/*
 * Builds the settings panel, the rate prompt and the buttons that open and close the settings.
 * Both dialogs are put together the same way: a root switched off first, a dimmer, clips, the
 * dialog component, then a panel whose controls call back into that component. The callbacks hold
 * an Engine::Ref and test it before use. The open and close buttons come last, because their
 * UIController is given the settings dialog that has just been built.
 */
#include "ui/SettingsDialog.h"

#include "engine/core/GameObject.h"
#include "framework/ui/Toggle.h"
#include "ui/UiKit.h"

#include <string>

namespace UIContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

const std::string Art = "ui/screens/";
const Color SwitchOn = Color::Hex("#45C23A");
const Color SwitchOff = Color::Hex("#A19BA5");
const Color Dim{0.08f, 0.03f, 0.12f, 0.72f};
const Color InkText = Color::Hex("#4A2D5C");

// A full-screen dimmer that also keeps presses from reaching what lies under the dialog.
void Dimmer(Engine::Transform* root) {
    RectTransform* dim = Stretch(root, "Dim");
    dim->SetOffsetMin({-200, -200});
    dim->SetOffsetMax({200, 200});
    Tint(dim, Dim, true);
}

// The title follows the panel's height: at 860 its centre is 860 * 0.43 - 4 = 365.8 above the
// middle, about 64 below the top edge; at 760 it is 322.8. The panel sits 40 above the root's
// centre, which counts for whatever is placed against it from outside.
RectTransform* Panel(Engine::Transform* root, Vector2 size, const std::string& title) {
    RectTransform* panel = Rect(root, "Panel", {0, 40}, size);
    Picture(panel, Art + "panel.svg", true);
    Label(panel, "Title", {0, size.y * 0.43f - 4}, {size.x - 160, 80}, title,
          {.size = 60, .outline = 4, .shadow = 5});
    return panel;
}

// Returns the toggle with its parts linked but no listener; the caller stores it and subscribes.
// It starts as on, so the knob is created at the on position to match.
Keel::UI::Toggle* Switch(RectTransform* panel, const std::string& caption, const std::string& icon, float y) {
    RectTransform* row = Rect(panel, caption, {0, y}, {720, 120});
    Picture(Rect(row, "Icon", {-300, 0}, {96, 96}), Art + icon, false, true);
    Label(row, "Caption", {-70, 0}, {300, 80}, caption,
          {.size = 50,
           .color = InkText,
           .alignment = Engine::TextAnchor::MiddleLeft,
           .outline = 0,
           .shadow = 0});
    RectTransform* track = Rect(row, "Switch", {250, 0}, {180, 96});
    auto* background = Picture(track, Art + "toggle_track.svg", true);
    // PosOn and PosOff have no picture and only mark where the knob rests. At 42 either side of
    // the middle, the 80 wide knob stops 8 short of the end of the 180 wide track.
    RectTransform* on = Rect(track, "PosOn", {42, 4}, {10, 10});
    RectTransform* off = Rect(track, "PosOff", {-42, 4}, {10, 10});
    RectTransform* knob = Rect(track, "Handle", {42, 4}, {80, 84});
    Picture(knob, Art + "toggle_knob.svg");
    auto* toggle = track->gameObject()->AddComponent<Keel::UI::Toggle>();
    toggle->On = true;
    toggle->ColorOn = SwitchOn;
    toggle->ColorOff = SwitchOff;
    toggle->Handle.Reset(knob);
    toggle->PosOn.Reset(on);
    toggle->PosOff.Reset(off);
    toggle->BackgroundImage.Reset(background);
    return toggle;
}

DialogSettings* BuildSettings(Engine::Transform* canvas) {
    RectTransform* root = Stretch(canvas, "DialogSettings");
    GameObject* go = root->gameObject();
    // Switched off before the parts and components are added, so the dialog is not on screen half
    // built.
    go->SetActive(false);
    Dimmer(root);
    Engine::Animation* clips = AddDialogAnimations(go, true);
    auto* settings = go->AddComponent<DialogSettings>();
    settings->Animations.Reset(clips);

    RectTransform* panel = Panel(root, {880, 860}, "SETTINGS");
    Engine::Ref<DialogSettings> ref(settings);
    // Rows stand 136 apart and are 120 tall, leaving 16 between them. A fourth at -208 would land
    // on the consent button at -196.
    settings->ToggleMusic.Reset(Switch(panel, "Music", "icon_music.svg", 200));
    settings->ToggleSounds.Reset(Switch(panel, "Sound", "icon_sound.svg", 64));
    settings->ToggleHaptics.Reset(Switch(panel, "Vibration", "icon_vibration.svg", -72));
    // Subscribed after Switch has set On to true, so that starting value does not reach the dialog
    // as if the player had flipped it.
    settings->ToggleMusic->ToggleEvent.Subscribe(settings, [ref](bool on) {
        if (ref) ref->MusicToggled(on);
    });
    settings->ToggleSounds->ToggleEvent.Subscribe(settings, [ref](bool on) {
        if (ref) ref->SoundsToggled(on);
    });
    settings->ToggleHaptics->ToggleEvent.Subscribe(settings, [ref](bool on) {
        if (ref) ref->HapticsToggled(on);
    });

    // Pinned on the panel's lower edge, so the panel reads whole while it is hidden.
    RectTransform* home = Rect(panel, "ButtonHome", {0, -440}, {520, 130});
    MakeButton(home, Art + "button_wide_red.svg", [ref] {
        if (ref) ref->HomeButton();
    });
    Picture(Rect(home, "Icon", {-170, 6}, {80, 80}), Art + "icon_home.svg", false, true);
    Label(home, "Caption", {40, 6}, {360, 80}, "LEAVE LEVEL", {.size = 46});
    settings->ButtonHome.Reset(home->gameObject());

    RectTransform* consent = Rect(panel, "ButtonWithdrawConsent", {0, -196}, {600, 70});
    MakeButton(consent, "", [ref] {
        if (ref) ref->WithdrawConsentButton();
    });
    // Alpha 0 leaves nothing to see, while the true flag keeps the whole 600 by 70 area taking
    // presses, not just the letters.
    Tint(consent, Color(1, 1, 1, 0), true);
    Label(consent, "Caption", {0, 0}, {600, 60}, "Withdraw privacy consent",
          {.size = 32, .color = InkText, .outline = 0, .shadow = 0});

    // Name and version meet around the middle: the right-aligned name ends at -8 and the
    // left-aligned version starts at 8, so they stay together while each fits its box.
    RectTransform* tags = Rect(panel, "Tags", {0, -270}, {600, 40});
    Label(tags, "ProductName", {-158, 0}, {300, 40}, "",
          {.size = 26,
           .color = Color::Hex("#9C86B0"),
           .alignment = Engine::TextAnchor::MiddleRight,
           .outline = 0,
           .shadow = 0})
        ->gameObject()
        ->AddComponent<ProductNameTag>();
    Label(tags, "Version", {108, 0}, {200, 40}, "",
          {.size = 26,
           .color = Color::Hex("#9C86B0"),
           .alignment = Engine::TextAnchor::MiddleLeft,
           .outline = 0,
           .shadow = 0})
        ->gameObject()
        ->AddComponent<VersionTag>();
    return settings;
}

DialogRateUs* BuildRateUs(Engine::Transform* canvas) {
    RectTransform* root = Stretch(canvas, "DialogRateUs");
    GameObject* go = root->gameObject();
    go->SetActive(false);
    Dimmer(root);
    Engine::Animation* clips = AddDialogAnimations(go, true);
    auto* rate = go->AddComponent<DialogRateUs>();
    rate->Animations.Reset(clips);

    RectTransform* panel = Panel(root, {880, 760}, "ENJOYING IT?");
    // The stars form a shallow arch: heights 116, 138, 150, 138 and 116, at x from -280 to 280 in
    // steps of 140.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * 140;
        const float y = 150 - (i == 2 ? 0.0f : i == 1 || i == 3 ? 12.0f : 34.0f);
        Picture(Rect(panel, "Star" + std::to_string(i), {x, y}, {124, 128}), Art + "star.svg", false, true);
    }
    Label(panel, "Text", {0, 10}, {760, 120}, "Give us five stars on the store!\nIt helps a lot.",
          {.size = 40, .color = InkText, .outline = 0, .shadow = 0});
    Engine::Ref<DialogRateUs> ref(rate);
    RectTransform* button = Rect(panel, "ButtonRate", {0, -140}, {520, 130});
    MakeButton(button, Art + "button_wide.svg", [ref] {
        if (ref) ref->RateButtonPressed();
    });
    Label(button, "Caption", {0, 6}, {440, 80}, "RATE NOW", {.size = 52});
    RectTransform* later = Rect(panel, "ButtonLater", {0, -270}, {400, 70});
    MakeButton(later, "", [ref] {
        if (ref) ref->Close(0);
    });
    Tint(later, Color(1, 1, 1, 0), true);
    Label(later, "Caption", {0, 0}, {400, 60}, "Not now",
          {.size = 38, .color = InkText, .outline = 0, .shadow = 0});
    return rate;
}

} // namespace

SettingsScreens BuildSettingsScreens(Engine::Transform* canvas, MainManager* manager) {
    SettingsScreens screens;
    screens.Settings = BuildSettings(canvas);
    screens.RateUs = BuildRateUs(canvas);

    RectTransform* button = Rect(canvas, "ButtonSettings", {-84, -84}, {120, 124}, {1, 1});
    // Placed against the dialog's root, so the panel's lift of 40 is part of the sum: the panel's
    // top right corner is at (440, 470), and the cross sits 60 in and 20 down from it. Moving or
    // resizing the panel means moving this too.
    RectTransform* closer = Rect(screens.Settings->transform(), "ButtonInSettings", {380, 450}, {100, 100});
    // The controller gets an object of its own because the settings root starts inactive; this one
    // does not depend on that dialog being open.
    GameObject* holder = GameObject::Create("UIController", canvas);
    auto* controller = holder->AddComponent<UIController>();
    controller->DialogSettings.Reset(screens.Settings);
    controller->ButtonSettings.Reset(button->gameObject());
    controller->ButtonInSettings.Reset(closer->gameObject());
    Engine::Ref<UIController> ref(controller);
    MakeButton(button, Art + "round_button.svg", [ref] {
        if (ref) ref->OnButtonSettingsPressed();
    });
    Picture(Rect(button, "Gear", {0, 4}, {84, 84}), Art + "icon_gear.svg", false, true);
    MakeButton(closer, Art + "icon_close.svg", [ref] {
        if (ref) ref->OnButtonInSettingsPressed();
    });
    screens.Controller = controller;
    // A null manager is allowed: the screens are then built and returned, but registered nowhere.
    if (manager) {
        manager->DialogSettings.Reset(screens.Settings);
        manager->DialogRateUs.Reset(screens.RateUs);
    }
    return screens;
}

} // namespace UIContent
