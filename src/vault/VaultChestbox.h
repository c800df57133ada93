#pragma once
// One chestbox of the vault room: a world object the player taps. It shakes, opens with its
// clip (a key in its lock), reports when it is open, and can fall away.
#include "engine/anim/Animation.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/NonUIObject.h"
#include "framework/ui/AnimationController.h"

#include <functional>

namespace Belmaro {

class ChestboxKey;

class VaultChestbox : public Keel::NonUIObject {
public:
    using Action = Engine::Event<VaultChestbox*>;

    // Scene references.
    Engine::Ref<Keel::AnimationController> Anim;
    Engine::ClipPtr ClipOpen, ClipFallDown, ClipShake;
    Engine::Ref<Engine::Transform> KeyholeLocator;
    Engine::Ref<Engine::GameObject> CoinBounceParticleObject;

    // Taken: set as soon as a key is on its way; cleared only by Reset.
    bool Opening = false;
    bool Opened() const { return opened_; }

    Action OnClicked;
    Action OnOpened;

    // Closed again: not taken, its clip rewound to the first frame and stopped.
    void Reset();
    // Opens with `key` in the lock (none: without one); 0.14 s later it is open, raises
    // OnOpened, then calls `onComplete`.
    void Open(ChestboxKey* key, std::function<void(VaultChestbox*)> onComplete);
    void ShakeChest();
    void FallDown() { FallDown(nullptr); }
    void FallDown(std::function<void(VaultChestbox*)> onComplete);
    void Click() { OnClicked.Invoke(this); }

    void MouseDown() override { Click(); }
    void DeclareFields(Keel::ConstructionGroup& group) override;

    // Seconds from the start of the opening to OnOpened.
    static constexpr float OpenDelay = 0.14f;

private:
    void Play(const Engine::ClipPtr& clip, std::function<void()> onComplete);
    bool opened_ = false;
};

} // namespace Belmaro
