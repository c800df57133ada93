/*
 * Builds the debug panel and connects it to its input. BuildDebugPanel creates the canvas, lays
 * out one button per action and hands the texts and overlay to IngameDebug, which runs and binds
 * the actions. DebugPanelControl sits between them: a click goes to Pressed, which either runs the
 * action or, in bind mode, starts a binding for it. The root is kept inactive while it is being
 * wired and is activated at the end, with the panel itself hidden.
 */
#include "devtools/DebugPanel.h"

#include "arena/HudTemplates.h"
#include "devtools/DebugObject.h"
#include "devtools/SystemDev.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "ui/DialogKit.h"

#include <cctype>
#include <string>

namespace DevContent {

namespace {

using Belmaro::IngameDebug;
using Engine::Vector2;

// "AddVaultKey" -> "Add Vault Key".
std::string Spaced(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A space goes in where a capital follows a character that is not one, so a run of
        // capitals stays together: "ShowHUDText" becomes "Show HUDText". The cast is needed
        // because isupper is undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
            !std::isupper(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += name[i];
    }
    return out;
}

// The panel's keys and its bind mode: F1 shows or hides it, Escape hides it; in bind mode the
// next action pressed waits for its key instead of running.
class DebugPanelControl : public Engine::Component {
public:
    Engine::Ref<IngameDebug> Panel;
    Engine::Ref<Engine::Text> BindButtonText;
    // True between a click on the bind button and the next action pressed, or a second click that
    // cancels it.
    bool picking = false;

    void Update() override {
        IngameDebug* panel = Panel.get();
        if (!panel) return;
        // F1 is handled before Escape, so if both go down in one frame on a hidden panel, it is
        // shown and hidden again at once.
        if (Engine::Input::GetKeyDown(PanelKey)) panel->SetShown(!panel->Shown());
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && panel->Shown()) panel->SetShown(false);
    }
    void Pressed(int action) {
        IngameDebug* panel = Panel.get();
        if (!panel) return;
        if (picking) {
            // Bind mode ends before the binding starts, so one click on the bind button covers one
            // action and the next press runs normally.
            SetPicking(false);
            panel->StartBinding(action);
            return;
        }
        panel->UseAction(action);
    }
    void SetPicking(bool on) {
        picking = on;
        if (BindButtonText) BindButtonText->text = on ? "PICK AN ACTION" : "BIND A KEY";
    }
};

} // namespace

Belmaro::IngameDebug* BuildDebugPanel() {
    using namespace DialogKit;
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("IngameDebug", 90);
    Engine::GameObject* root = canvas->gameObject();
    // Switched off before the components are added, so they come alive at the end, when their
    // references are filled.
    root->SetActive(false);
    root->AddComponent<Belmaro::DebugObject>();
    root->AddComponent<Belmaro::SystemDev>();
    auto* panel = root->AddComponent<IngameDebug>();
    auto* control = root->AddComponent<DebugPanelControl>();
    control->Panel.Reset(panel);

    Engine::RectTransform* holder = Stretch(canvas->transform(), "DebugHolder");
    Tint(holder, Engine::Color(0.08f, 0.04f, 0.10f, 0.86f), false);
    panel->DebugHolder.Reset(holder->gameObject());
    TextLook title;
    title.size = 64;
    title.color = Gold;
    Label(holder, "Title", {0, 860}, {1000, 90}, "DEBUG", title);

    TextLook key;
    key.size = 26;
    key.color = Gold;
    key.alignment = Engine::TextAnchor::UpperRight;
    key.outline = 3;
    key.shadow = 0;
    // Sized up front, because the loop assigns the key texts by index.
    panel->BindableButtonText.resize(IngameDebug::ActionCount);
    // The click handlers hold this reference and test it first, so a click does nothing once the
    // control is gone.
    Engine::Ref<DebugPanelControl> self(control);
    for (int i = 0; i < IngameDebug::ActionCount; ++i) {
        const int col = i % 3, row = i / 3;
        // Three columns, filled row by row from the top: action 16 is in column 1, row 5, at x 0
        // and y 30.
        const Vector2 at{-350.0f + 350.0f * static_cast<float>(col),
                         740.0f - 142.0f * static_cast<float>(row)};
        // These are the indices the switch below handles. Both lists depend on the order of
        // ActionNames, so inserting an action means renumbering them here, in the switch and in
        // the default keys.
        const bool toggle = i == 16 || i == 19 || i == 20 || i == 21 || i == 26 || i == 28;
        const ButtonColor color = i == 22  ? ButtonColor::Red
                                  : toggle ? ButtonColor::Orange
                                           : ButtonColor::Blue;
        Engine::Text* label = nullptr;
        auto* button = PillButton(holder, std::string(IngameDebug::ActionNames()[static_cast<size_t>(i)]), at,
                                  {336, 120}, color, &label);
        label->text = Spaced(IngameDebug::ActionNames()[static_cast<size_t>(i)]);
        label->fontSize = 30;
        button->ClickEvent.Subscribe(button, [self, i](bool) {
            if (self) self->Pressed(i);
        });
        Engine::Text* keyText = Label(button->transform(), "Key", {-4, 0}, {300, 96}, "", key);
        panel->BindableButtonText[static_cast<size_t>(i)].Reset(keyText);
        Engine::Ref<Engine::Text> ref(label);
        switch (i) {
        // The panel receives the labels of the switches, so it can rewrite the text on the button
        // itself.
        case 16:
            panel->InstaKillText = ref;
            break;
        case 19:
            panel->AdaptiveDifficultyTextDecrease = ref;
            break;
        case 20:
            panel->AdaptiveDifficultyTextIncrease = ref;
            break;
        case 21:
            panel->GodModeText = ref;
            break;
        case 26:
            panel->FinisherText = ref;
            break;
        case 28:
            panel->EyeToggleText = ref;
            break;
        default:
            break;
        }
    }

    TextLook small;
    small.size = 30;
    panel->TimePassedText.Reset(Label(holder, "TimePassed", {0, -730}, {1000, 50}, "", small));
    Engine::Text* bindLabel = nullptr;
    auto* bind = PillButton(holder, "Bind", {-250, -830}, {420, 110}, ButtonColor::Green, &bindLabel);
    control->BindButtonText.Reset(bindLabel);
    // Must come after the label is stored: SetPicking writes the caption through that reference
    // and skips it when empty.
    control->SetPicking(false);
    bind->ClickEvent.Subscribe(bind, [self](bool) {
        if (self) self->SetPicking(!self->picking);
    });
    Engine::Text* closeLabel = nullptr;
    auto* close = PillButton(holder, "Close", {250, -830}, {420, 110}, ButtonColor::Grey, &closeLabel);
    closeLabel->text = "CLOSE  (F1)";
    Engine::Ref<IngameDebug> panelRef(panel);
    close->ClickEvent.Subscribe(close, [panelRef](bool) {
        if (panelRef) panelRef->SetShown(false);
    });

    // The key overlay, over the whole panel.
    Engine::RectTransform* overlay = Stretch(canvas->transform(), "BindOverlay");
    Tint(overlay, Engine::Color(0, 0, 0, 0.7f), false);
    TextLook big;
    big.size = 60;
    panel->BindOverlayText.Reset(Label(overlay, "Text", {0, 0}, {1000, 200}, "", big));
    panel->BindOverlay.Reset(overlay->gameObject());
    overlay->gameObject()->SetActive(false);

    // A few keys out of the box; more are bound in the panel.
    panel->BindableDebugAsset = std::make_shared<Belmaro::BindableDebug>();
    // Pairs of action index and key. F1 is left out because it is PanelKey, which opens and closes
    // the panel.
    panel->BindableDebugAsset->BindedKeys = {{2, Engine::KeyCode::F2},  {3, Engine::KeyCode::F3},
                                             {7, Engine::KeyCode::F4},  {21, Engine::KeyCode::F5},
                                             {16, Engine::KeyCode::F6}, {12, Engine::KeyCode::F7}};
    // Only the holder is hidden; the control sits on the root, which becomes active next, so its
    // Update still sees F1.
    holder->gameObject()->SetActive(false);
    root->SetActive(true);
    return panel;
}

} // namespace DevContent
