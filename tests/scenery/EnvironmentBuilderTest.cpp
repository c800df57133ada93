/*
 * Builds arenas with ArenaContent from the real GameDatabase and checks the result against the
 * data it came from. The first two tests inspect a built arena without activating it: its
 * contents, then the coverage of each chunk's floor. The third feeds BuildEnvironment a spoiled
 * copy of one entry and counts what is reported and what survives. The last activates the arena
 * and switches stage types to see which start pieces show.
 */
#include "ArenaFixture.h"

#include "arena/EnvironmentBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "scenery/EnvironmentWorld.h"

namespace ArenaTesting {

namespace {

// Each test begins and ends with the database released, so none works on data loaded for another.
struct EnvironmentBuilderTest : ArenaTest {
    void SetUp() override {
        ArenaTest::SetUp();
        GameDatabase::Release(); // the shipped database
    }
    void TearDown() override {
        GameDatabase::Release();
        ArenaTest::TearDown();
    }
};

TEST_F(EnvironmentBuilderTest, TheArenaHoldsTheDatabasesEnvironmentsWithTheirLooksAndOutfits) {
    const GameDatabase& db = GameDatabase::Global();
    ASSERT_EQ(db.Environments.size(), 3u);
    Environment* built = ArenaContent::BuildArena(nullptr);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(capture->Warnings().empty()) << capture->Warnings().front();
    EXPECT_TRUE(capture->Errors().empty()) << capture->Errors().front();
    ASSERT_EQ(built->environments.size(), db.Environments.size());

    for (size_t e = 0; e < db.Environments.size(); ++e) {
        const EnvironmentData& data = db.Environments[e];
        const EnvironmentItems& env = built->environments[e];
        SCOPED_TRACE(data.Name);
        EXPECT_EQ(env.EnvironmentName, data.Name);
        ASSERT_TRUE(env.environment);
        EXPECT_FALSE(env.environment->activeSelf());
        EXPECT_EQ(env.groundsItems.size(), data.Chunks.size());
        EXPECT_EQ(env.originalGroundItems.size(), data.Chunks.size());
        for (size_t i = 0; i < env.groundsItems.size(); ++i) {
            const GroundItems& chunk = env.groundsItems[i];
            ASSERT_TRUE(chunk.ground);
            // Chunks stand 25 units apart with the first at -23.25, so indexes 1 and 2 belong at
            // 1.75 and 26.75.
            EXPECT_FLOAT_EQ(LocalX(chunk), -23.25f + 25.0f * static_cast<float>(i));
            ASSERT_TRUE(chunk.props) << "chunk " << i;
            ASSERT_EQ(chunk.props->propsItems.size(), 1u);
            EXPECT_GE(chunk.props->propsItems[0]->props.size(), 4u) << "chunk " << i;
        }
        EXPECT_EQ(env.AnimatedProps.size(), env.groundsItems.size());
        ASSERT_EQ(env.StartChunks.size(), 2u);
        ASSERT_EQ(env.EndChunks.size(), 2u);
        auto* world = env.environment->GetComponent<EnvironmentWorld>();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->StartChunks.size(), 2u);
        EXPECT_EQ(world->EndChunks.size(), 2u);

        // The board's looks are the database's sprites, shared with the board's own art.
        EXPECT_TRUE(env.FieldBackgroundSprite);
        EXPECT_TRUE(env.FieldBlockSprite);
        ASSERT_EQ(env.FieldBreakableSprites.size(), data.FieldBreakableSprites.size());
        for (const auto& sprite : env.FieldBreakableSprites)
            EXPECT_TRUE(sprite);
        ASSERT_EQ(env.themeSkin.size(), data.EnvironmentEnemySkins.size());
        for (size_t s = 0; s < env.themeSkin.size(); ++s)
            EXPECT_EQ(env.themeSkin[s].skinName, data.EnvironmentEnemySkins[s]);
        ASSERT_TRUE(env.bossThemeSkin);
        EXPECT_EQ(env.bossThemeSkin->skinName, data.EnvironmentBossSkin);

        // Every picture of the environment exists.
        for (Engine::SpriteRenderer* r :
             env.environment->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
            ASSERT_TRUE(r->sprite) << r->name();
            EXPECT_GT(r->sprite->size().x, 0) << r->name();
        }
    }
}

// The floor of every chunk leaves no gap from under the camera to behind the fighters and across
// the chunk's whole length, so chunks laid end to end make one unbroken street.
TEST_F(EnvironmentBuilderTest, EveryChunksFloorIsUnbroken) {
    Environment* built = ArenaContent::BuildArena(nullptr);
    for (const EnvironmentItems& env : built->environments) {
        for (size_t c = 0; c < env.groundsItems.size(); ++c) {
            SCOPED_TRACE(env.EnvironmentName + " chunk " + std::to_string(c));
            Engine::Transform* chunk = env.groundsItems[c].ground->transform();
            struct Area {
                float x0, x1, z0, z1;
            };
            std::vector<Area> floor;
            // Starts far below any real depth, so a chunk with no floor pieces fails the check on
            // far; the gap count alone would pass, as its z loop would not run.
            float far = -100;
            for (Engine::SpriteRenderer* r :
                 chunk->gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
                Engine::Transform* t = r->transform();
                // A sprite lies flat when its own up axis points along z; 0.99 lets it tilt about
                // 8 degrees.
                const Vector3 up = t->TransformDirection(Vector3::up());
                const float y = chunk->InverseTransformPoint(t->position()).y;
                if (up.z < 0.99f || y < -0.01f || y > 0.2f) continue; // flat pieces at the floor's height
                const Engine::Rect b = r->LocalBounds();
                // Two opposite corners are enough for a flat piece lined up with the chunk; min
                // and max below put them in order if the piece is mirrored.
                const Vector3 a = chunk->InverseTransformPoint(t->TransformPoint({b.xMin(), b.yMin(), 0}));
                const Vector3 d = chunk->InverseTransformPoint(t->TransformPoint({b.xMax(), b.yMax(), 0}));
                const Area area{std::min(a.x, d.x), std::max(a.x, d.x), std::min(a.z, d.z),
                                std::max(a.z, d.z)};
                // Left out of both floor and far, so the gap before such a piece isn't counted.
                if (area.z0 > 3.5f)
                    continue; // beyond a gap the fighters never cross (the station's far platform)
                floor.push_back(area);
                far = std::max(far, area.z1);
            }
            EXPECT_GE(far, 2.3f) << "the floor stops in front of the fighters";
            int gaps = 0;
            // Samples a grid every 0.1 units. A chunk is 25 long, so x runs from -12.5 to 12.5,
            // less 0.02 at each end to keep rounding at the edges from counting as a gap.
            for (float x = -12.48f; x <= 12.48f; x += 0.1f)
                for (float z = -8.95f; z <= far - 0.02f; z += 0.1f) {
                    // Edges count as covered, so pieces that just touch leave no gap.
                    bool covered = false;
                    for (const Area& f : floor)
                        covered |= x >= f.x0 && x <= f.x1 && z >= f.z0 && z <= f.z1;
                    gaps += covered ? 0 : 1;
                }
            EXPECT_EQ(gaps, 0);
        }
    }
}

TEST_F(EnvironmentBuilderTest, NamesNoBuilderKnowsAreReportedAndLeftOut) {
    // A copy, so the changes below don't reach the database.
    EnvironmentData data = GameDatabase::Global().Environments.at(0);
    data.Chunks = {"env/desert/chunk_1", "env/moon/chunk_0", "env/desert/chunk_x", "desert/chunk_2"};
    data.EndChunk = "env/desert/finale";
    data.EnvironmentEnemySkins.push_back("Nobody");
    std::vector<Clouds*> clouds;
    GameObject* parent = GameObject::Create("Arena");
    EnvironmentItems env = ArenaContent::BuildEnvironment(data, parent->transform(), clouds);
    EXPECT_EQ(env.groundsItems.size(), 1u);
    EXPECT_EQ(env.StartChunks.size(), 2u);
    // An unknown end piece leaves out the plain one too; the list is empty rather than one long.
    EXPECT_TRUE(env.EndChunks.empty());
    EXPECT_EQ(env.themeSkin.size(), data.EnvironmentEnemySkins.size() - 1);
    // Three unknown chunk names, the end piece and the skin make five.
    EXPECT_EQ(capture->Warnings().size(), 5u);
    EXPECT_FALSE(clouds.empty());
}

TEST_F(EnvironmentBuilderTest, EachEnvironmentsStartAndEndPiecesReplaceTheirPlainOnes) {
    Environment* built = ArenaContent::BuildArena(nullptr);
    // activeInHierarchy is true only if every parent is active, so the arena's root has to be on.
    built->gameObject()->SetActive(true);
    for (int e = 0; e < static_cast<int>(built->environments.size()); ++e) {
        const EnvironmentItems& env = built->environments[static_cast<size_t>(e)];
        SCOPED_TRACE(env.EnvironmentName);
        built->SetEnvironment(e, EnvironmentType::Start);
        Engine::Loop::StepFrames(1);
        EXPECT_FALSE(env.StartChunks[0]->activeInHierarchy());
        EXPECT_TRUE(env.StartChunks[1]->activeInHierarchy());
        EXPECT_EQ(env.StartChunks[1]->transform()->position(), env.StartChunks[0]->transform()->position());
        // No frame is stepped after this call, so the swap back must happen inside it.
        built->SetEnvironment(e, EnvironmentType::Endless);
        EXPECT_TRUE(env.StartChunks[0]->activeInHierarchy());
        EXPECT_FALSE(env.StartChunks[1]->activeInHierarchy());
    }
}

} // namespace

} // namespace ArenaTesting
