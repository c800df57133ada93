#pragma once
// The damage number that pops out of a fighter at every hit, flies to its side and shrinks
// away; coloured by the kind of hit.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Belmaro {

class ScrollingDamage : public Engine::Component {
public:
    Engine::Ref<Engine::Text> DamageText;
    Engine::Ref<Engine::RectTransform> MyRect;
    Engine::Color NormalDamageColor = Engine::Color::white();
    Engine::Color CriticalDamageColor = Engine::Color::white();
    Engine::Color BonusDamageColor = Engine::Color::white();
    Engine::Color ImmuneDamageColor = Engine::Color::white();
    // The number stays this many canvas units below the screen's top (under the HUD's band with
    // the health bars), rising less, or sinking, where its fighter stands high; 0: no limit.
    float KeepBelowTop = 0;

    // A copy of the database's ScrollingDamageTemplate on the main scene's upper effect layer,
    // where the main camera sees `worldPosition`, flying right or left. Nothing happens without
    // a main scene manager.
    static void ShowDamage(Engine::Vector3 worldPosition, int damageAmmount, bool rightDirection,
                           bool criticalDamage, bool bonusDamag, bool immuneDamage);

    // Critical wins over bonus, bonus over immune; normal otherwise.
    Engine::Color DamageColor(bool criticalDamage, bool bonusDamag, bool immuneDamage) const;
    // Shows this copy at `screenPoint` and destroys it 1.2 s later.
    void Display(Engine::Vector3 screenPoint, int damageAmmount, bool rightDirection, bool criticalDamage,
                 bool bonusDamag, bool immuneDamage);

    static constexpr float Lifetime = 1.2f;

    // The number's rise (canvas units) from `screenPoint`: `wanted`, limited so that a number
    // of `halfHeight` stays KeepBelowTop under the top of a screen `screenHeight` pixels high at
    // `canvasScale` pixels per canvas unit.
    float LimitRise(float wanted, float screenPointY, float halfHeight, float screenHeight,
                    float canvasScale) const;
};

} // namespace Belmaro
