/*
 * Drives one box through its clips and reports taps and openings by events. Opening marks the box
 * as taken from the start, while opened_ follows after the delay; Reset clears both.
 */
#include "vault/VaultChestbox.h"

#include "engine/core/Debug.h"
#include "framework/DelayedAction.h"
#include "vault/ChestboxKey.h"
#include "vault/VaultSounds.h"

namespace Belmaro {

void VaultChestbox::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Anim", Anim);
    group.Field("KeyholeLocator", KeyholeLocator);
    group.Heading("Effects");
    group.Field("CoinBounceParticleObject", CoinBounceParticleObject);
}

// With no controller or clip the callback runs at once, so a caller waiting for the end is not
// left hanging.
void VaultChestbox::Play(const Engine::ClipPtr& clip, std::function<void()> onComplete) {
    Keel::AnimationController* anim = Anim.get();
    if (!anim || !clip) {
        if (onComplete) onComplete();
        return;
    }
    // The controller keeps its last callback; a clip without one must not inherit it.
    anim->OnComplete(nullptr);
    anim->Play(clip, std::move(onComplete));
}

void VaultChestbox::Reset() {
    Opening = false;
    opened_ = false;
    Engine::Animation* player = Anim ? Anim->ClipPlayer.get() : nullptr;
    if (!player) return;
    Anim->OnComplete(nullptr);
    Anim->Stop();
    // The first frame of the opening is the closed box.
    if (ClipOpen) {
        player->Play(ClipOpen->name);
        player->Rewind(ClipOpen->name);
        // Sampling before Stop puts the closed pose on the objects.
        player->Sample();
        player->Stop();
    }
}

void VaultChestbox::Open(ChestboxKey* key, std::function<void(VaultChestbox*)> onComplete) {
    Opening = true;
    VaultSounds::vaultOpenChest();
    if (key && KeyholeLocator) {
        Engine::Transform* k = key->transform();
        k->SetParent(KeyholeLocator.get(), false);
        k->SetLocalPosition(Engine::Vector3::zero());
    }
    Play(ClipOpen, nullptr);
    Engine::Ref<VaultChestbox> self(this);
    // Opening is timed by OpenDelay and not by the clip's end, so a box without a clip still opens
    // and pays.
    com::DelayedAction(OpenDelay, [self, done = std::move(onComplete)] {
        VaultChestbox* box = self.get();
        if (!box) return;
        // Set before the event, so listeners already see Opened() as true.
        box->opened_ = true;
        box->OnOpened.Invoke(box);
        if (done) done(box);
    });
}

void VaultChestbox::ShakeChest() {
    // A box opening or open keeps its lid's pose: no shake over it.
    if (Opening) return;
    Play(ClipShake, nullptr);
}

// onComplete is skipped if the box is destroyed before the clip ends.
void VaultChestbox::FallDown(std::function<void(VaultChestbox*)> onComplete) {
    Engine::Ref<VaultChestbox> self(this);
    Play(ClipFallDown, [self, done = std::move(onComplete)] {
        if (done && self) done(self.get());
    });
}

} // namespace Belmaro
