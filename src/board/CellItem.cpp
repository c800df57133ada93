/*
 * Animates a board card through tweens on its shadow, glow and icon layers and on the icon's
 * material. Highlighting and greying both drive the icon and shadow transforms, so each stops the
 * running layer tweens before starting its own, and a highlighted card ignores greying. Construct
 * fetches the material that greying writes to. FlyToPlayer takes the card out of the board's
 * looks, sends it across to the fighter and destroys it on arrival.
 */
#include "board/CellItem.h"

#include "audio/Haptics.h"
#include "board/BoardSounds.h"
#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "board/WidgetCombo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "fight/Character.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

namespace Belmaro {

using Tweening::Ease;
using Tweening::LoopType;

namespace {

constexpr const char* OverEverything = "Over Everything";
constexpr float FlightPopShare = 0.25f; // of the drawn punch, 1 + r
constexpr float FlightBackSwing = 0.8f; // in-back overshoot (the easing's own is 1.70158)

Tweening::TweenHandle TweenColor(Engine::SpriteRenderer* r, Engine::Color to, float duration) {
    Engine::Ref<Engine::SpriteRenderer> ref(r);
    auto h = Tweening::To([ref] { return ref ? ref->color : Engine::Color::white(); },
                          [ref](Engine::Color c) {
                              if (ref) ref->color = c;
                          },
                          to, duration);
    // The colour tween is filed under the renderer, while scale tweens belong to its transform, so
    // stopping the glow takes a kill on both targets.
    h.SetTarget(static_cast<const Engine::Object*>(r));
    return h;
}

// Material tweens hold the material itself, so they never outlive what they write.
Tweening::TweenHandle TweenEffectAmount(const Engine::MaterialPtr& m, float to, float duration) {
    auto h = Tweening::To([m] { return m->GetFloat("_EffectAmount"); },
                          [m](float v) { m->SetFloat("_EffectAmount", v); }, to, duration);
    // Both material tweens use the bare material address as their target. StopLayerTweens kills by
    // that same address, so one call ends the grey and the tint together.
    h.SetTarget(static_cast<const void*>(m.get()));
    return h;
}

Tweening::TweenHandle TweenMaterialColor(const Engine::MaterialPtr& m, Engine::Color to, float duration) {
    auto h = Tweening::To([m] { return m->color(); }, [m](Engine::Color c) { m->SetColor(c); }, to, duration);
    h.SetTarget(static_cast<const void*>(m.get()));
    return h;
}

void KillTransform(const Engine::Ref<Engine::SpriteRenderer>& r) {
    if (r) Tweening::DOKill(r->transform());
}

} // namespace

CellItem::CellItem() = default;

void CellItem::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Shadow", Shadow);
    g.Field("Glow", Glow);
    g.Field("Icon", Icon);
    g.Heading("Effects");
    g.Field("CollapseCellEffect", CollapseCellEffect);
    g.Field("CellSelectedGlow", CellSelectedGlow);
    g.Field("CellSelectedParticles", CellSelectedParticles);
}

void CellItem::Construct() {
    if (Icon) {
        // Called for its effect, not its result: it has to come before sharedMaterial(), so that
        // material_ is the icon's own instance and greying one card leaves the others alone.
        Icon->material();
        material_ = Icon->sharedMaterial();
    }
    if (CellSelectedParticles) CellSelectedParticles->startColor = ParticleColor;
    if (CellSelectedGlow) CellSelectedGlow->startColor = GlowColor;
}

void CellItem::Destruct() {
    // Covers the layers and the material only. Tweens on the card's own transform are not among
    // them; FlyToPlayer kills those itself.
    StopLayerTweens(true, true, true);
}

void CellItem::SetOwnerField(CellField* field) {
    ownerField_.Reset(field);
}

void CellItem::StopLayerTweens(bool glow, bool iconAndShadow, bool material) {
    if (glow && Glow) {
        Tweening::DOKill(Glow.get());
        KillTransform(Glow);
    }
    if (iconAndShadow) {
        KillTransform(Icon);
        KillTransform(Shadow);
    }
    if (material && material_) Tweening::Tweens::Kill(static_cast<const void*>(material_.get()));
}

int CellItem::ChainFinisherPower() const {
    const CellField* field = ownerField_.get();
    // Without a board or a chain the length counts as 0, so a card can be highlighted on its own.
    const int length = field && field->Chain ? field->Chain->CurrentChainLength() : 0;
    return Game::CurrentChainFinisherPower(length);
}

// A repeated call with the same value starts no tweens and makes no sound, but still picks the
// selection effect again. The chain counts on this: it calls Highlight(true) on its cards after
// each change of length.
void CellItem::Highlight(bool doHighlight) {
    if (doHighlight != highlighted_) {
        // The yoyo loops below never finish by themselves, so switching off has to kill them
        // before the layers can settle. The material is left out because highlighting does not
        // write to it, and a running colour fade may finish.
        StopLayerTweens(true, true, false);
        if (doHighlight) {
            if (Glow) {
                TweenColor(Glow.get(), Engine::Color::white(), 0.7f).SetEase(Ease::OutBack);
                Tweening::DOScale(Glow->transform(), 1.03f, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo);
            }
            if (Icon) {
                Engine::Transform* icon = Icon->transform();
                Tweening::DOLocalMoveY(icon, 0.052f, 0.6f).SetEase(Ease::OutElastic);
                Tweening::DOScale(icon, 1.13f, 0.7f).SetEase(Ease::OutBack);
                // The icon sways between its present tilt and this angle: from upright, a draw of
                // 8 rocks it between 0 and 8 degrees. Separate draws keep neighbouring cards from
                // swaying alike.
                const float angle = Engine::Random::Range(-13.0f, 13.0f);
                Tweening::DOLocalRotate(icon, {0, 0, angle}, 0.5f)
                    .SetEase(Ease::InOutCubic)
                    .SetLoops(-1, LoopType::Yoyo);
            }
            if (Shadow) Tweening::DOScale(Shadow->transform(), 1.2f, 0.6f).SetEase(Ease::OutElastic);
        } else {
            if (Glow) {
                TweenColor(Glow.get(), Engine::Color::clear(), 0.7f).SetEase(Ease::OutBack);
                Tweening::DOScale(Glow->transform(), 0.94f, 0.5f).SetEase(Ease::Linear);
            }
            if (Icon) {
                Engine::Transform* icon = Icon->transform();
                Tweening::DOLocalMoveY(icon, 0.0f, 0.3f).SetEase(Ease::Linear);
                Tweening::DOScale(icon, 1.0f, 0.2f).SetEase(Ease::OutBack);
                Tweening::DOLocalRotate(icon, Engine::Vector3::zero(), 0.3f).SetEase(Ease::Linear);
            }
            if (Shadow) Tweening::DOScale(Shadow->transform(), 1.0f, 0.3f).SetEase(Ease::Linear);
        }
        HighlightSfxAddon(1.0f);
    }
    // Must be set before the effect is chosen, since SelectAppropriateCellEffect reads it.
    highlighted_ = doHighlight;
    SelectAppropriateCellEffect();
}

void CellItem::SelectAppropriateCellEffect() {
    // -1 matches no slot, so a card that is not highlighted stops whatever effect is playing. With
    // power 2, slot 2 plays and the others stop; a power past the end of the list plays nothing.
    const int power = highlighted_ ? ChainFinisherPower() : -1;
    for (size_t i = 0; i < CellSelectedEffect.size(); ++i) {
        Engine::ParticleSystem* effect = CellSelectedEffect[i].get();
        if (!effect) continue;
        if (static_cast<int>(i) == power) {
            if (!effect->gameObject()->activeSelf()) effect->gameObject()->SetActive(true);
            if (!effect->isPlaying()) effect->Play();
        } else if (effect->isPlaying()) {
            effect->Stop();
        }
    }
}

bool CellItem::BoardInteractive() const {
    // When a MainManager exists its field alone decides, and a manager without a field means not
    // interactive. The card's own board is asked only when there is no manager.
    if (MainManager* main = MainManager::Inst.get()) return main->Field && main->Field->Interactive;
    const CellField* field = ownerField_.get();
    return field && field->Interactive;
}

void CellItem::SetGrayedOut(bool value, float delay) {
    // For true, SetGrayedOut and SetGrayedOut2 pass the same values, so either one restores a card
    // that the other has greyed.
    ApplyGrey(value, delay, value ? 0.0f : IdleGrey, value ? Engine::Color::white() : IdleTint,
              value ? 1.0f : IdleScale);
}

void CellItem::SetGrayedOut2(bool value, float delay) {
    ApplyGrey(value, delay, value ? 0.0f : DimGrey, value ? Engine::Color::white() : DimTint,
              value ? 1.0f : DimScale);
}

void CellItem::ApplyGrey(bool value, float delay, float effectAmount, Engine::Color color, float scale) {
    if (highlighted_) return;
    // A power-up stays lit while the board takes input, whatever chain is drawn.
    if (!value && Id == -1 && BoardInteractive()) return;
    // The glow is spared, so a fade-out begun by Highlight(false) can run to its end.
    StopLayerTweens(false, true, true);
    Engine::SpriteRenderer* const shadow = Shadow.get();
    Engine::SpriteRenderer* const icon = Icon.get();
    // The delay also selects the mode. Zero applies the look at once; with a delay of 0.2 the card
    // waits 0.2 s, then lights up in 0.05 s or greys in 0.1 s.
    const float d = delay == 0.0f ? 0.0f : (value ? 0.05f : 0.1f);
    if (d == 0.0f && delay == 0.0f) {
        // Immediate: a new card must look right in the frame it appears.
        if (material_) {
            material_->SetFloat("_EffectAmount", effectAmount);
            material_->SetColor(color);
        }
        if (shadow) shadow->transform()->SetLocalScale(Engine::Vector3::one() * scale);
        if (icon) icon->transform()->SetLocalScale(Engine::Vector3::one() * scale);
    } else {
        if (material_) {
            TweenEffectAmount(material_, effectAmount, d).SetDelay(delay);
            TweenMaterialColor(material_, color, d).SetDelay(delay);
        }
        if (shadow) Tweening::DOScale(shadow->transform(), scale, d).SetDelay(delay).SetEase(Ease::Flash);
        if (icon) Tweening::DOScale(icon->transform(), scale, d).SetDelay(delay).SetEase(Ease::Flash);
    }
    // The stop above also cut any settling that Highlight(false) had begun on the icon, so its
    // height and tilt are sent back to rest here, even when the rest of the look was applied at
    // once.
    if (value && icon) {
        Tweening::DOLocalMoveY(icon->transform(), 0.0f, 0.3f).SetEase(Ease::Linear);
        Tweening::DOLocalRotate(icon->transform(), Engine::Vector3::zero(), 0.3f).SetEase(Ease::Linear);
    }
}

void CellItem::DisableMaskInteraction() {
    for (Engine::SpriteRenderer* r : {Shadow.get(), Glow.get(), Icon.get()}) {
        if (!r) continue;
        r->maskInteraction = Engine::SpriteMaskInteraction::None;
        r->SetSortingLayerName(OverEverything);
    }
}

void CellItem::FlyToPlayer(float flyDelay, std::function<void()> onComplete) {
    Character* player = Character::PlayerCharacter.get();
    MainManager* main = MainManager::Inst.get();
    Engine::Camera* mainCamera = Engine::Camera::main();
    // With no fighter, manager or main camera there is nowhere to fly. The card is destroyed at
    // once and onComplete is not called.
    if (!player || !main || !mainCamera) {
        Engine::Object::Destroy(gameObject());
        return;
    }

    for (auto& effect : CellSelectedEffect)
        if (effect) effect->gameObject()->SetActive(false);
    // Has no effect on a card that is still highlighted, so the highlight must be switched off
    // before the flight.
    SetGrayedOut(true, 0);
    DisableMaskInteraction();
    if (Glow) Glow->gameObject()->SetActive(false);
    if (Shadow) Shadow->gameObject()->SetActive(false);
    Engine::Transform* t = transform();
    // Anything still moving the card's own transform would fight the flight for its position.
    Tweening::DOKill(t);

    // Where the fighter is seen on screen, brought onto the board's layer.
    Engine::Vector3 aim = player->transform()->position() + Engine::Vector3(0, 1.4f, 0);
    // Drawn into named values one by one: C++ leaves the evaluation order of function arguments
    // open, and the order of random draws would vary with it.
    const float ox = Engine::Random::Range(-0.3f, 0.3f);
    const float oy = Engine::Random::Range(-0.3f, 0.3f);
    const float oz = Engine::Random::Range(-0.3f, 0.3f);
    aim += Engine::Vector3(ox, oy, oz);
    Engine::Vector3 screen = mainCamera->WorldToScreenPoint(aim);
    if (FieldCamera* fieldCamera = main->FieldCamera.get(); fieldCamera && fieldCamera->Camera) {
        Engine::Camera* cam = fieldCamera->Camera.get();
        // ScreenToWorldPoint needs a depth. Taking the card's own depth in the board camera keeps
        // the target on the card's plane, so it flies across the screen and not towards the
        // camera.
        screen.z = cam->WorldToScreenPoint(t->position()).z;
        aim = cam->ScreenToWorldPoint(screen);
    }

    // Two relative half turns make one full turn in 1 s. Unlike the pop and the move, the spin
    // does not wait for flyDelay.
    Tweening::DORotate(t, {0, 0, 180}, 0.5f, Tweening::RotateMode::FastBeyond360)
        .SetRelative(true)
        .SetLoops(2, LoopType::Incremental)
        .SetEase(Ease::OutBack);
    // A pop on the way, not a blow-up: at the full 1 + r the card grew to three times its size
    // and filled the screen's bottom.
    const float r = Engine::Random::Range(1.1f, 1.4f);
    // With r = 1.2 the punch is 2.2 * 0.25 = 0.55 on each axis; over the whole range of r it stays
    // between 0.525 and 0.6.
    Tweening::DOPunchScale(t, Engine::Vector3::one() * (1.0f + r) * FlightPopShare, 0.5f, 0, 1.0f)
        .SetDelay(flyDelay)
        .OnStart([] { BoardSounds::itemSpawn(1.0f); });

    // The card may be destroyed while in the air. The callback then finds an empty reference and
    // does nothing, so onComplete is not called in that case either.
    Engine::Ref<CellItem> self(this);
    // A short wind-up: the full back-swing took cards of the bottom row off the screen.
    Tweening::DOMove(t, aim, 0.5f)
        .SetDelay(flyDelay)
        .SetEase(Ease::InBack, FlightBackSwing)
        .OnStart([] { BoardSounds::itemFly(1.0f); })
        .OnComplete([self, onComplete = std::move(onComplete)] {
            CellItem* item = self.get();
            if (!item) return;
            // The spin can outlast the 0.5 s move: with no flyDelay it is only half done on
            // arrival.
            Tweening::DOKill(item->transform());
            // Looked up afresh, because the fighter found at take-off may be gone by the time the
            // card lands.
            if (Character* fighter = Character::PlayerCharacter.get()) fighter->Grow(0.05f);
            Engine::Object::Destroy(item->gameObject());
            if (onComplete) onComplete();
            Haptics::PlayEffect(item->FoodHaptics);
            if (WidgetCombo* widget = WidgetCombo::Inst.get()) widget->CollectCombo(item->Id);
            BoardSounds::itemReachPlayer(1.0f);
            BoardSounds::itemReachAddon(1.0f);
        });
}

} // namespace Belmaro
