// The fighter between hits: growth, slow motion, the end of a combo, limbs, colours, the vault
// key, victory and run.
#include "fight/FightFixture.h"
#include "fight/PuppetMesh.h"
#include "scenery/EffectWorldColors.h"
#include "tween/Tweens.h"

namespace FightTesting {
namespace {

// The parts of a fighter around its hits are driven directly: methods such as Grow or
// ToggleSlowMotion are called, and the clip events of a combo are fired by hand through `anims`.
// The results are read from the animator's parameters, the transform, the materials and the global
// time scale. Many changes run as tweens, so a test has to step frames or seconds before it can
// see their end. Time itself may be slowed meanwhile, which stretches the stepping needed.
class CharacterStateTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        BareFight();
    }
};

TEST_F(CharacterStateTest, GrowthStaysWithinItsLimitsAndOnlyGrowingTriggersThePose) {
    Character* c = player.character;
    Engine::Transform* t = c->transform();
    // `trigger` tells whether the growth pose is set off, `punch` whether a scale tween starts.
    // The limits are 1 and 1.5: from 1.05 a step of -0.1 would reach 0.95 and stops at 1, and from
    // 1.3 a step of 0.3 would reach 1.6 and stops at 1.5.
    struct Step {
        float size, scale;
        bool trigger, punch;
    };
    // From 1: grow to 1.05 (punch), shrink back to 1 (punch), shrink at the limit (nothing),
    // grow to the top in big steps, then grow at the top (the trigger only).
    const Step steps[] = {{0.05f, 1.05f, true, true}, {-0.1f, 1.0f, false, true}, {-0.1f, 1.0f, false, false},
                          {0.3f, 1.3f, true, true},   {0.3f, 1.5f, true, true},   {0.05f, 1.5f, true, false}};
    for (const Step& s : steps) {
        // A punch left over from the previous step would still count as tweening and would bend
        // the scale, so it is killed and the transform put on its settled size first.
        Tweening::Tweens::Kill(t);
        t->SetLocalScale(Engine::Vector3::one() * c->CurrentCharacterScale);
        player.animator->ResetTrigger("GrowTrigger");
        // WonType is cleared so that the 3 checked below can only come from this call. When
        // shrinking, it must stay 0.
        player.animator->SetFloat("WonType", 0);
        c->Grow(s.size);
        EXPECT_FLOAT_EQ(c->CurrentCharacterScale, s.scale) << "grow by " << s.size;
        EXPECT_EQ(player.animator->IsTriggerSet("GrowTrigger"), s.trigger);
        EXPECT_FLOAT_EQ(player.animator->GetFloat("WonType"), s.trigger ? 3.0f : 0.0f);
        EXPECT_EQ(Tweening::Tweens::IsTweening(t), s.punch);
        EXPECT_FLOAT_EQ(t->localScale().x, s.scale);
    }
}

TEST_F(CharacterStateTest, TheGrowPunchSettlesOnTheNewScale) {
    player.character->Grow(0.05f);
    // Half a second outlasts the punch, so what remains is the size it settles on and no longer
    // the swing.
    Engine::Loop::StepSeconds(0.5f);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(player.character->transform()));
    EXPECT_NEAR(player.character->transform()->localScale().y, 1.05f, 1e-4f);
}

TEST_F(CharacterStateTest, SlowMotionDropsTheGlobalTimeScaleAndComesBack) {
    Character* c = player.character;
    // The first argument turns slow motion on or off, the second forces the change at once.
    // Turning it on jumps to 0.2 and then tweens down to 0.05.
    c->ToggleSlowMotion(true, false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 0.2f) << "at once";
    Engine::Loop::StepSeconds(3.0f); // 0.3 s of slowed time takes several real seconds
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 0.05f);
    EXPECT_EQ(c->TimeSlowTween.Get(), nullptr) << "forgotten once complete";
    c->ToggleSlowMotion(false, false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 0.05f) << "tweened back, not at once";
    // The way back starts at a twentieth of normal speed, and the tween is slowed along with the
    // game, which is why several seconds are stepped.
    Engine::Loop::StepSeconds(8.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
    // A new toggle kills the running one; forcing restores normal speed at once.
    c->ToggleSlowMotion(true, false);
    Engine::Loop::StepFrames(3);
    c->ToggleSlowMotion(false, true);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
    // A tween that had survived the forced reset would go on writing the time scale, so time is
    // run on before checking again.
    Engine::Loop::StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f) << "the killed tween no longer runs";
}

TEST_F(CharacterStateTest, AFinisherStepSlowsTheGameBetweenItsClipsSlowMotionEventsAndTheNextStepRestoresIt) {
    // Attack 2 is the finisher and 0 an ordinary step, so one combo shows both the slowing and the
    // recovery at the change of step.
    player.character->AnimateCombo({2, 0}, 10, -1);
    player.anims->StartSlowMotion();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 0.2f);
    player.anims->HitOpponent();
    Engine::Loop::StepFrames(2);
    player.anims->StopSlowMotion();
    Engine::Loop::StepFrames(2);
    // Stopping tweens the speed back gradually, so two frames later it is still below 1. It is the
    // next step, begun by AnimationEnd, that resets it to exactly 1.
    EXPECT_LT(Engine::Time::timeScale, 1.0f);
    player.anims->AnimationEnd();
    Engine::Loop::StepFrames(1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f) << "each step starts at normal speed";
    EXPECT_FALSE(player.anims->OnStartSlowMotion == nullptr) << "the finisher's callbacks stay for the combo";
    // The combo ends with this step, and only then are the slow-motion callbacks taken away. Left
    // in place, they could slow the game during a later combo that has no finisher.
    PlaySteps(player, 1);
    EXPECT_TRUE(player.anims->OnStartSlowMotion == nullptr);
    EXPECT_TRUE(player.anims->OnStopSlowMotion == nullptr);
}

TEST_F(CharacterStateTest, AnEmptyComboEndsAtOnceWithTheCallsInOrder) {
    // The fighter is put in the middle of an attack on purpose: slowed time, a running attack
    // state, the Attack flag and a hit callback. Ending the empty combo has to clear all of it.
    Engine::Time::timeScale = 0.3f;
    player.animator->Play("AttackPool0", 0, 0.0f);
    player.animator->SetBool("Attack", true);
    player.anims->OnOpponentHit = [] {};
    // The checks sit inside the callback because the clean-up must be finished before the opponent
    // is told. A listener that starts the next attack from here would otherwise have its settings
    // wiped.
    ai->OnDamageDealth = [this] {
        order.push_back("OnDamageDealth");
        EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(player.animator->GetBool("Attack"));
        EXPECT_TRUE(player.anims->OnOpponentHit == nullptr);
    };
    subscriptions.emplace_back(
        player.character->OnComboEnded.Subscribe([this] { order.push_back("OnComboEnded"); }));
    player.character->AnimateCombo({}, 10, -1);
    EXPECT_EQ(order, (std::vector<std::string>{"OnDamageDealth", "OnComboEnded"}));
    EXPECT_TRUE(player.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(player.character->ComboRunning());
}

TEST_F(CharacterStateTest, AComboPlaysItsAttackStateStepByStepAndEndsOnItsLastEndEvent) {
    int ended = 0;
    subscriptions.emplace_back(player.character->OnComboEnded.Subscribe([&] { ++ended; }));
    player.character->AnimateCombo({1, 4}, 10, -1);
    EXPECT_TRUE(player.animator->GetBool("Attack"));
    EXPECT_TRUE(player.animator->GetCurrentAnimatorStateInfo(0).IsName("AttackPool0"));
    EXPECT_FLOAT_EQ(player.animator->GetFloat("AttackType"), 1.0f);
    // No clip event is fired in these frames, so the combo must not move on by itself.
    Engine::Loop::StepFrames(5);
    EXPECT_EQ(ended, 0) << "no time-out: the combo waits for its events";
    // One step ends and the next attack, 4, is written to AttackType while the combo is still
    // running. The end is reported by the second step alone.
    PlaySteps(player, 1);
    EXPECT_FLOAT_EQ(player.animator->GetFloat("AttackType"), 4.0f);
    PlaySteps(player, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player.animator->GetBool("Attack"));
}

TEST_F(CharacterStateTest, ThePlayersFighterHasItsLimbsMirrored) {
    Character* p = player.character;
    Character* e = enemy.character;
    // Ids 1 and 3 are left limbs on the enemy and right limbs on the player, and 2 and 4 the other
    // way round. An id of 0 gives the same limb as 4.
    EXPECT_EQ(p->ReturnLimb(1), p->RightFoot.get());
    EXPECT_EQ(p->ReturnLimb(2), p->LeftFoot.get());
    EXPECT_EQ(p->ReturnLimb(3), p->RightFist.get());
    EXPECT_EQ(p->ReturnLimb(4), p->LeftFist.get());
    EXPECT_EQ(p->ReturnLimb(0), p->LeftFist.get());
    EXPECT_EQ(e->ReturnLimb(1), e->LeftFoot.get());
    EXPECT_EQ(e->ReturnLimb(2), e->RightFoot.get());
    EXPECT_EQ(e->ReturnLimb(3), e->LeftFist.get());
    EXPECT_EQ(e->ReturnLimb(0), e->RightFist.get());
    // SetLimbs gives the player's clip events the same mirrored anchors; the enemy keeps its own.
    p->SetLimbs();
    e->SetLimbs();
    EXPECT_EQ(player.anims->LeftFoot.get(), p->RightFoot.get());
    EXPECT_EQ(player.anims->RightFoot.get(), p->LeftFoot.get());
    EXPECT_EQ(player.anims->LeftHand.get(), p->RightFist.get());
    EXPECT_EQ(player.anims->RightHand.get(), p->LeftFist.get());
    // SetLimbs leaves the enemy's clip events untouched, and in this bare fight their hand was not
    // assigned, so it is still null.
    EXPECT_EQ(enemy.anims->LeftHand.get(), nullptr);
}

TEST_F(CharacterStateTest, HitEffectsTakeTheirSidesColourAndMeshesTheSideMaterial) {
    // Start gave every effect its colour component, since the lists differed in length.
    ASSERT_EQ(player.character->DamageEffectsColors.size(), player.effects.size());
    for (Engine::ParticleSystem* e : player.effects) {
        // The effect picks a colour between two ends. Both have to be set to the side's colour, or
        // a mixture with the old one would show.
        EXPECT_TRUE(e->randomBetweenTwoColors);
        EXPECT_EQ(e->startColor, Engine::Color::Hex("#FF9A22"));
        EXPECT_EQ(e->startColorB, Engine::Color::Hex("#FF9A22"));
    }
    for (Engine::ParticleSystem* e : enemy.effects)
        EXPECT_EQ(e->startColor, Engine::Color::Hex("#C82727"));

    // The mesh is added to the fighter's own list as well, since ChangeMaterials has to find it
    // there.
    auto mesh = [](Character* c) {
        auto* m = Engine::GameObject::Create("mesh", c->transform())->AddComponent<PuppetMesh>();
        c->SkinnedCharacterMeshes.emplace_back(m);
        return m;
    };
    PuppetMesh* pm = mesh(player.character);
    PuppetMesh* em = mesh(enemy.character);
    auto side = Engine::Material::Create("Sprites/Default"),
         foe = Engine::Material::Create("Sprites/Default");
    // Both fighters get the same pair of materials, so the difference in the result can come only
    // from their side.
    for (Character* c : {player.character, enemy.character}) {
        c->PlayerMaterial = side;
        c->EnemyMaterial = foe;
        c->ChangeMaterials(false);
    }
    EXPECT_EQ(pm->sharedMaterials()[0], side);
    EXPECT_EQ(em->sharedMaterials()[0], foe);
    enemy.character->ChangeMaterials(true);
    EXPECT_EQ(em->sharedMaterials()[0], side) << "a preview takes the player's side";
}

TEST_F(CharacterStateTest, TheVaultKeyShowsWhenSpawnedAndJumpsAwayWhenDropped) {
    Character* e = enemy.character;
    auto* key = Engine::GameObject::Create("Key", e->transform());
    key->SetActive(false);
    e->CharacterVaultKey.Reset(key);
    // The drop is tried before the key has been spawned: it returns null and the key stays
    // attached to the fighter.
    EXPECT_EQ(e->DropVaultKey(), nullptr) << "a fighter without a key drops nothing";
    EXPECT_EQ(key->transform()->parent(), e->transform());
    e->SpawnVaultKey();
    EXPECT_TRUE(e->HoldsVaultKey);
    EXPECT_TRUE(key->activeSelf());
    // The position is taken before the drop, as the jump starts moving the key from there.
    const Engine::Vector3 start = key->transform()->position();
    EXPECT_EQ(e->DropVaultKey(), key);
    // Detaching the key keeps its jump independent of the fighter, which may be replaced
    // meanwhile.
    EXPECT_EQ(key->transform()->parent(), nullptr);
    EXPECT_TRUE(e->HoldsVaultKey) << "the beaten fighter is replaced anyway";
    // The key destroys itself, after which the plain pointer would dangle. The Ref turns false
    // instead and can still be asked.
    Engine::Ref<Engine::GameObject> ref(key);
    // 0.4 s is before the end at 0.7 s, so the key still exists and is high in its jump; another
    // 0.4 s makes 0.8 s and takes it past the end.
    Engine::Loop::StepSeconds(0.4f);
    ASSERT_TRUE(ref);
    EXPECT_GT(key->transform()->position().y, start.y + 4.0f);
    Engine::Loop::StepSeconds(0.4f);
    EXPECT_FALSE(ref) << "destroyed 0.7 s after the drop";
}

TEST_F(CharacterStateTest, VictoryRunAndReceivedHitsWriteTheControllerAndAFighterWithoutOneSaysSo) {
    Character* c = player.character;
    c->ToggleWonState(true);
    EXPECT_TRUE(player.animator->GetBool("WonAnimation"));
    // The victory pose is drawn from 0 to 3, so the test checks the range and that the float holds
    // a whole number.
    const float type = player.animator->GetFloat("WonType");
    EXPECT_TRUE(type >= 0 && type <= 3 && type == static_cast<int>(type));
    c->ToggleRunState(true);
    // Speed is read only after a frame has passed, because it is not promised right after the
    // call.
    Engine::Loop::StepFrames(1);
    EXPECT_FLOAT_EQ(player.animator->GetFloat("Speed"), 2.0f);
    c->ToggleRunState(false);
    Engine::Loop::StepFrames(1);
    EXPECT_FLOAT_EQ(player.animator->GetFloat("Speed"), 0.0f);
    // The first argument is the hit type and the second the block type, and here both triggers are
    // set by the one call.
    c->GetHit(2, 1);
    EXPECT_TRUE(player.animator->IsTriggerSet("Hit") && player.animator->IsTriggerSet("Block"));
    EXPECT_FLOAT_EQ(player.animator->GetFloat("HitType"), 2.0f);
    // With its animator gone the fighter must report the problem once and carry on rather than
    // crash.
    c->CharacterAnimator.Reset();
    c->GetHit(0, -1);
    EXPECT_EQ(capture->Count("[animation] CharacterAnimator variable is <b>Null!</b>"), 1);
}

TEST_F(CharacterStateTest, ThePlayersFighterIsKnownToTheBoardWhileItLivesAndNamesItselfYou) {
    EXPECT_EQ(Character::PlayerCharacter.get(), player.character);
    EXPECT_EQ(player.character->ReturnCharacterSkinName(), "YOU");
    // PlayerCharacter is static and outlives the fighter, so it must read as null afterwards;
    // anything that looks up the player's fighter would otherwise reach a destroyed object.
    Engine::Object::DestroyImmediate(player.character->gameObject());
    EXPECT_EQ(Character::PlayerCharacter.get(), nullptr);
}

TEST_F(CharacterStateTest, AFighterGoneInItsSlowMotionLeavesTheGameAtNormalSpeed) {
    player.character->AnimateCombo({2}, 10, -1);
    player.anims->StartSlowMotion();
    Engine::Loop::StepFrames(2);
    // Without this the last check would pass even if the game had not been slowed at all.
    ASSERT_LT(Engine::Time::timeScale, 1.0f);
    // The time scale is global, and with the fighter gone nothing would be left to tween it back,
    // so its destruction has to restore normal speed itself.
    Engine::Object::DestroyImmediate(player.character->gameObject());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
}

} // namespace
} // namespace FightTesting
