/*
 * Shows the vault keys collected so far and brings in the newest one with an effect. Open lays out
 * the row with that key at scale zero and picks the hint, sound and clip; a ShowKeys message then
 * reveals it. When the dialog has closed, OnCloseOver lets the enemy's death sequence go on.
 */
#include "vault/DialogVaultKey.h"

#include "engine/anim/Animation.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "vault/VaultSounds.h"

#include <algorithm>

namespace Belmaro {

void DialogVaultKey::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("KeyGainEffect", KeyGainEffect);
}

void DialogVaultKey::LayoutKeys() {
    const int granted = Balance::Config.GrantedVaultKeys;
    const int collected = Game::CollectedVaultKeys;
    const int shown = std::min(granted, static_cast<int>(KeysHolders.size()));
    for (size_t i = 0; i < KeysHolders.size(); ++i) {
        const int k = static_cast<int>(i);
        if (Engine::GameObject* holder = KeysHolders[i].get()) {
            holder->SetActive(k < granted);
            // Centres the visible holders around zero: three of them at a spacing of 100 land at
            // -100, 0 and 100. A spacing of zero or less keeps the scene's own layout.
            if (HolderSpacing > 0 && k < shown)
                if (auto* r = dynamic_cast<Engine::RectTransform*>(holder->transform()))
                    r->SetAnchoredPosition(
                        {HolderSpacing * (static_cast<float>(k) - 0.5f * static_cast<float>(shown - 1)),
                         r->anchoredPosition().y});
        }
        if (i >= Keys.size() || !Keys[i] || k >= granted) continue;
        // A scale tween still running from an earlier reveal would overwrite the scale set next.
        Tweening::Tweens::Kill(Keys[i].get());
        // The newest key and the missing ones wait for the reveal.
        Keys[i]->SetLocalScale(Engine::Vector3::one() * (k < collected - 1 ? 1.0f : 0.0f));
    }
}

void DialogVaultKey::Open() {
    LayoutKeys();
    if (Engine::Text* hint = HintText.get())
        hint->text =
            Game::CollectedVaultKeys < Balance::Config.GrantedVaultKeys ? HintCollecting : HintComplete;
    // The same test as for the hint: 2 of 3 keys plays the simple opening, 3 of 3 the full one.
    if (Game::CollectedVaultKeys < Balance::Config.GrantedVaultKeys) {
        VaultSounds::vaultKeyDialogSimple();
        openedWith_ = DefaultShowTransitionClipName;
    } else {
        VaultSounds::vaultKeyDialogOpen();
        openedWith_ = ShowOpenedClipName;
    }
    // The level goes on from OnCloseOver, once the dialog is gone.
    Dialog::Open(openedWith_, nullptr, nullptr);
    if (VaultSounds::MuffleDipSeqMusic) VaultSounds::MuffleDipSeqMusic(0.1f, 3.0f);
}

void DialogVaultKey::ShowKeys() {
    // Puts the newest key back to scale zero, so the reveal starts from there even when it is
    // repeated.
    LayoutKeys();
    // Keys count from zero, so the third collected key is index 2; with none collected the index
    // is -1 and nothing is revealed.
    const int newest = Game::CollectedVaultKeys - 1;
    if (newest < 0 || newest >= static_cast<int>(Keys.size()) || newest >= Balance::Config.GrantedVaultKeys)
        return;
    Engine::RectTransform* key = Keys[static_cast<size_t>(newest)].get();
    if (!key) return;
    if (Engine::RectTransform* fx = KeyGainEffect.get()) {
        // The effect is moved onto the key before it is switched on, so the burst does not start
        // at its old place.
        fx->SetPosition(key->position());
        if (auto* clip = fx->GetComponent<Engine::Animation>()) {
            fx->gameObject()->SetActive(true);
            clip->Play("Burst");
        }
    }
    Tweening::DOScale(key, 1.0f, 0.2f).SetEase(Tweening::Ease::OutBack);
    VaultSounds::vaultKeyDialogKeyAppear();
}

bool DialogVaultKey::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId kShowKeys("ShowKeys");
    if (id == kShowKeys) {
        ShowKeys();
        return true;
    }
    // Other messages go on to the base dialog, which would otherwise miss them.
    return Dialog::ReceiveMessage(id, arg);
}

void DialogVaultKey::OnCloseOver() {
    if (MainManager* main = MainManager::Inst.get()) main->ContinueEnemyDieSequence(true);
}

} // namespace Belmaro
