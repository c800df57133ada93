/*
 * Spawns and animates the number shown for a hit. ShowDamage makes a copy of the template,
 * converts the world position to a screen point and passes both to Display on that copy. Display
 * sets text and colour, places the root, starts tweens on the text alone and schedules the copy's
 * destruction. Each hit has its own object, so several numbers can be on screen together.
 */
#include "fight/ScrollingDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "fight/FloatingText.h"
#include "fight/FloatingTextSounds.h"
#include "flow/MainManager.h"
#include "framework/Extensions.h"
#include "game/GameDatabase.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <algorithm>
#include <string>

namespace Belmaro {

using Tweening::Ease;

void ScrollingDamage::ShowDamage(Engine::Vector3 worldPosition, int damageAmmount, bool rightDirection,
                                 bool criticalDamage, bool bonusDamag, bool immuneDamage) {
    if (!MainManager::Inst) return;
    Engine::GameObject* copy = FloatingText::Instantiate(GameDatabase::Global().ScrollingDamageTemplate,
                                                         FloatingText::UpperEffectLayer(),
                                                         "Scrolling Damage " + std::to_string(damageAmmount));
    if (!copy) return;
    auto* damage = copy->GetComponent<ScrollingDamage>();
    // Only Display schedules the destruction, so a copy without this component would stay on the
    // layer if it were not removed here.
    if (!damage) {
        Engine::Object::Destroy(copy);
        return;
    }
    damage->Display(FloatingText::ScreenPoint(FloatingText::MainCamera(), worldPosition), damageAmmount,
                    rightDirection, criticalDamage, bonusDamag, immuneDamage);
}

Engine::Color ScrollingDamage::DamageColor(bool criticalDamage, bool bonusDamag, bool immuneDamage) const {
    if (criticalDamage) return CriticalDamageColor;
    if (bonusDamag) return BonusDamageColor;
    if (immuneDamage) return ImmuneDamageColor;
    return NormalDamageColor;
}

float ScrollingDamage::LimitRise(float wanted, float screenPointY, float halfHeight, float screenHeight,
                                 float canvasScale) const {
    if (KeepBelowTop <= 0 || canvasScale <= 0) return wanted;
    // Pixels left above the number, converted to canvas units, less the margin and half the text's
    // height. With a 1000 pixel screen, a point at 800, scale 2, margin 20 and half height 30 this
    // is 100 - 20 - 30 = 50, so a wanted rise of 200 becomes 50. At 920 it is -10 and the number
    // sinks.
    const float ceiling = (screenHeight - screenPointY) / canvasScale - KeepBelowTop - halfHeight;
    return std::min(wanted, ceiling);
}

void ScrollingDamage::Display(Engine::Vector3 screenPoint, int damageAmmount, bool rightDirection,
                              bool criticalDamage, bool bonusDamag, bool immuneDamage) {
    const Engine::Vector2 direction = rightDirection ? Engine::Vector2{1, 0} : Engine::Vector2{-1, 0};
    if (DamageText) {
        DamageText->color = DamageColor(criticalDamage, bonusDamag, immuneDamage);
        DamageText->text = Extensions::ConvertNumber(damageAmmount);
    }
    // The root takes the screen position and the text moves relative to it; without MyRect the
    // component's own transform serves as root.
    Engine::Transform* root = MyRect ? static_cast<Engine::Transform*>(MyRect.get()) : transform();
    root->SetPosition(screenPoint);

    if (DamageText) {
        Engine::RectTransform* text = DamageText->rectTransform();
        Tweening::DOKill(text);
        text->SetLocalScale(Engine::Vector3::zero());
        Tweening::DOScale(text, 1.0f, 0.3f).SetEase(Ease::OutBack);
        // The text pops up during the first 0.3 s, holds until 0.4 s and is gone at 0.7 s, well
        // before Lifetime runs out.
        Tweening::DOScale(text, 0.0f, 0.3f).SetDelay(0.4f).SetEase(Ease::InBack);
        const float angle = Engine::Random::Range(-15.0f, 15.0f);
        // Five passes of 0.2 s swing the text for one second, longer than it stays visible, so it
        // never stops tilting in view.
        Tweening::DOLocalRotate(text, {0, 0, angle}, 0.2f)
            .SetEase(Ease::InOutCubic)
            .SetLoops(5, Tweening::LoopType::Yoyo);
        const float rise = Engine::Random::Range(50.0f, 300.0f);
        const float scale = FloatingText::CanvasScale(root);
        const float halfHeight = text->rect().height * 0.5f;
        // The flight ends 140 canvas units to the side. LimitRise wants the starting height in
        // pixels, so the text's own offset from the root is multiplied by the canvas scale before
        // it is added to the screen point.
        const Engine::Vector2 end =
            text->anchoredPosition() + direction * 140.0f +
            Engine::Vector2{0, LimitRise(rise, screenPoint.y + text->anchoredPosition().y * scale, halfHeight,
                                         static_cast<float>(Engine::Screen::height()), scale)};
        Tweening::ToProperty<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(text, end, 0.4f)
            .SetEase(Ease::OutFlash);
    }

    FloatingTextSounds::PlayFillDamageText(damageAmmount);
    Engine::Object::Destroy(gameObject(), Lifetime);
}

} // namespace Belmaro
