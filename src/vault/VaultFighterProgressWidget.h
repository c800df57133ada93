#pragma once
// The next fighter in the vault room: its locked silhouette with its picture uncovered from
// below as shards come in, and the count of shards collected over shards needed.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/Managed.h"
#include "game/FighterInfo.h"
#include "tween/TweenHandle.h"

namespace Belmaro {

class VaultFighterProgressWidget : public Keel::Managed {
public:
    float UncoverSpeed = 1;
    Engine::Ref<Engine::SpriteRenderer> ImageLocked, ImageUnlocked;
    // Its vertical scale uncovers the unlocked picture from below.
    Engine::Ref<Engine::Transform> Mask;
    Engine::Ref<Engine::TextMesh> ProgressText;
    Engine::Vector3 defaultScale{1, 1, 1};
    Engine::Vector3 defaultPos{0, 0, 0};

    void SetFighter(const FighterInfo& fighter);
    void SetOffset(int fighterId);
    // `progress` shards of those the next fighter needs.
    void SetProgress(float progress);

    // The mask's scale the last SetProgress aims at.
    float TargetUncover() const { return targetUncover_; }

    void DeclareFields(Keel::ConstructionGroup& group) override;
    void Destruct() override;

private:
    float targetUncover_ = 0;
    Tweening::TweenHandle uncover_;
};

} // namespace Belmaro
