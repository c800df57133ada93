// The ragdoll that takes over a beaten fighter: outfit, face and pose copied, bodies made
// physical (except "NoThrow"), the throw of the finishing blow, mirrored for the player's fighter.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "fight/FightFixture.h"
#include "fight/PuppetMesh.h"
#include "fighters/FighterTemplate.h"

namespace FightTesting {
namespace {

// Builds fighters in a running engine, hands them over to their ragdolls and measures where the
// bodies end up. Fighter() makes one character and steps two frames, after which a test either
// calls Ragdoll::Activate itself or goes through Character::ActivateRagdoll with a force
// variation. From then on physics moves the body, so the later checks step game time and read
// positions back from CoreBody and RagdollBones. Index 1 is the torso in both lists, index 2 of
// RagdollBones the head.
class RagdollTest : public FightTest {
protected:
    // A template fighter standing at `x`, turned to face the other side as the main scene turns it.
    Character* Fighter(bool player, float x) {
        Engine::GameObject* go =
            FighterContent::BuildFighter(nullptr, player ? "CharacterHuman" : "CharacterAI");
        go->transform()->SetPosition({x, 0, 0});
        go->transform()->SetEulerAngles({0, player ? 90.0f : -90.0f, 0});
        auto* c = go->GetComponent<Character>();
        // The side and the skin flag are set before SetActive(true), so code that runs on
        // activation already finds them; the named outfit goes on afterwards.
        c->IsPlayerCharacter = player;
        c->CharacterCustomisation->BlockSkinChoice = true;
        go->SetActive(true);
        c->CharacterCustomisation->SetSkin(GameDatabase::Global().FindSkin("Skin01"), 0, 0, true);
        Engine::Loop::StepFrames(2);
        return c;
    }
    static Engine::Vector3 Torso(const Character* c) {
        return c->CharacterRagdoll->CoreBody[1]->transform()->position();
    }
};

TEST_F(RagdollTest, TheThrowTableGivesEachFinishingBlowItsBodyPartAndForce) {
    Character* c = Fighter(false, 0);
    Ragdoll* r = c->CharacterRagdoll.get();
    struct Row {
        int body;
        Engine::Vector3 force;
    };
    // The row number is the variation and the first value an index into CoreBody: variation 5
    // pushes CoreBody[2] with (80, -50, 0). A new variation needs its row here and a higher loop
    // limit below.
    const Row table[] = {{1, {80, 0, 0}},     {1, {80, 80, 0}},  {1, {200, 0, 0}},   {0, {80, 0, 0}},
                         {0, {80, 0, 0}},     {2, {80, -50, 0}}, {1, {100, 250, 0}}, {1, {150, 30, 0}},
                         {1, {100, 250, 0}},  {1, {150, 30, 0}}, {1, {150, 30, 0}},  {1, {200, 0, 0}},
                         {2, {180, -150, 0}}, {1, {200, 0, 0}}};
    for (int v = 0; v < 14; ++v) {
        const ForceItems f = r->GetForceVariation(v);
        EXPECT_EQ(f.BodyPart.get(), r->CoreBody[static_cast<size_t>(table[v].body)].get())
            << "variation " << v;
        EXPECT_EQ(f.Force, table[v].force) << "variation " << v;
        // GetForceVariation does more than return the pair: it also leaves the force in the
        // ragdoll's own ForceItems.
        EXPECT_EQ(r->ForceItems.Force, table[v].force);
    }
}

TEST_F(RagdollTest, ActivationCopiesTheLookAndPoseAndShowsThePhysicalBodyInsteadOfTheAnimatedOne) {
    Character* c = Fighter(false, 0.8f);
    Ragdoll* r = c->CharacterRagdoll.get();
    // Taken before Activate as the reference pose. CharacterBones[i] is compared with
    // RagdollBones[i], so both lists must keep the same order.
    std::vector<Engine::Vector3> bones;
    for (auto& b : r->CharacterBones)
        bones.push_back(b->position());
    r->Activate(0);
    EXPECT_TRUE(r->RagdollCharacter->activeSelf());
    EXPECT_FALSE(r->VisualCharacter->activeSelf());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Engine::Vector3 p = r->RagdollBones[i]->position();
        EXPECT_NEAR(p.x, bones[i].x, 1e-4f) << r->RagdollBones[i]->name();
        EXPECT_NEAR(p.y, bones[i].y, 1e-4f) << r->RagdollBones[i]->name();
    }
    EXPECT_EQ(r->torsoMesh->mesh(), c->CharacterCustomisation->torsoMesh->mesh());
    EXPECT_EQ(r->handsMesh->mesh(), "fighters/rico_hoodie/hands");
    // A face mesh must be shown exactly when its index is one of the two chosen ids: with ids 2
    // and 5, meshes 2 and 5 are active and the others are off.
    for (size_t i = 0; i < r->FaceMeshes.size(); ++i)
        EXPECT_EQ(r->FaceMeshes[i]->activeSelf(),
                  static_cast<int>(i) == c->CharacterCustomisation->eyeMeshID ||
                      static_cast<int>(i) == c->CharacterCustomisation->faceMeshID);
    // Every body is physical now, except what is tagged "NoThrow" (the floor it lands on).
    for (auto& collider : r->AllColliders) {
        auto* body = collider->GetComponent<Engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // Comparing two truth values checks both directions: an untagged body must be dynamic and
        // a tagged one must not be.
        EXPECT_EQ(body->bodyType() == Engine::RigidbodyType2D::Dynamic, !collider->CompareTag("NoThrow"))
            << collider->gameObject()->name();
    }
    EXPECT_TRUE(r->CoinDrop->isPlaying()) << "a beaten enemy drops coins";
}

TEST_F(RagdollTest, ThePlayersBeatenFighterFliesTheOtherWayFromAnEnemyHitByTheSameBlow) {
    Character* p = Fighter(true, -0.8f);
    Character* e = Fighter(false, 0.8f);
    const Engine::Vector3 p0 = Torso(p), e0 = Torso(e);
    p->ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::SpinKick));
    e->ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::SpinKick));
    EXPECT_FALSE(p->CharacterRagdoll->CoinDrop->isPlaying()) << "only enemies drop coins";
    Engine::Loop::StepSeconds(0.3f);
    EXPECT_LT(Torso(p).x, p0.x - 0.3f);
    EXPECT_GT(Torso(e).x, e0.x + 0.3f);
    // The enemy's shift is negated: a player moved by -1.0 and an enemy by 1.1 give -1.0 against
    // -1.1, within the 0.25 allowed.
    EXPECT_NEAR(Torso(p).x - p0.x, -(Torso(e).x - e0.x), 0.25f) << "the same throw, mirrored";
    EXPECT_TRUE(p->CharacterRagdoll->Mirrored() != e->CharacterRagdoll->Mirrored())
        << "one of the two is seen from behind";
}

TEST_F(RagdollTest, AThrownBodyComesToRestOnTheFloorInOnePiece) {
    Character* e = Fighter(false, 0.8f);
    e->ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::Uppercut));
    Engine::Loop::StepSeconds(0.4f);
    // Sampled at 0.4 s, while the body is still in the air; the six seconds after it give the body
    // time to land and settle.
    EXPECT_GT(Torso(e).y, 1.6f) << "an uppercut lifts the body";
    Engine::Loop::StepSeconds(6.0f);
    const Ragdoll* r = e->CharacterRagdoll.get();
    for (auto& part : r->RagdollBones) {
        EXPECT_GT(part->position().y, -0.05f) << part->name() << " sank through the floor";
        EXPECT_LT(part->position().y, 1.0f) << part->name() << " is not lying down";
    }
    // The joints hold: each part stays by its parent.
    const Engine::Vector3 head = r->RagdollBones[2]->position(), torso = r->RagdollBones[1]->position();
    EXPECT_LT(Engine::Vector3::Distance(head, torso), 0.75f);
}

} // namespace
} // namespace FightTesting
