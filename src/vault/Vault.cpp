/*
 * Runs one visit to the room as a chain of events. Reset restores boxes, keys and flags and must
 * come before FlyIn, which opens the room to taps. A tap spends a free key on a box, and the box's
 * opened event pays coins or a shard. Taking the last box, or declining the ad for more keys,
 * hands over to the vault dialog to leave. Waits that could disturb a later visit sit in tween
 * handles, and callbacks that outlive a call hold a Ref and test it, since the room may be gone by
 * then.
 */
#include "vault/Vault.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Shader.h"
#include "flow/MainManager.h"
#include "framework/DelayedAction.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "screens/DialogFighterUnlocked.h"
#include "screens/ScrollingCoin.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"
#include "vault/ChestboxKey.h"
#include "vault/DialogVault.h"
#include "vault/VaultChestbox.h"
#include "vault/VaultFighterProgressWidget.h"

#include <algorithm>
#include <utility>

namespace Belmaro {

using namespace Tweening;

namespace {

// Drops the fraction instead of rounding: 2.9 gives "2".
std::string Whole(float v) {
    return Engine::ToText(static_cast<long long>(v));
}

} // namespace

void Vault::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("MainAnimation", MainAnimation);
    group.Field("KeyGroup", KeyGroup);
    group.Field("KeyGroupBackground", KeyGroupBackground);
    group.Field("FighterProgress", FighterProgress);
    group.Heading("Effects");
    group.Field("RewardStarFlyToTransform", RewardStarFlyToTransform);
    group.Field("RoomCamera", RoomCamera);
}

void Vault::Construct() {
    if (Chestboxes.empty()) Engine::Debug::LogWarning("<b>Chestboxes</b> array is empty", this);
    for (const Engine::Ref<VaultChestbox>& ref : Chestboxes) {
        VaultChestbox* box = ref.get();
        if (!box) continue;
        box->OnClicked.Subscribe(this, [this](VaultChestbox* b) { OnChestboxClicked(b); });
        box->OnOpened.Subscribe(this, [this](VaultChestbox* b) { OnChestboxOpened(b); });
    }
}

bool Vault::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId kShine("ShineChests");
    if (id == kShine) {
        ShineChests();
        return true;
    }
    return Managed::ReceiveMessage(id, arg);
}

// Reset leaves a running shine alone; here it is killed as well, because its setter writes into
// this object.
void Vault::Destruct() {
    for (TweenHandle* h : {&shakeWait_, &progressUpdate_, &exitCall_, &shine_})
        h->Kill();
}

DialogVault* Vault::VaultDialog() {
    MainManager* main = MainManager::Inst.get();
    return main ? dynamic_cast<DialogVault*>(main->DialogVault.get()) : nullptr;
}

// An empty predicate accepts every box. Empty references are dropped here, so callers may use the
// pointers untested.
std::vector<VaultChestbox*>
Vault::CollectChestboxes(const std::function<bool(VaultChestbox*)>& predicate) const {
    std::vector<VaultChestbox*> out;
    for (const Engine::Ref<VaultChestbox>& ref : Chestboxes)
        if (VaultChestbox* box = ref.get(); box && (!predicate || predicate(box))) out.push_back(box);
    return out;
}

// Opening is set at the tap, so a box whose lid is still moving already counts as taken. If the
// last two boxes are tapped within the opening delay, both opened events see true here.
bool Vault::AllChestboxesTaken() const {
    return CollectChestboxes([](VaultChestbox* b) { return !b->Opening; }).empty();
}

// ---- A visit -------------------------------------------------------------------------------------

void Vault::Reset() {
    interactive_ = false;
    fighterUnlocked_ = false;
    adRewardSuggested_ = false;
    starReceived_ = false;
    unlockDialogOpen_ = false;
    exitRequested_ = false;
    coinsAwarded_ = 0;
    // Nothing of the last visit may run into this one.
    for (TweenHandle* h : {&shakeWait_, &progressUpdate_, &exitCall_})
        h->Kill();
    shaking_ = false;
    if (MainAnimation) {
        // The callback goes first, so an entrance cut short cannot switch on taps for the new
        // visit.
        MainAnimation->OnComplete(nullptr);
        MainAnimation->Stop();
        // The room waits off screen, as its entrance begins.
        if (Engine::Animation* player = MainAnimation->ClipPlayer.get(); player && ClipFlyIn) {
            player->Play(ClipFlyIn->name);
            player->Rewind(ClipFlyIn->name);
            // Sample applies the rewound clip's first frame to the objects; it has to run before
            // Stop, while the clip is still playing.
            player->Sample();
            player->Stop();
        }
    }

    for (VaultChestbox* box : CollectChestboxes())
        box->Reset();
    RegenerateKeys(Balance::Config.GrantedVaultKeys);

    // -1 means that no locked fighter is left. The room then shows the current fighter with a full
    // bar.
    const int index = Game::GetFighterToUnlock();
    if (index == -1) {
        const int count = static_cast<int>(Game::Fighters.size());
        // The clamp keeps the id usable as an index: with 5 fighters, an id of 7 becomes 4. With
        // no fighters it stays -1, and the checks on currentFighter_ skip the lookup.
        currentFighter_ = count == 0 ? -1 : std::clamp(Game::CurrentFighterId, 0, count - 1);
        fighterUnlocked_ = true; // no shards this visit
        if (FighterProgress) FighterProgress->SetProgress(Game::CurrentFighterUnlockProgressCount());
        Engine::Debug::Log("No fighters to unlock", this);
    } else {
        currentFighter_ = index;
        const FighterInfo& fighter = Game::Fighters[static_cast<size_t>(index)];
        const Fighter* data = fighter.Data();
        if (FighterProgress) FighterProgress->SetProgress(Game::FighterUnlockProgress);
        Engine::Debug::Log("Fighter set to unlock <b>" +
                               (data ? data->FighterName : Engine::ToText(fighter.Id)) +
                               "</b>. Progress is <b>" + Whole(Game::FighterUnlockProgress) + "/" +
                               Whole(Game::CurrentFighterUnlockProgressCount()) + "</b>",
                           this);
    }
    if (FighterProgress && currentFighter_ >= 0)
        FighterProgress->SetFighter(Game::Fighters[static_cast<size_t>(currentFighter_)]);
}

// Swaps the whole key set for a new one. A negative amount counts as 0, and without a template the
// row stays empty.
void Vault::RegenerateKeys(int amount) {
    for (const Engine::Ref<ChestboxKey>& key : keys_)
        if (key) {
            // Out of the row at once, so the row counts only the new set.
            key->transform()->SetParent(nullptr, true);
            Engine::Object::Destroy(key->gameObject());
        }
    keys_.clear();
    amount = std::max(amount, 0);
    for (int i = 0; i < amount && KeyTemplate; ++i) {
        // Centres the row on KeyGroup: 3 keys at a distance of 0.5 stand at -0.5, 0 and 0.5, and a
        // single key stands at 0.
        const float x = DistanceBetweenKeys * static_cast<float>(i) -
                        DistanceBetweenKeys * static_cast<float>(amount - 1) * 0.5f;
        const std::string name = KeyTemplate.Name + "." + std::to_string(i);
        ChestboxKey* key = KeyTemplate.Instantiate(KeyGroup.get(), {x, 0, 0}, name, true, false);
        if (key) keys_.emplace_back(key);
    }
    // OnChestboxOpened hides the background when the keys run out, so a new set must show it
    // again. Clearing the flag below lets another ad be asked for once this set is spent.
    if (KeyGroupBackground) KeyGroupBackground->SetActive(true);
    adRewardSuggested_ = false;
}

ChestboxKey* Vault::GetFreeKey() const {
    for (const Engine::Ref<ChestboxKey>& key : keys_)
        if (key && !key->InUse()) return key.get();
    return nullptr;
}

// Without a controller or a clip the room becomes interactive at once, so missing scene data
// cannot leave it locked.
void Vault::FlyIn() {
    Engine::Ref<Vault> self(this);
    auto over = [self] {
        Vault* vault = self.get();
        if (!vault) return;
        vault->interactive_ = true;
        vault->CreateChestShakeOrder();
        // Raised before ShakeStep, which lowers it again if it finds no closed box.
        vault->shaking_ = true;
        vault->ShakeStep();
    };
    if (!MainAnimation || !ClipFlyIn) {
        over();
        return;
    }
    MainAnimation->Play(ClipFlyIn, over);
}

// ---- Idle shaking --------------------------------------------------------------------------------

void Vault::CreateChestShakeOrder() {
    const int n = static_cast<int>(Chestboxes.size());
    chestShakeOrder_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        chestShakeOrder_[static_cast<size_t>(i)] = i;
    for (int i = 0; i < n; ++i)
        std::swap(chestShakeOrder_[static_cast<size_t>(i)],
                  chestShakeOrder_[static_cast<size_t>(Engine::Random::Range(0, n))]);
    shakeChestId_ = 0;
}

void Vault::ShakeStep() {
    // One closed chestbox shakes; with none left to shake the hint is over (a full pass of
    // the order without one ends it rather than searching forever).
    const int n = static_cast<int>(chestShakeOrder_.size());
    bool shook = false;
    for (int tries = 0; tries < n && !shook; ++tries) {
        if (shakeChestId_ >= n) shakeChestId_ = 0;
        const int index = chestShakeOrder_[static_cast<size_t>(shakeChestId_)];
        // Chestboxes is public and may have shrunk since the order was drawn, so the index is
        // checked again.
        VaultChestbox* box = index < static_cast<int>(Chestboxes.size())
                                 ? Chestboxes[static_cast<size_t>(index)].get()
                                 : nullptr;
        if (box && !box->Opened() && !box->Opening) {
            box->ShakeChest();
            shook = true;
        }
        // Past the last entry a new order is drawn and the position returns to 0, so the next pass
        // can differ.
        if (++shakeChestId_ >= n) CreateChestShakeOrder();
    }
    if (!shook) {
        shaking_ = false;
        return;
    }
    // Waits between one and one and a half intervals: with an interval of 1, from 1 to 1.5
    // seconds.
    const float wait = Engine::Random::Range(ChestShakeInterval, ChestShakeInterval * 1.5f);
    Engine::Ref<Vault> self(this);
    shakeWait_ = com::DelayedAction(wait, [self] {
        Vault* vault = self.get();
        if (!vault) return;
        // A spent key is moved from KeyGroup into the lock of a box that has a keyhole, so the
        // child count falls as keys are used. Below 2 the hint stops, and RewardMoreKeys may start
        // it again.
        if (vault->KeyGroup && vault->KeyGroup->childCount() >= 2) {
            vault->ShakeStep();
        } else {
            vault->shaking_ = false;
        }
    });
}

// ---- Chestboxes ----------------------------------------------------------------------------------

void Vault::OnChestboxClicked(VaultChestbox* box) {
    // Opening is tested as well, so a second tap during the opening cannot spend another key on
    // the same box.
    if (!box || !interactive_ || box->Opening) return;
    ChestboxKey* key = GetFreeKey();
    if (!key) {
        // With no key left the box only shakes, and nothing is taken or paid.
        box->ShakeChest();
        return;
    }
    // Read before Open, which moves the key into the lock; the flying picture has to start from
    // the row.
    const Engine::Vector3 from = key->transform()->position();
    box->Opening = true;
    box->Open(key, nullptr);
    key->GetTo(Engine::Vector3::zero(), 0, nullptr);
    // The real key is hidden at once, and the plain picture below stands in for it on the way to
    // the lock.
    key->gameObject()->SetActive(false);
    if (KeyFlightTemplate && box->KeyholeLocator) {
        Engine::Transform* flight = KeyFlightTemplate.Instantiate(transform(), from, {}, false, false);
        if (flight) {
            // The move ends at 0.16 s, the turn runs from 0.1 to 0.26 s and the shrink from 0.16
            // to 0.28 s. All are over before the picture is destroyed at 0.3 s, so a longer tween
            // needs a later destroy.
            DOMove(flight, box->KeyholeLocator->position(), 0.16f).SetEase(Ease::InQuad);
            DOLocalRotate(flight, {0, 0, -90}, 0.16f).SetDelay(0.1f);
            DOScale(flight, flight->localScale() * 0.6f, 0.12f).SetDelay(0.16f);
            Engine::Object::Destroy(flight->gameObject(), 0.3f);
        }
    }
}

// Pays for one box. It runs after the box's opening delay, not at the tap, so other boxes may have
// been taken in the meantime.
void Vault::OnChestboxOpened(VaultChestbox* box) {
    if (!box) return;
    const auto [coins, shards] = Game::CalculateRandomChestboxAward(Game::CurrentLevel);
    (void)shards;
    const bool lastBox = AllChestboxesTaken();
    // A visit gives at most one shard, and none once fighterUnlocked_ is set. If no earlier box
    // gave it, the last one does without needing luck: when the rolls fail on every box before,
    // lastBox still makes this true.
    const bool shard = !fighterUnlocked_ && !starReceived_ &&
                       (Game::RollChance(Balance::Config.ChanceToReceiveShardInChest) || lastBox);
    if (shard) {
        starReceived_ = true;
        if (Game::AddFighterUnlockProgress(1)) {
            // May set unlockDialogOpen_, which decides further down whether the exit is timed here
            // or left to the dialog.
            OnFighterUnlock();
            fighterUnlocked_ = true;
        } else {
            Engine::Ref<Vault> self(this);
            // The bar moves while the star is on its way: StarEffect's jump runs from 0.8 to 1.6
            // s.
            progressUpdate_ = com::DelayedAction(1.2f, [self] {
                if (self && self->FighterProgress)
                    self->FighterProgress->SetProgress(Game::FighterUnlockProgress);
            });
        }
        StarEffect(box);
        if (box->CoinBounceParticleObject) box->CoinBounceParticleObject->SetActive(false);
    } else {
        if (Engine::GameObject* fx = box->CoinBounceParticleObject.get()) {
            fx->SetActive(true);
            if (auto* particles = fx->GetComponent<Engine::ParticleSystem>()) particles->Play();
        }
        // Compares against the room left instead of adding first, so the sum cannot overflow. With
        // 5 left below INT32_MAX and 10 coins to add, the tally stops at INT32_MAX.
        coinsAwarded_ = coinsAwarded_ > INT32_MAX - coins ? INT32_MAX : coinsAwarded_ + coins;
        // The coin rises from the open lid; the room has its own camera.
        const Engine::Vector3 from = box->transform()->position() + Engine::Vector3{0, 0.5f, 0};
        ScrollingCoin::DisplayCoin(from, coins, 0, RoomCamera.get());
    }

    // The offer makes sense only while closed boxes remain; after the last one the room goes
    // straight to its exit.
    if (!GetFreeKey() && !lastBox) {
        // The more-keys offer.
        if (DialogVault* dialog = VaultDialog()) {
            if (dialog->ChooseCaseTextRect) dialog->ChooseCaseTextRect->gameObject()->SetActive(false);
            if (dialog->MoreChestRewardButton) dialog->MoreChestRewardButton->SetActive(true);
        }
        if (KeyGroupBackground) KeyGroupBackground->SetActive(false);
    }
    if (lastBox) {
        // A fighter-unlocked dialog closes the room itself when it goes.
        if (!unlockDialogOpen_) ExitLater(fighterUnlocked_ ? 0.5f : 1.5f);
        if (KeyGroupBackground) KeyGroupBackground->SetActive(false);
    }
    // Runs for each opened box, after any shard has been added, rather than once at the exit.
    Game::SaveData(true, true);
}

// Restarts the wait: an exit already pending is dropped, so only the latest delay counts.
void Vault::ExitLater(float delay) {
    exitCall_.Kill();
    Engine::Ref<Vault> self(this);
    exitCall_ = com::DelayedAction(delay, [self] {
        if (self) self->ExitWhenDialogBack();
    });
}

// The star rises and grows for up to 0.6 s, rests, jumps to the target from 0.8 to 1.6 s and is
// destroyed at 1.7 s. The rise must end before the jump starts, because both tweens move the same
// transform.
void Vault::StarEffect(VaultChestbox* box) {
    if (!RewardStarTemplate) return;
    const Engine::Vector3 at = box->transform()->position() + Engine::Vector3{0, 1.379f, 0};
    Engine::Transform* star = RewardStarTemplate.Instantiate(transform(), at, {}, false, false);
    if (!star) return;
    star->SetLocalScale(Engine::Vector3::one() * 0.3f);
    DOScale(star, 0.6f, 0.6f).SetEase(Ease::OutBack);
    DOMoveY(star, at.y + 1.5f, 0.5f).SetEase(Ease::OutBack);
    Engine::Ref<Engine::Transform> starRef(star), target(RewardStarFlyToTransform);
    com::DelayedAction(0.8f, [starRef, target] {
        if (!starRef || !target) return;
        DOJump(starRef.get(), target->position(), 1, 1, 0.8f);
    });
    Engine::Object::Destroy(star->gameObject(), 1.7f);
}

// ---- Fighter unlock ------------------------------------------------------------------------------

void Vault::OnFighterUnlock() {
    if (currentFighter_ < 0 || currentFighter_ >= static_cast<int>(Game::Fighters.size())) return;
    if (FighterProgress) FighterProgress->SetProgress(Game::CurrentFighterUnlockProgressCount());
    FighterInfo& fighter = Game::Fighters[static_cast<size_t>(currentFighter_)];
    Game::UnlockFighter(fighter);

    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    auto* unlocked = dynamic_cast<DialogFighterUnlocked*>(main->DialogFighterUnlocked.get());
    DialogVault* dialog = VaultDialog();
    if (!unlocked || !dialog) return;
    unlocked->SetFighter(fighter);
    // Set before the hand-over, so that OnChestboxOpened, still running, does not schedule its own
    // exit.
    unlockDialogOpen_ = true;
    Engine::Ref<Vault> self(this);
    dialog->Forward(unlocked, dialog, [self](int) {
        Vault* vault = self.get();
        if (!vault) return;
        vault->unlockDialogOpen_ = false;
        // With closed boxes left the visit simply goes on; otherwise this callback starts the exit
        // that OnChestboxOpened held back.
        if (vault->AllChestboxesTaken()) vault->ExitWhenDialogBack();
    });
}

void Vault::ExitWhenDialogBack() {
    // The vault dialog comes back once the fighter-unlocked dialog has finished closing; a
    // dialog hidden by a hand-over cannot play its own close, so the exit waits for it.
    DialogVault* dialog = VaultDialog();
    if (!dialog || exitRequested_) return;
    bool open = false;
    for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs())
        open = open || d == dialog;
    // All three must hold: the dialog is listed as open, active in the scene and past its
    // transition. Until then the check repeats every 0.05 s.
    const bool back = open && dialog->gameObject()->activeInHierarchy() && !dialog->InTransition();
    Engine::Ref<Vault> self(this);
    exitCall_.Kill();
    exitCall_ = com::DelayedAction(back ? 0.0f : 0.05f, [self, back] {
        Vault* vault = self.get();
        // Tested again because a declined ad may have requested the exit during the wait.
        if (!vault || vault->exitRequested_) return;
        if (!back) {
            vault->ExitWhenDialogBack();
            return;
        }
        vault->exitRequested_ = true;
        if (DialogVault* d = VaultDialog()) d->ExitVault();
    });
}

// Follows the same path as a shard from a box, but with no star, no delay on the bar and no save.
void Vault::IncreaseFighterProgress(int starCount) {
    if (Game::AddFighterUnlockProgress(static_cast<float>(starCount))) {
        OnFighterUnlock();
        fighterUnlocked_ = true;
    } else if (FighterProgress) {
        FighterProgress->SetProgress(Game::FighterUnlockProgress);
    }
}

// ---- More keys -----------------------------------------------------------------------------------

std::string Vault::ChestRoomRewardAdString() const {
    const int taken = static_cast<int>(CollectChestboxes([](VaultChestbox* b) { return b->Opening; }).size());
    return taken < Balance::Config.GrantedVaultKeys + 1 ? AdGetKeys1 : AdGetKeys2;
}

void Vault::RewardMoreKeys() {
    const std::string placement = ChestRoomRewardAdString();
    if (GetFreeKey() || adRewardSuggested_ || !App::IsRewardAdAvailable(placement)) return;
    // Raised before the ad is shown, so a second press meanwhile does nothing. A reward clears it
    // through RegenerateKeys.
    adRewardSuggested_ = true;
    Engine::Ref<Vault> self(this);
    App::ShowRewardedAd(placement, [self](bool rewarded) {
        Vault* vault = self.get();
        if (!vault) return;
        DialogVault* dialog = VaultDialog();
        if (rewarded) {
            vault->RegenerateKeys(Balance::Config.GrantedVaultKeys);
            if (dialog) dialog->EnableRewardAd(false);
            // The idle hint ended with the last key; the new set brings it back.
            if (!vault->shaking_ && vault->interactive_) {
                vault->shaking_ = true;
                vault->ShakeStep();
            }
        } else if (!vault->exitRequested_) {
            vault->exitRequested_ = true;
            if (dialog) dialog->ExitVault();
        }
    });
}

// Sweeps the shader's global ShineTime from -0.5 to ChestShineDistance. The old tween is killed
// first, as two would write the same value, and the start is written at once so that no frame
// shows the previous end.
void Vault::ShineChests() {
    shine_.Kill();
    chestShineFloat_ = -0.5f;
    Engine::Shader::SetGlobalFloat("ShineTime", chestShineFloat_);
    Engine::Ref<Vault> self(this);
    shine_ = To([self] { return self ? self->chestShineFloat_ : 0.0f; },
                [self](float v) {
                    if (!self) return;
                    self->chestShineFloat_ = v;
                    Engine::Shader::SetGlobalFloat("ShineTime", v);
                },
                ChestShineDistance, ChestShineSpeed);
}

} // namespace Belmaro
