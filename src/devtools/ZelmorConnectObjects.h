#pragma once
// A prototype of the food card for the development scene: the card as its standing "model"
// (the big picture over its shadow) or, with Is2D, as the flat icon, behind a glow. Selecting
// fades the glow in and lifts and spins the icon (flat) or grows and wobbles the model; deselecting
// plays it back. The pointer only reports; whoever listens decides whether to select.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/NonUIObject.h"

#include <vector>

namespace Belmaro {

class Zelmor_ConnectObjects : public Keel::NonUIObject {
public:
    bool Is2D = false;

    // The art of each card kind, by number.
    std::vector<Engine::SpritePtr> Models;
    std::vector<Engine::SpritePtr> Shadows;
    std::vector<Engine::SpritePtr> Glows;
    std::vector<Engine::SpritePtr> Icons;

    Engine::Ref<Engine::GameObject> Model3D; // holds Model and Shadow
    Engine::Ref<Engine::GameObject> Flat2D;  // holds Icon
    Engine::Ref<Engine::SpriteRenderer> Model;
    Engine::Ref<Engine::SpriteRenderer> Shadow;
    Engine::Ref<Engine::SpriteRenderer> Glow;
    Engine::Ref<Engine::SpriteRenderer> Icon;
    Engine::Ref<Engine::SphereCollider> Collider;

    float SelectDuration = 0.25f;
    float IconLift = 0.18f;    // local units the flat icon rises
    float IconSpinTime = 1.2f; // seconds per turn while selected
    float ModelScale = 1.15f;  // of the model's own scale
    float WobbleAngle = 12.0f; // degrees

    // A selection, with true when it came from a press and false when the pointer entered.
    Engine::Event<Zelmor_ConnectObjects*, bool> Selected;
    Engine::Event<Zelmor_ConnectObjects*> Deselected;

    int Number() const { return number_; }
    // Picks the art of card kind `number` and clears the glow; a number without art is refused.
    bool SetNumber(int number);
    bool IsSelected() const { return selected_; }
    void Select();
    void Deselect();

    void DeclareFields(Keel::ConstructionGroup& group) override;
    void Start() override;
    void Destruct() override;

    void MouseDown() override;
    void MouseEnter() override;
    void MouseExit() override;

private:
    void KillTweens();
    void FadeGlow(float alpha);

    int number_ = 0;
    bool selected_ = false;
    Engine::Vector3 iconRest_{};
    Engine::Vector3 modelRest_{1, 1, 1};
    bool restKnown_ = false;
};

} // namespace Belmaro
