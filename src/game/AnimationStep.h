#pragma once
// One hit of a combo. The database holds the templates by attack number; a combo works on copies
// whose DamageAmmount, DamageCritical and BlockAttack it sets per hit.
#include <array>
#include <string>
#include <string_view>

namespace Belmaro {

enum class DamageEffectEnum {
    None = 0,
    Punch_00 = 1,
    Punch_01 = 2,
    Punch_02 = 3,
    Kick_00 = 4,
    Kick_01 = 5,
    Kick_02 = 6
};
enum class EffectLimbEnum { None = 0, LeftFoot = 1, RightFoot = 2, LeftFist = 3, RightFist = 4 };

inline constexpr std::array<std::string_view, 7> DamageEffectEnumNames{
    "None", "Punch_00", "Punch_01", "Punch_02", "Kick_00", "Kick_01", "Kick_02"};
inline constexpr std::array<std::string_view, 5> EffectLimbEnumNames{"None", "LeftFoot", "RightFoot",
                                                                     "LeftFist", "RightFist"};
// MyID is a ragdoll force variation: Punch 0 ... Assasin3 13.
inline constexpr int ForceVariationCount = 14;

struct AnimationStep {
    std::string AnimationName;
    int AnimationID = 0;      // the controller's "AttackType"; also picks the attack and hit sounds
    int AnimationHitType = 0; // the opponent's "HitType"
    int DamageAmmount = 0;    // set per combo
    bool FinisherAttack = false;
    DamageEffectEnum DamageEffectID = DamageEffectEnum::None;
    EffectLimbEnum EffectLimb = EffectLimbEnum::None;
    bool DamageCritical = false; // rolled per combo
    bool BlockAttack = false;    // rolled per combo
    int BlockID = 0;             // the opponent's "BlockType" when blocked
    int MyID = 0;                // force variation when this hit beats the opponent

    AnimationStep ReturnClone() const { return *this; }

    bool operator==(const AnimationStep&) const = default;
};

} // namespace Belmaro
