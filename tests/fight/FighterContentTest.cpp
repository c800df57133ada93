// The fighters as authored in content/: every attack clip marks its hit and its end (finishers
// their slow motion around the hit), the enemy's clip set mirrors the player's, a combo on the
// real template plays through by itself, and every outfit's pictures are there at the rig's size.
#include "engine/render/SvgCache.h"
#include "fight/FightFixture.h"
#include "fight/PuppetMesh.h"
#include "fighters/FighterClips.h"
#include "fighters/FighterRig.h"
#include "fighters/FighterTemplate.h"

#include <cmath>
#include <set>

namespace FightTesting {
namespace {

using namespace Belmaro::FighterContent;

// Returns the time of the last matching event, or -1 if there is none. Events at 0.2 and 0.5 give
// 0.5 and a count of 2, so callers check the count to rule out duplicates.
float EventTime(const Engine::AnimationClip& clip, const std::string& name, int* count = nullptr) {
    float t = -1;
    int n = 0;
    for (const auto& e : clip.events())
        if (e.functionName == name) {
            t = e.time;
            ++n;
        }
    if (count) *count = n;
    return t;
}

TEST(FighterClipsTest, EveryAttackClipMarksOneHitBeforeItsEndAndFinishersSlowDownAroundTheHit) {
    const GameDatabase shipped = GameDatabase::Load();
    // The loop below uses the attack number as an index into this list, so a different size has to
    // stop the test here.
    ASSERT_EQ(shipped.CharacterAnimations.size(), static_cast<size_t>(AttackClipCount));
    for (const auto* set : {&Clips(), &EnemyClips()}) {
        for (int attack = 0; attack < AttackClipCount; ++attack) {
            // at() throws on a missing name, so a clip absent from either set fails the test
            // instead of being skipped.
            const Engine::AnimationClip& clip = *set->at(AttackClipName(attack));
            int hits = 0, ends = 0, slows = 0, stops = 0;
            const float hit = EventTime(clip, "HitOpponent", &hits);
            const float end = EventTime(clip, "AnimationEnd", &ends);
            const float slow = EventTime(clip, "StartSlowMotion", &slows);
            const float stop = EventTime(clip, "StopSlowMotion", &stops);
            SCOPED_TRACE(clip.name);
            EXPECT_EQ(hits, 1);
            EXPECT_EQ(ends, 1);
            // A missing hit event has time -1 and fails here as well. In a clip of one second the
            // hit has to come later than 0.1 s.
            EXPECT_GT(hit, 0.1f * clip.length) << "after the 10 % the attack state restarts from";
            EXPECT_LT(hit, end);
            // The end event sits exactly on the clip's last moment, and the clip plays once, so
            // the whole motion is shown before the step is reported as over.
            EXPECT_FLOAT_EQ(end, clip.length);
            EXPECT_EQ(clip.wrapMode, Engine::WrapMode::Once);
            const bool finisher = shipped.CharacterAnimations[static_cast<size_t>(attack)].FinisherAttack;
            // The counts are checked for ordinary attacks too, which must have no slow motion at
            // all.
            EXPECT_EQ(slows, finisher ? 1 : 0);
            EXPECT_EQ(stops, finisher ? 1 : 0);
            // Finishers must keep the order slow, hit, stop, end, so normal speed is back before
            // the step is over. Ordinary attacks are left out because both times are -1 for them.
            if (finisher) {
                EXPECT_LT(slow, hit);
                EXPECT_GT(stop, hit);
                EXPECT_LT(stop, end);
            }
        }
    }
}

TEST(FighterClipsTest, TheEnemysClipSetReplacesEveryClipWithItsMirror) {
    const auto& player = Clips();
    const auto& enemy = EnemyClips();
    // Equal sizes, together with each player name being found in the enemy set, mean that the two
    // sets hold exactly the same names.
    ASSERT_EQ(player.size(), enemy.size());
    for (const auto& [name, clip] : player) {
        ASSERT_TRUE(enemy.count(name)) << name;
        const Engine::AnimationClip& mirror = *enemy.at(name);
        EXPECT_EQ(mirror.events().size(), clip->events().size()) << name;
        // The front fist's curve of one is the back fist's of the other.
        const std::string front(BonePath(FistL)), back(BonePath(FistR));
        // Finds the Z rotation curve of one bone. The pointer leads into the clip itself, and null
        // means the clip doesn't turn that bone.
        auto curve = [](const Engine::AnimationClip& c,
                        const std::string& path) -> const Engine::AnimationCurve* {
            for (const auto& b : c.curves())
                if (b.path == path && b.property == Engine::AnimProperty::RotationZ) return &b.curve;
            return nullptr;
        };
        const auto* a = curve(*clip, front);
        const auto* b = curve(mirror, back);
        // A clip may leave the fist alone, but then its mirror must leave the other fist alone
        // too.
        ASSERT_EQ(a == nullptr, b == nullptr) << name;
        if (a) {
            // The curves are compared by value every 0.05 s, so they may be built differently as
            // long as they give the same angles.
            for (float t = 0; t <= clip->length; t += 0.05f)
                EXPECT_FLOAT_EQ(a->Evaluate(t), b->Evaluate(t)) << name;
        }
    }
    // The controller picks the attack clip by "AttackType", one per attack number.
    const auto controller = FighterController();
    std::set<std::string> states;
    for (const auto& s : controller->layers[0].states)
        states.insert(s.name);
    for (const char* needed : {"Idle", "Run", "AttackPool0", "Hit", "Block", "Won", "Grow", "Entrance",
                               "UpgradeCoin", "UpgradeHealth", "UpgradeDamage"})
        EXPECT_TRUE(states.count(needed)) << needed;
    // The enemy's controller wraps the very same base controller, so the states checked above hold
    // for both fighters.
    EXPECT_EQ(EnemyOverrideController()->controller, controller);
}

TEST(FighterArtTest, EveryShippedOutfitHasItsPicturesAtTheRigsSizes) {
    // Both roots point into the source tree and are set before loading, so the result doesn't
    // depend on the folder the test is started from.
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    const GameDatabase shipped = GameDatabase::Load();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(shipped.Skins.empty());
    for (const SkinThemes& skin : shipped.Skins) {
        for (const RigBone& b : Bones) {
            // Hands are the fallback: any mesh name other than torso, head or legs ends up there.
            const std::string* mesh = b.mesh == "torso"  ? &skin.torso
                                      : b.mesh == "head" ? &skin.head
                                      : b.mesh == "legs" ? &skin.legs
                                                         : &skin.hands;
            // Each bone needs two pictures, the plain one and one whose name ends in "_side".
            for (const char* layer : {"", "_side"}) {
                const std::string art = *mesh + "/" + std::string(b.picture) + layer + ".svg";
                const auto path = Engine::Resources::ContentPath("art/" + art);
                ASSERT_TRUE(path);
                const auto size = Engine::SvgCache::NativeSize(*path);
                ASSERT_TRUE(size) << skin.skinName << ": " << art;
                // The padding counts on both edges. With a box 0.5 wide, a pad of 0.1 and 100
                // pixels per unit, the picture would have to be 70 pixels wide, give or take one.
                EXPECT_NEAR(size->x, (b.boxSize.x + 2 * PicturePad) * PixelsPerUnit, 1.0f) << art;
                EXPECT_NEAR(size->y, (b.boxSize.y + 2 * PicturePad) * PixelsPerUnit, 1.0f) << art;
            }
        }
        // Eyes must lie from 4 up to just below FaceCount, and faces from 0 to 3, so the two
        // ranges don't overlap.
        EXPECT_TRUE(skin.eyes >= 4 && skin.eyes < FaceCount) << skin.skinName;
        EXPECT_TRUE(skin.face >= 0 && skin.face < 4) << skin.skinName;
    }
}

class FighterTemplateTest : public FightTest {
protected:
    // Places a fighter made from the template but leaves it without opponent or player. The tests
    // wire both sides first and activate them afterwards.
    Character* Spawn(bool player, float x, const char* name) {
        Engine::GameObject* go = BuildFighter(nullptr, name);
        go->transform()->SetPosition({x, 0, 0});
        // Opposite quarter turns about the vertical axis make the two look at each other along x.
        go->transform()->SetEulerAngles({0, player ? 90.0f : -90.0f, 0});
        auto* c = go->GetComponent<Character>();
        c->IsPlayerCharacter = player;
        return c;
    }
};

TEST_F(FighterTemplateTest, AComboOnTheRealFightersPlaysThroughOnItsOwnClipsEvents) {
    Character* p = Spawn(true, -0.85f, "CharacterHuman");
    Character* e = Spawn(false, 0.85f, "CharacterAI");
    auto* hero = Engine::GameObject::Create("Hero")->AddComponent<PlayerHuman>();
    auto* rival = Engine::GameObject::Create("Rival")->AddComponent<PlayerAI>();
    // Health far above the usual need keeps a knockout from cutting the combo short before its
    // last hit.
    rival->HealthCapacity = rival->Health = 100000;
    hero->HealthCapacity = hero->Health = 100000;
    Wire(p, e, hero);
    Wire(e, p, rival);
    for (Character* c : {p, e})
        c->gameObject()->SetActive(true);
    Engine::Loop::StepFrames(2);
    // Only the enemy shows its second layer, at weight 0.29; on the player it stays at 0.
    EXPECT_FLOAT_EQ(e->CharacterAnimator->GetLayerWeight(1), 0.29f);
    EXPECT_FLOAT_EQ(p->CharacterAnimator->GetLayerWeight(1), 0.0f);

    for (Character* attacker : {p, e}) {
        std::vector<int> all;
        for (int i = 0; i < AttackClipCount; ++i)
            all.push_back(i);
        int hits = 0, ended = 0;
        // Both subscriptions end with this pass of the loop, so the counters see one attacker only
        // and the handlers don't outlive the locals they refer to.
        Engine::ScopedSubscription a =
            attacker->EnemyCharacter->OnGetHit.Subscribe([&](int, bool, bool, bool, bool) { ++hits; });
        Engine::ScopedSubscription b = attacker->OnComboEnded.Subscribe([&] { ++ended; });
        attacker->AnimateCombo(all, 1, -1);
        // The limit is 7200 steps of 1/60 s, or 120 seconds, so a combo that never ends fails the
        // checks below instead of hanging the run.
        for (int frame = 0; frame < 60 * 120 && ended == 0; ++frame)
            Engine::Loop::Step(1.0f / 60.0f);
        EXPECT_EQ(hits, AttackClipCount) << (attacker == p ? "player" : "enemy");
        EXPECT_EQ(ended, 1);
        // Finishers change the time scale, and it must be back to normal when the combo is over.
        EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
        // One more second gives the animator time to blend back to Idle, which also lets the
        // second attacker start from rest.
        Engine::Loop::StepSeconds(1.0f);
        EXPECT_TRUE(attacker->CharacterAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    }
}

TEST_F(FighterTemplateTest, EachFighterWearsItsSideColourAndItsPlayerSeesItsOwnLimbs) {
    Character* p = Spawn(true, -0.85f, "CharacterHuman");
    Character* e = Spawn(false, 0.85f, "CharacterAI");
    Wire(p, e, Engine::GameObject::Create("Hero")->AddComponent<PlayerHuman>());
    Wire(e, p, Engine::GameObject::Create("Rival")->AddComponent<PlayerAI>());
    for (Character* c : {p, e})
        c->gameObject()->SetActive(true);
    Engine::Loop::StepFrames(2);
    for (auto& m : p->SkinnedCharacterMeshes)
        EXPECT_EQ(m->sharedMaterials()[0], FighterContent::Materials().Player);
    for (auto& m : e->SkinnedCharacterMeshes)
        EXPECT_EQ(m->sharedMaterials()[0], FighterContent::Materials().Enemy);
    // The eyes of the animated body and of the ragdoll take it too.
    ASSERT_FALSE(e->CharacterMeshes.empty());
    for (auto& m : e->CharacterMeshes)
        EXPECT_EQ(m->sharedMaterials()[0], FighterContent::Materials().Enemy);
    for (auto& f : e->CharacterRagdoll->FaceMeshes) {
        // Meshes with this tag are exempt from the side's material, so they aren't compared.
        if (f->CompareTag("IgnoreCustomisation")) continue;
        EXPECT_EQ(f->GetComponent<PuppetMesh>()->sharedMaterials()[0], FighterContent::Materials().Enemy);
    }
    // The sides are swapped for the player: its left hand is the right fist, while the enemy's is
    // its own left fist.
    EXPECT_EQ(p->CharacterAnimations->LeftHand.get(), p->RightFist.get());
    EXPECT_EQ(e->CharacterAnimations->LeftHand.get(), e->LeftFist.get());
    // The animated bodies face each other in the arena's plane, the player's on the left.
    const Engine::Vector3 pNose =
        p->CharacterAnimations->transform()->TransformDirection(Engine::Vector3::right());
    const Engine::Vector3 eNose =
        e->CharacterAnimations->transform()->TransformDirection(Engine::Vector3::right());
    // A body's local right is the way it looks, so in world space it must point to +x for the
    // player and to -x for the enemy.
    EXPECT_NEAR(pNose.x, 1.0f, 1e-4f);
    EXPECT_NEAR(eNose.x, -1.0f, 1e-4f);
}

} // namespace
} // namespace FightTesting
