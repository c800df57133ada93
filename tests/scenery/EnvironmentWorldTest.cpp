/*
 * Checks that the special start and end pieces follow the plain ones they replace.
 * EnvironmentWorld gives each special piece a CloneTransform, which keeps it at the plain piece's
 * position while a pan carries that piece along with its chunk.
 */
#include "ArenaFixture.h"

#include "scenery/CloneTransform.h"
#include "scenery/EnvironmentWorld.h"

namespace ArenaTesting {

namespace {

struct EnvironmentWorldTest : ArenaTest {};

TEST_F(EnvironmentWorldTest, TheSpecialPiecesRideAlongWithThePlainOnesThroughAPan) {
    MakeArena(1);
    EnvironmentItems& env = Env(0);
    // The plain pieces belong to chunks 1 and 3; the special ones stand beside the chunks.
    env.StartChunks[0]->transform()->SetParent(env.groundsItems[1].ground->transform(), false);
    // Chunk 1 stands at 1.75, so the piece is at 1.75 - 3 = -1.25 in the world.
    env.StartChunks[0]->transform()->SetLocalPosition({-3, 0, 5});
    env.EndChunks[0]->transform()->SetParent(env.groundsItems[3].ground->transform(), false);
    env.EndChunks[0]->transform()->SetLocalPosition({6, 0, 5});
    auto* world = env.environment->AddComponent<EnvironmentWorld>();
    world->StartChunks = env.StartChunks;
    world->EndChunks = env.EndChunks;

    arena->SetEnvironment(0, EnvironmentType::Start);
    Engine::Loop::StepFrames(1);
    ASSERT_NE(env.StartChunks[1]->GetComponent<CloneTransform>(), nullptr);
    ASSERT_NE(env.EndChunks[1]->GetComponent<CloneTransform>(), nullptr);
    EXPECT_EQ(env.StartChunks[1]->transform()->position(), (Vector3{1.75f - 3, 0, 5}));

    arena->Pan(nullptr, nullptr);
    for (int f = 0; f < 12; ++f) {
        Engine::Loop::StepFrames(1);
        // Compared on every frame: a copy taken one frame late would trail behind the moving
        // street.
        EXPECT_EQ(env.StartChunks[1]->transform()->position(), env.StartChunks[0]->transform()->position());
    }
    Seconds(0.5f);
    // After the pan chunk 1 stands at -23.25, which puts the piece at -26.25.
    EXPECT_EQ(env.StartChunks[1]->transform()->position(), (Vector3{-23.25f - 3, 0, 5}));
}

} // namespace

} // namespace ArenaTesting
