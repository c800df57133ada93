#pragma once
// The vault room: a row of chestboxes and a row of keys. Each key opens one chestbox; an open
// chestbox pays coins or, at most once a visit, a shard towards the next locked fighter. When
// the keys run out with chestboxes left, a rewarded ad may give a fresh set; when every
// chestbox is open (or the ad is declined) the room closes through the vault dialog.
#include "board/BoardTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "framework/Managed.h"
#include "framework/ui/AnimationController.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"

#include <functional>
#include <string>
#include <vector>

namespace Belmaro {

class ChestboxKey;
class DialogVault;
class VaultChestbox;
class VaultFighterProgressWidget;

class Vault : public Keel::Managed {
public:
    static constexpr const char* AdGetKeys1 = "ad_rewarded_chestroom_get_keys_1";
    static constexpr const char* AdGetKeys2 = "ad_rewarded_chestroom_get_keys_2";

    // Scene data.
    float DistanceBetweenKeys = 0.5f;
    float ChestShineSpeed = 2;
    float ChestShineDistance = 1;
    float ChestShakeInterval = 1;
    Engine::Ref<Keel::AnimationController> MainAnimation;
    Engine::ClipPtr ClipFlyIn;
    std::vector<Engine::Ref<VaultChestbox>> Chestboxes;
    BoardTemplate<ChestboxKey> KeyTemplate;
    Engine::Ref<Engine::Transform> KeyGroup;
    Engine::Ref<Engine::GameObject> KeyGroupBackground;
    BoardTemplate<Engine::Transform> RewardStarTemplate;
    Engine::Ref<Engine::Transform> RewardStarFlyToTransform;
    Engine::Ref<VaultFighterProgressWidget> FighterProgress;
    // The camera the room is seen through: rising coins start where a chestbox is on screen.
    Engine::Ref<Engine::Camera> RoomCamera;

    bool Interactive() const { return interactive_; }
    bool FighterUnlocked() const { return fighterUnlocked_; }

    // A new visit: closed chestboxes, a fresh key set, the fighter the shards go to.
    void Reset();
    // Plays the room's entrance; the chestboxes take taps once it has ended.
    void FlyIn();
    // The more-keys ad (the vault dialog's button).
    void RewardMoreKeys();
    // One shine sweep over the chestboxes.
    void ShineChests();
    // Adds shards at once (development).
    void IncreaseFighterProgress(int starCount);

    // Read by tests and the autoplay bot.
    const std::vector<Engine::Ref<ChestboxKey>>& Keys() const { return keys_; }
    bool StarReceived() const { return starReceived_; }
    bool AdRewardSuggested() const { return adRewardSuggested_; }
    bool Shaking() const { return shaking_; }
    const std::vector<int>& ChestShakeOrder() const { return chestShakeOrder_; }
    // Every chestbox taken (or none to take).
    bool AllChestboxesTaken() const;
    // The placement the next more-keys ad uses.
    std::string ChestRoomRewardAdString() const;
    ChestboxKey* GetFreeKey() const;
    // Coins paid in this visit (shown or not).
    int CoinsAwarded() const { return coinsAwarded_; }

    // "ShineChests" from the room's clips.
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;
    // Optional: a plain picture of a key that flies from the row into the lock of the
    // chestbox it opens (the key itself leaves the row at once).
    BoardTemplate<Engine::Transform> KeyFlightTemplate;

    void Construct() override;
    void Destruct() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    void RegenerateKeys(int amount);
    void CreateChestShakeOrder();
    void ShakeStep();
    void OnChestboxClicked(VaultChestbox* box);
    void OnChestboxOpened(VaultChestbox* box);
    void OnFighterUnlock();
    void StarEffect(VaultChestbox* box);
    std::vector<VaultChestbox*>
    CollectChestboxes(const std::function<bool(VaultChestbox*)>& predicate = {}) const;
    static DialogVault* VaultDialog();
    void ExitLater(float delay);
    void ExitWhenDialogBack();

    float chestShineFloat_ = 0;
    std::vector<int> chestShakeOrder_;
    int shakeChestId_ = 0;
    bool interactive_ = false;
    bool fighterUnlocked_ = false;
    std::vector<Engine::Ref<ChestboxKey>> keys_; // the current set, in creation order
    int currentFighter_ = -1;                    // index in Game::Fighters
    bool adRewardSuggested_ = false;
    bool starReceived_ = false;
    bool shaking_ = false;
    bool unlockDialogOpen_ = false; // the fighter-unlocked dialog will close the room
    bool exitRequested_ = false;    // the room's exit runs once a visit
    int coinsAwarded_ = 0;
    Tweening::TweenHandle shakeWait_, progressUpdate_, exitCall_, shine_;
};

} // namespace Belmaro
