#pragma once
// A food card lying in a board cell: its kind, its three picture layers, its looks (normal,
// greyed out, dimmed, highlighted) and its flight into the player's fighter.
#include "audio/HapticEffect.h"
#include "board/SoundCue.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Managed.h"

#include <functional>
#include <memory>
#include <vector>

namespace Belmaro {

class Cell;
class CellField;

class CellItem : public Keel::Managed {
public:
    // Defined out of line, so that AddComponent<CellItem>() does not zero the whole card before
    // constructing it: every field here has its initialiser.
    CellItem();

    bool Highlighted() const { return highlighted_; }
    int Id = 0; // the card kind (CellItems value), -1 for a power-up
    Engine::Color GlowColor = Engine::Color::white();
    Engine::Color ParticleColor = Engine::Color::white();
    Engine::Ref<Engine::SpriteRenderer> Shadow;
    Engine::Ref<Engine::SpriteRenderer> Glow;
    Engine::Ref<Engine::SpriteRenderer> Icon;
    Engine::Ref<Engine::ParticleSystem> CollapseCellEffect; // template slot; the cell plays its own puff
    SoundCue HighlightSfxAddon;
    std::shared_ptr<HapticEffect> FoodHaptics;
    std::vector<Engine::Ref<Engine::ParticleSystem>> CellSelectedEffect; // by chain finisher power 0..3
    Engine::Ref<Engine::ParticleSystem> CellSelectedGlow;
    Engine::Ref<Engine::ParticleSystem> CellSelectedParticles;

    // The looks of a card while the board takes no input (the enemy's turn, runs): grey enough
    // to say "wait", not so grey that the board stops reading.
    static constexpr float IdleGrey = 0.65f; // share of "_EffectAmount"
    static constexpr Engine::Color IdleTint{0.88f, 0.88f, 0.92f, 1};
    static constexpr float IdleScale = 0.85f;
    // The looks of a card of another kind while a chain is drawn: clearly darker and greyer, so
    // the cards that can join stand out.
    static constexpr float DimGrey = 0.5f;
    static constexpr Engine::Color DimTint{0.5f, 0.5f, 0.58f, 0.9f};
    static constexpr float DimScale = 0.8f;

    void Highlight(bool doHighlight);
    void SelectAppropriateCellEffect();
    // true: full colour; false: greyed out (the board is not interactive).
    void SetGrayedOut(bool value, float delay);
    // true: full colour; false: dimmed (a chain of another kind is being drawn).
    void SetGrayedOut2(bool value, float delay);
    // Flies into the player's fighter after `flyDelay`; `onComplete` runs when it arrives.
    void FlyToPlayer(float flyDelay, std::function<void()> onComplete);
    // The picture layers stop being clipped by the board mask and draw over everything.
    virtual void DisableMaskInteraction();

    // The board that made the card (its chain decides the selection effect).
    void SetOwnerField(CellField* field);
    CellField* OwnerField() const { return ownerField_.get(); }
    // The icon's own material instance ("_EffectAmount": 0 colour, 1 grey).
    const Engine::MaterialPtr& IconMaterial() const { return material_; }

    void Construct() override;
    void Destruct() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    // Every tween of the glow, icon and shadow layers and of the icon's material.
    void StopLayerTweens(bool glow, bool iconAndShadow, bool material);

private:
    friend class Cell;
    // The cell this card is stepping down from, while the step's move runs.
    Engine::Ref<Cell> stepFrom_;

    void ApplyGrey(bool value, float delay, float effectAmount, Engine::Color color, float scale);
    bool BoardInteractive() const;
    int ChainFinisherPower() const;

    bool highlighted_ = false;
    Engine::MaterialPtr material_;
    Engine::Ref<CellField> ownerField_;
};

} // namespace Belmaro
