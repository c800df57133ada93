// The vault's dialogs in the menus' look: the room's overlay (caption and more-keys button),
// the key dialog with its holders, and the fighter-unlocked card.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/ButtonAd.h"
#include "screens/WidgetAd.h"
#include "ui/DialogClips.h"
#include "ui/DialogKit.h"
#include "vault/VaultRoom.h"

namespace VaultContent {

using namespace Belmaro;
using namespace UIContent;
using namespace DialogKit;
using Engine::AnimationCurve;
using Engine::AnimProperty;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

// Passing false keeps the root's own anchors and offsets under the new parent instead of
// preserving its place in the world.
void Adopt(RectTransform* root, Engine::Transform* parent) {
    root->SetParent(parent, false);
}

// Builds a curve from (time, value) points with zero tangents, so the motion eases in and out of
// each key and does not overshoot the values given.
AnimationCurve Poses(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Engine::Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0, 0});
    return AnimationCurve(std::move(keys));
}

} // namespace

DialogVault* BuildDialogVault(Engine::Transform* parent) {
    // No dim and nothing that takes clicks but the button: the chestboxes under it are tapped.
    GameObject* go = GameObject::CreateWith<RectTransform>("DialogVault");
    // Switched off before it is parented and before the dialog component is added, so nothing
    // shows or runs while the references are still being filled in.
    go->SetActive(false);
    auto* root = static_cast<RectTransform*>(go->transform());
    // The root spans the whole canvas, so the positions below count from the screen's centre; it
    // has no image of its own and lets taps through to the room.
    root->SetAnchors({0, 0}, {1, 1});
    root->SetOffsetMin({0, 0});
    root->SetOffsetMax({0, 0});
    Adopt(root, parent);
    auto* dialog = go->AddComponent<DialogVault>();
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    AddDialogClips(player);
    // The dialog plays its clips through this player, which is why automatic play is off above.
    dialog->Animations.Reset(player);

    TextLook look;
    look.size = 62;
    look.outline = 5;
    look.shadow = 7;
    Engine::Text* caption = Label(root, "ChooseCaseText", {0, -586}, {900, 90}, "CHOOSE A CHEST!", look);
    dialog->ChooseCaseTextRect.Reset(caption->rectTransform());

    // The offer: the ad button, and a way out when the player would rather not (or no ad
    // can be had), so the room never holds the player.
    RectTransform* offer = Rect(root, "MoreChestRewardButton", {0, -740}, {600, 300});
    // PillButton creates the label itself and hands it back through this pointer, so it can be
    // moved and given its text afterwards.
    Engine::Text* label = nullptr;
    auto* button = PillButton<ButtonAdMoreChests>(offer, "ButtonMoreKeys", {0, 40}, {560, 150},
                                                  ButtonColor::Green, &label);
    label->rectTransform()->SetAnchoredPosition({-10, 6});
    label->text = "+3";
    RectTransform* key = Rect(button->transform(), "Key", {60, 8}, {48, 104});
    Icon(key, "vault/key.svg");
    RectTransform* adIcon = Rect(button->transform(), "AdIcon", {-170, 6}, {96, 80});
    Icon(adIcon, "ui/menu/icon_ad.svg");
    // Waiting for an ad: the button greys over.
    RectTransform* waiting = Stretch(button->transform(), "Waiting", 8);
    // The tint does not catch the pointer, so it only changes the look; the button under it still
    // receives the clicks.
    Tint(waiting, Engine::Color(0.2f, 0.15f, 0.25f, 0.55f), false);
    auto* look2 = button->gameObject()->AddComponent<WidgetAd>();
    look2->GroupWaiting.Reset(waiting->gameObject());
    // The widget takes one group for waiting and one for ready. The button's normal look already
    // serves as the ready state, so this group is an empty rect of no size.
    RectTransform* ready = Rect(button->transform(), "Ready", {0, 0}, {0, 0});
    look2->GroupReady.Reset(ready->gameObject());
    button->WidgetAd.Reset(look2);
    button->ButtonText.Reset(label);
    // The click handlers capture this reference instead of the bare pointer and test it on each
    // click, so a click after the dialog is gone does nothing.
    Engine::Ref<DialogVault> ref(dialog);
    button->ClickEvent.Subscribe(dialog, [ref](bool) {
        if (ref) ref->GenerateMoreKeys();
    });
    TextLook quiet;
    quiet.size = 44;
    quiet.color = Engine::Color(1, 1, 1, 0.85f);
    quiet.outline = 3;
    quiet.shadow = 4;
    Engine::Text* noThanks = Label(offer, "NoThanks", {0, -100}, {360, 80}, "No thanks", quiet);
    // Label turns raycasts off, and this button has no picture, so the text itself has to catch
    // the pointer.
    noThanks->raycastTarget = true;
    auto* leave = noThanks->gameObject()->AddComponent<Keel::UI::Button>();
    leave->ClickEvent.Subscribe(dialog, [ref](bool) {
        if (ref) ref->ExitVault();
    });
    dialog->MoreChestRewardButton.Reset(offer->gameObject());
    // Only the caption is on at first. The two buttons share the offer as their parent, so the
    // dialog shows or hides them together through this one object.
    offer->gameObject()->SetActive(false);
    return dialog;
}

DialogVaultKey* BuildDialogVaultKey(Engine::Transform* parent) {
    DialogFrame frame = BuildDialogFrame("DialogVaultKey", {860, 760}, {0, 60});
    Adopt(frame.root, parent);
    auto* dialog = frame.root->gameObject()->AddComponent<DialogVaultKey>();
    // Has to come before the player is read from dialog->Animations, which is used straight away
    // for the extra events and clip.
    UseFrameClips(dialog, frame);
    // Both openings reveal the newest key when the panel has landed; the last key's opening
    // is longer, with a proud wobble of the panel.
    Engine::Animation* player = dialog->Animations.get();
    // ShowKeys fires at 80% of the opening. The event is added to the clip that is already
    // registered, and is skipped if there is no clip of that name.
    if (Engine::AnimationClip* show = player->GetClip("Show").get())
        show->Event(DialogShowLength * 0.8f, "ShowKeys");
    auto opened = DialogShowClip(0.7f, "Panel");
    opened->name = DialogVaultKey::ShowOpenedClipName;
    // The wobble begins at 0.3 s, when ShowKeys also fires, and swings 4, -4 and 2 degrees. The
    // last key is 0 so the panel is left upright.
    opened->Curve("Panel", AnimProperty::RotationZ,
                  Poses({{0.3f, 0}, {0.4f, 4}, {0.5f, -4}, {0.6f, 2}, {0.7f, 0}}));
    opened->Event(0.3f, "ShowKeys");
    player->AddClip(opened, opened->name);

    Ribbon(frame.panel, "ui/menu/ribbon_gold.svg", "VAULT KEY!", 640);
    TextLook body;
    body.size = 40;
    body.color = Ink;
    body.outline = 0;
    body.shadow = 0;
    dialog->HintText.Reset(
        Label(frame.panel, "Hint", {0, 190}, {760, 60}, DialogVaultKey::HintCollecting, body));

    const int holders = 5;
    const float spacing = 200;
    // The holders are all built at the panel's centre, and the spacing is passed to the dialog
    // instead of being applied here. KeysHolders and Keys are filled in step, so the same index in
    // both lists means the same holder.
    for (int i = 0; i < holders; ++i) {
        RectTransform* holder = Rect(frame.panel, "Holder" + std::to_string(i), {0, 0}, {180, 220});
        Icon(holder, "vault/key_holder.svg");
        RectTransform* slot = Rect(holder, "Slot", {0, 0}, {70, 150});
        Icon(slot, "vault/key_slot.svg");
        // Made after the slot, so the key is drawn over it; at 84 x 180 it also covers the 70 x
        // 150 slot.
        RectTransform* key = Rect(holder, "Key", {0, 0}, {84, 180});
        Icon(key, "vault/key.svg");
        dialog->KeysHolders.emplace_back(holder->gameObject());
        dialog->Keys.emplace_back(key);
    }
    dialog->HolderSpacing = spacing;
    RectTransform* fx = Rect(frame.panel, "KeyGainEffect", {0, 0}, {320, 320});
    Icon(fx, "vault/glow.svg");
    // Target of the alpha curve below; without a group on this object the burst could not fade.
    fx->gameObject()->AddComponent<Engine::CanvasGroup>();
    auto* burst = fx->gameObject()->AddComponent<Engine::Animation>();
    burst->playAutomatically = false;
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Burst";
    clip->length = 0.6f;
    for (auto axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip->Curve("", axis, Poses({{0, 0.3f}, {0.25f, 1.3f}, {0.6f, 1.6f}}));
    clip->CustomCurve("", "CanvasGroup.alpha", Poses({{0, 0}, {0.1f, 1}, {0.6f, 0}}));
    // Stepped keys: the object stays on until 0.6 s and then switches itself off, at the moment
    // the alpha reaches 0.
    clip->Curve("", AnimProperty::Active, AnimationCurve({{0, 1, 0, 0, true}, {0.6f, 0, 0, 0, true}}));
    burst->AddClip(clip, "Burst");
    fx->gameObject()->SetActive(false);
    dialog->KeyGainEffect.Reset(fx);
    // Moves the glow to the back of the panel's children, so it shines behind the holders, the
    // ribbon and the hint, although it was built after them.
    fx->SetAsFirstSibling();

    Engine::Text* label = nullptr;
    auto* close =
        PillButton(frame.panel, "ButtonContinue", {0, -260}, {420, 140}, ButtonColor::Orange, &label);
    label->text = "CONTINUE";
    Engine::Ref<DialogVaultKey> ref(dialog);
    close->ClickEvent.Subscribe(dialog, [ref](bool) {
        if (ref) ref->CloseVaultDialog();
    });
    return dialog;
}

DialogFighterUnlocked* BuildDialogFighterUnlocked(Engine::Transform* parent) {
    DialogFrame frame = BuildDialogFrame("DialogFighterUnlocked", {820, 1120}, {0, 40});
    Adopt(frame.root, parent);
    auto* dialog = frame.root->gameObject()->AddComponent<DialogFighterUnlocked>();
    UseFrameClips(dialog, frame);
    Ribbon(frame.panel, "ui/menu/ribbon_blue.svg", "NEW FIGHTER!", 680);
    // Built before the fighter's picture so that it is drawn behind it; both are centred on the
    // same point.
    RectTransform* glow = Rect(frame.panel, "Glow", {0, 90}, {760, 760});
    Icon(glow, "vault/glow.svg");
    RectTransform* picture = Rect(frame.panel, "FighterImage", {0, 90}, {412, 572});
    // The dialog keeps the image itself, so the picture can be changed later while the rect and
    // its kept proportions stay.
    dialog->FighterImage.Reset(Icon(picture, "outfits/rico_hoodie.svg"));
    TextLook name;
    name.size = 72;
    name.outline = 5;
    // Built with no text; the dialog holds the label and the name is filled in through it.
    dialog->FighterName.Reset(Label(frame.panel, "FighterName", {0, -270}, {700, 90}, "", name));
    Engine::Text* label = nullptr;
    auto* equip = PillButton(frame.panel, "ButtonEquip", {0, -420}, {460, 150}, ButtonColor::Green, &label);
    label->text = "EQUIP";
    Engine::Ref<DialogFighterUnlocked> ref(dialog);
    equip->ClickEvent.Subscribe(dialog, [ref](bool) {
        if (ref) ref->EquipCurrentFighter();
    });
    return dialog;
}

} // namespace VaultContent

#include "arena/HudTemplates.h"
#include "board/BoardAutoplay.h"
#include "flow/MainManager.h"
#include "vault/VaultAutoplay.h"

namespace VaultContent {

void AddVaultToMainScene(Belmaro::MainManager* manager) {
    // Without a manager nothing is built, not even the room, since nothing would hold the
    // references.
    if (!manager) return;
    Belmaro::Vault* room = BuildVaultRoom();
    manager->Vault.Reset(room);
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("VaultDialogs", 30);
    DialogVault* vaultDialog = BuildDialogVault(canvas->transform());
    DialogVaultKey* keyDialog = BuildDialogVaultKey(canvas->transform());
    // The dialogs share one canvas and are drawn in the order they are built, so this card comes
    // out on top of the other two.
    DialogFighterUnlocked* unlocked = BuildDialogFighterUnlocked(canvas->transform());
    manager->DialogVault.Reset(vaultDialog);
    manager->DialogVaultKey.Reset(keyDialog);
    manager->DialogFighterUnlocked.Reset(unlocked);
    // The bot is added last because it needs the room and all three dialogs; in a normal run it is
    // not created.
    if (BoardAutoplay::Requested())
        AddVaultAutoplay(canvas->gameObject(), room, vaultDialog, keyDialog, unlocked);
}

void AddVaultAutoplay(Engine::GameObject* host, Belmaro::Vault* room, Belmaro::DialogVault* vaultDialog,
                      Belmaro::DialogVaultKey* keyDialog, Belmaro::DialogFighterUnlocked* unlocked) {
    // The bot sits on the host, here the canvas the dialogs share, and so does not depend on any
    // one dialog being shown.
    auto* bot = host->AddComponent<VaultAutoplay>();
    bot->Vault.Reset(room);
    bot->VaultDialog.Reset(vaultDialog);
    bot->KeyDialog.Reset(keyDialog);
    bot->UnlockedDialog.Reset(unlocked);
}

} // namespace VaultContent
