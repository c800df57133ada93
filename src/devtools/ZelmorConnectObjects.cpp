/*
 * Shows the art of one card kind and animates it between a resting and a selected pose. SetNumber
 * puts the sprites in place, and Start records the rest position and scale that later movements
 * are measured from. Select and Deselect ignore a repeated call, stop whatever tweens are running
 * and start new ones, so a quick change of mind never leaves two animations pulling at one object.
 */
#include "devtools/ZelmorConnectObjects.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

namespace {

// A list shorter than Models gives a null sprite, so a kind may lack a shadow, glow or icon.
Engine::SpritePtr Pick(const std::vector<Engine::SpritePtr>& art, int number) {
    return number >= 0 && number < static_cast<int>(art.size()) ? art[static_cast<size_t>(number)] : nullptr;
}

} // namespace

void Zelmor_ConnectObjects::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Model3D", Model3D);
    g.Field("Flat2D", Flat2D);
    g.Field("Model", Model);
    g.Field("Glow", Glow);
    g.Field("Icon", Icon);
    g.Heading("Optional");
    g.Field("Shadow", Shadow);
    g.Field("Collider", Collider);
    NonUIObject::DeclareFields(g);
}

// Models alone decides which numbers exist: with three models, 0 to 2 are taken and 3 is refused
// before anything on the card has changed.
bool Zelmor_ConnectObjects::SetNumber(int number) {
    const int kinds = static_cast<int>(Models.size());
    if (number < 0 || number >= kinds) {
        Engine::Debug::LogWarning("Prototype card: no art for card number " + std::to_string(number) +
                                      " (0 to " + std::to_string(kinds - 1) + ")",
                                  this);
        return false;
    }
    number_ = number;
    if (Model) Model->sprite = Pick(Models, number);
    if (Shadow) Shadow->sprite = Pick(Shadows, number);
    if (Icon) Icon->sprite = Pick(Icons, number);
    if (Glow) {
        Glow->sprite = Pick(Glows, number);
        // A fade still running would overwrite the zero alpha set below. FadeGlow tags its tween
        // with this same pointer, which is how Kill finds it.
        Tweening::Tweens::Kill(static_cast<const Engine::Object*>(Glow.get()));
        Engine::Color c = Glow->color;
        c.a = 0;
        Glow->color = c;
    }
    return true;
}

void Zelmor_ConnectObjects::Start() {
    if (Model3D) Model3D->SetActive(!Is2D);
    if (Flat2D) Flat2D->SetActive(Is2D);
    // Poses are aimed at these recorded values rather than at wherever a tween was interrupted, so
    // repeated selections do not drift.
    if (Icon) iconRest_ = Icon->transform()->localPosition();
    if (Model3D) modelRest_ = Model3D->transform()->localScale();
    restKnown_ = true;
}

void Zelmor_ConnectObjects::Destruct() {
    KillTweens();
}

void Zelmor_ConnectObjects::KillTweens() {
    if (Glow) Tweening::Tweens::Kill(static_cast<const Engine::Object*>(Glow.get()));
    if (Icon) Tweening::DOKill(Icon->transform());
    if (Model3D) Tweening::DOKill(Model3D->transform());
}

void Zelmor_ConnectObjects::FadeGlow(float alpha) {
    if (!Glow) return;
    // The callbacks hold a checked reference because the tween may outlast the renderer.
    Engine::Ref<Engine::SpriteRenderer> glow = Glow;
    Tweening::ToAlpha([glow] { return glow ? glow->color : Engine::Color::clear(); },
                      [glow](Engine::Color c) {
                          if (glow) glow->color = c;
                      },
                      alpha, SelectDuration)
        .SetTarget(static_cast<const Engine::Object*>(Glow.get()));
}

void Zelmor_ConnectObjects::Select() {
    if (selected_) return;
    selected_ = true;
    // A selection can come before Start has run; without the recorded rest position the icon would
    // lift from the origin.
    if (!restKnown_) Start();
    KillTweens();
    FadeGlow(1.0f);
    if (Is2D) {
        if (!Icon) return;
        Engine::Transform* icon = Icon->transform();
        Tweening::DOLocalMove(icon, iconRest_ + Engine::Vector3{0, IconLift, 0}, SelectDuration)
            .SetEase(Tweening::Ease::OutBack);
        // Turns for as long as the card stays selected.
        Tweening::DOLocalRotate(icon, {0, 0, -360}, IconSpinTime, Tweening::RotateMode::LocalAxisAdd)
            .SetEase(Tweening::Ease::Linear)
            .SetLoops(-1, Tweening::LoopType::Incremental);
    } else {
        if (!Model3D) return;
        Engine::Transform* model = Model3D->transform();
        // With the defaults the model reaches 1.15 times its rest scale in 0.25 seconds, while the
        // wobble goes on for 0.5.
        Tweening::DOScale(model, modelRest_ * ModelScale, SelectDuration).SetEase(Tweening::Ease::OutBack);
        Tweening::DOPunchRotation(model, {0, 0, WobbleAngle}, SelectDuration * 2.0f, 8, 0.6f);
    }
}

void Zelmor_ConnectObjects::Deselect() {
    if (!selected_) return;
    selected_ = false;
    // This also stops the endless icon spin, which would otherwise work against the turn back to
    // zero.
    KillTweens();
    FadeGlow(0.0f);
    if (Is2D) {
        if (!Icon) return;
        Engine::Transform* icon = Icon->transform();
        Tweening::DOLocalMove(icon, iconRest_, SelectDuration).SetEase(Tweening::Ease::OutQuad);
        // Only position and scale are recorded; the rest rotation is taken to be zero.
        Tweening::DOLocalRotate(icon, {0, 0, 0}, SelectDuration).SetEase(Tweening::Ease::OutQuad);
    } else {
        if (!Model3D) return;
        Engine::Transform* model = Model3D->transform();
        Tweening::DOScale(model, modelRest_, SelectDuration).SetEase(Tweening::Ease::OutQuad);
        Tweening::DOLocalRotate(model, {0, 0, 0}, SelectDuration).SetEase(Tweening::Ease::OutQuad);
    }
}

void Zelmor_ConnectObjects::MouseDown() {
    Selected.Invoke(this, true);
}
void Zelmor_ConnectObjects::MouseEnter() {
    Selected.Invoke(this, false);
}
void Zelmor_ConnectObjects::MouseExit() {
    Deselected.Invoke(this);
}

} // namespace Belmaro
