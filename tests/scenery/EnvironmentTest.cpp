/*
 * Exercises the arena's runtime behaviour: choosing an environment, panning the street, swapping
 * start and end pieces, and shaking the camera. SetEnvironment lays the four chunks out on a
 * 25-unit grid, resets the pan count and puts back what earlier pans changed. Each Pan then slides
 * the street one chunk to the left and moves the first chunk to the end of both the street and the
 * list. Pans and shakes run over time, so the tests advance the clock between a call and its
 * checks, usually by 0.6 s for a whole pan.
 */
#include "ArenaFixture.h"

#include "tween/TransformTweens.h"

namespace ArenaTesting {

namespace {

struct EnvironmentTestCase : ArenaTest {};

TEST_F(EnvironmentTestCase, SettingAnEnvironmentLaysItsChunksOutAndShowsOnlyIt) {
    MakeArena();
    int changed = -1;
    arena->OnEnvironmentChange.Subscribe([&](int id) { changed = id; });
    arena->SetEnvironment(1, EnvironmentType::Endless);

    EXPECT_EQ(arena->activeEnvironment, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Environment::CurrentEnvironment(), &Env(1));
    const float expected[] = {-23.25f, 1.75f, 26.75f, 51.75f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(LocalX(Env(1).groundsItems[i]), expected[i]) << "chunk " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Env(i).environment->activeSelf(), i == 1) << "environment " << i;
}

TEST_F(EnvironmentTestCase, APanRecyclesTheFirstChunkToTheFarRightAndRotatesTheOrder) {
    MakeArena();
    arena->SetEnvironment(0, EnvironmentType::Endless);
    // A copy in the original order. Pan rotates groundsItems itself, so the copy is what lets the
    // checks follow a chunk after it has changed its index.
    const std::vector<GroundItems> original = Env(0).groundsItems;
    int completions = 0;
    std::vector<int> pans;
    arena->OnPan.Subscribe([&](int count) { pans.push_back(count); });
    arena->Pan([&] { ++completions; }, nullptr);

    Seconds(0.25f); // half way: every chunk has moved half a chunk, none recycled yet
    EXPECT_NEAR(LocalX(original[0]), -23.25f - 12.5f, 0.6f);
    EXPECT_EQ(Env(0).groundsItems[0].ground, original[0].ground);
    EXPECT_EQ(completions, 0);

    // Brings the total to 0.65 s, past the end of the pan.
    Seconds(0.4f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(pans, std::vector<int>{1});
    EXPECT_EQ(arena->PanCount, 1);
    // Chunk 0 would end at -23.25 - 25 = -48.25 and is moved on by the street's full length of 100
    // to 51.75. The others simply move 25 to the left.
    const float expected[] = {51.75f, -23.25f, 1.75f, 26.75f}; // by original chunk
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(LocalX(original[i]), expected[i]) << "chunk " << i;
    // The list turns by one: place 0 now holds chunk 1, and place 3 holds chunk 0.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Env(0).groundsItems[i].ground, original[(i + 1) % 4].ground) << "order " << i;
}

TEST_F(EnvironmentTestCase, PansKeepTheStreetOnItsGridAndSettingAgainRestoresIt) {
    MakeArena();
    arena->SetEnvironment(2, EnvironmentType::Endless);
    const std::vector<GroundItems> original = Env(2).groundsItems;
    for (int pan = 1; pan <= 5; ++pan) {
        arena->Pan(nullptr, nullptr);
        Seconds(0.6f);
        std::vector<float> xs;
        for (const GroundItems& g : Env(2).groundsItems)
            xs.push_back(LocalX(g));
        // Compared exactly, with no tolerance, so each pan has to end on the grid values
        // themselves. Rounding that built up from pan to pan would fail here.
        EXPECT_EQ(xs, (std::vector<float>{-23.25f, 1.75f, 26.75f, 51.75f})) << "after pan " << pan;
        // With four chunks the order repeats every four pans: after pan 5 the first is original
        // chunk 5 % 4 = 1.
        EXPECT_EQ(Env(2).groundsItems[0].ground, original[static_cast<size_t>(pan % 4)].ground)
            << "after pan " << pan;
    }
    EXPECT_EQ(arena->PanCount, 5);

    // Setting the environment that is already active is not skipped; it is a full reset of count,
    // order and positions.
    arena->SetEnvironment(2, EnvironmentType::Endless);
    EXPECT_EQ(arena->PanCount, 0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Env(2).groundsItems[i].ground, original[i].ground);
        EXPECT_FLOAT_EQ(LocalX(original[i]), -23.25f + 25.0f * static_cast<float>(i));
    }
}

TEST_F(EnvironmentTestCase, APanStartedDuringAPanFinishesTheFirstOne) {
    MakeArena();
    arena->SetEnvironment(0, EnvironmentType::Endless);
    int completions = 0;
    arena->Pan([&] { ++completions; }, nullptr);
    Seconds(0.2f);
    arena->Pan([&] { ++completions; }, nullptr);
    // The first pan's callback runs inside the second Pan call, before any time passes. Callers
    // must expect it there, and the street has to be on its grid before the new pan starts from
    // it.
    EXPECT_EQ(completions, 1);
    Seconds(0.6f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(arena->PanCount, 2);
    std::vector<float> xs;
    for (const GroundItems& g : Env(0).groundsItems)
        xs.push_back(LocalX(g));
    // Both pans count in full, so the street is back on the grid and not left part of a chunk off
    // by the interruption.
    EXPECT_EQ(xs, (std::vector<float>{-23.25f, 1.75f, 26.75f, 51.75f}));
}

TEST_F(EnvironmentTestCase, TheEnemySlidesInFromTheRightAndItsHolderGoesBack) {
    MakeArena();
    arena->SetEnvironment(0, EnvironmentType::Endless);
    int steps = 0;
    float firstX = 0;
    arena->Pan(nullptr, [&] {
        // Keeps only the position at the first step, to show that the slide starts near the far
        // end and does not jump ahead.
        if (steps++ == 0) firstX = enemyRoot->transform()->position().x;
    });
    // The holder is moved one chunk length to the right at once, before the first frame, so the
    // new enemy is not seen at the fighting place: 1.6 + 25 = 26.6.
    EXPECT_FLOAT_EQ(enemyRoot->transform()->position().x, 1.6f + 25.0f);
    Seconds(0.25f);
    EXPECT_GT(steps, 5);
    // Half of the way is done after 0.25 s, in step with the street, so the enemy seems to stand
    // on the incoming chunk.
    EXPECT_NEAR(enemyRoot->transform()->position().x, 1.6f + 12.5f, 0.6f);
    EXPECT_GT(firstX, 1.6f + 20.0f);
    Seconds(0.4f);
    // Arrived, so the holder waits off to the right for the next enemy.
    EXPECT_FLOAT_EQ(enemyRoot->transform()->position().x, 1.6f + 25.0f);
}

TEST_F(EnvironmentTestCase, NextAndPreviousWrapAround) {
    MakeArena(3);
    struct Case {
        int from;
        bool next;
        int to;
    };
    // With no environment active (-1), next goes to the first and previous to the last. Plain
    // modulo arithmetic would not do for previous: (-1 - 1 + 3) % 3 is 1, not 2.
    for (const Case& c : {Case{-1, true, 0}, Case{0, true, 1}, Case{2, true, 0}, Case{-1, false, 2},
                          Case{0, false, 2}, Case{2, false, 1}}) {
        if (c.from >= 0)
            arena->SetEnvironment(c.from, EnvironmentType::Endless);
        else
            arena->activeEnvironment = -1;
        if (c.next)
            arena->NextEnvironment();
        else
            arena->PreviousEnvironment();
        EXPECT_EQ(arena->activeEnvironment, c.to) << (c.next ? "next from " : "previous from ") << c.from;
    }
}

TEST_F(EnvironmentTestCase, AnUnknownEnvironmentIsReportedAndChangesNothing) {
    MakeArena(2);
    arena->SetEnvironment(1, EnvironmentType::Endless);
    // Both arguments differ from the current state, so the checks below would notice if the type
    // were stored before the id was tested.
    arena->SetEnvironment(5, EnvironmentType::End);
    EXPECT_EQ(arena->activeEnvironment, 1);
    EXPECT_EQ(arena->CurrentEnvironmentType, EnvironmentType::Endless);
    EXPECT_TRUE(Env(1).environment->activeSelf());
    EXPECT_EQ(capture->Warnings().size(), 1u);
}

// Which of start 0, start 1, end 0, end 1 and chunk 0 (of the current order) are on.
struct PieceCase {
    EnvironmentType type;
    int pans;
    bool start0, start1, end0, end1, chunk0;
};

TEST_F(EnvironmentTestCase, StartAndEndPiecesFollowTheStageAndItsPans) {
    // At Start the special start piece stays through the first pan and gives way at the second,
    // while the plain end piece is hidden until the first pan is over. At End the special end
    // piece appears with the second pan and the chunk that is then first goes off.
    const PieceCase cases[] = {
        {EnvironmentType::Endless, 0, true, false, true, false, true},
        {EnvironmentType::Endless, 2, true, false, true, false, true},
        {EnvironmentType::Start, 0, false, true, false, false, true},
        {EnvironmentType::Start, 1, false, true, true, false, true},
        {EnvironmentType::Start, 2, true, false, true, false, true},
        {EnvironmentType::End, 0, true, false, true, false, true},
        {EnvironmentType::End, 1, true, false, true, false, true},
        {EnvironmentType::End, 2, true, false, false, true, false},
    };
    MakeArena(1);
    // One arena serves all rows, so each SetEnvironment must also clear the pieces and pan count
    // left by the row before.
    for (const PieceCase& c : cases) {
        arena->SetEnvironment(0, c.type);
        for (int p = 0; p < c.pans; ++p) {
            arena->Pan(nullptr, nullptr);
            // Lets the pan finish; the pieces are checked at rest.
            Seconds(0.6f);
        }
        const std::string label = std::string(EnvironmentTypeNames[static_cast<size_t>(c.type)]) + " after " +
                                  std::to_string(c.pans) + " pans";
        EXPECT_EQ(Env(0).StartChunks[0]->activeSelf(), c.start0) << label;
        EXPECT_EQ(Env(0).StartChunks[1]->activeSelf(), c.start1) << label;
        EXPECT_EQ(Env(0).EndChunks[0]->activeSelf(), c.end0) << label;
        EXPECT_EQ(Env(0).EndChunks[1]->activeSelf(), c.end1) << label;
        EXPECT_EQ(Env(0).groundsItems[0].ground->activeSelf(), c.chunk0) << label;
    }
}

TEST_F(EnvironmentTestCase, TheEndOfALevelStopsOnlyBlockableCloudsUntilTheNextEnvironment) {
    MakeArena(1);
    Clouds* blockable = AddCloudLayer(true);
    Clouds* free = AddCloudLayer(false);
    arena->SetEnvironment(0, EnvironmentType::End);
    // Checked before each pan, so after 0 and after 1 the clouds still move; only the second pan,
    // where the special end piece comes in, stops them.
    for (int p = 0; p < 2; ++p) {
        EXPECT_FALSE(blockable->BlockClouds) << "after " << p << " pans";
        arena->Pan(nullptr, nullptr);
        Seconds(0.6f);
    }
    EXPECT_TRUE(blockable->BlockClouds);
    EXPECT_FALSE(free->BlockClouds);
    arena->SetEnvironment(0, EnvironmentType::Endless);
    EXPECT_FALSE(blockable->BlockClouds);
}

TEST_F(EnvironmentTestCase, AnEndStageWithMorePansLeavesNoChunkSwitchedOffAfterTheNextSetting) {
    MakeArena(1);
    arena->SetEnvironment(0, EnvironmentType::End);
    // Four pans bring the order right round, past the second pan that switches a chunk off. The
    // chunk that was hidden is no longer found by its place in the list, so the reset has to
    // switch on all of them.
    for (int p = 0; p < 4; ++p) {
        arena->Pan(nullptr, nullptr);
        Seconds(0.6f);
    }
    arena->SetEnvironment(0, EnvironmentType::Endless);
    for (const GroundItems& g : Env(0).groundsItems)
        EXPECT_TRUE(g.ground->activeSelf()) << g.ground->name();
}

TEST_F(EnvironmentTestCase, FastPanJumpsToTheEnd) {
    MakeArena(1);
    arena->SetEnvironment(0, EnvironmentType::Endless);
    const std::vector<GroundItems> chunks = Env(0).groundsItems;
    // The result matches an End stage after its pans, without any time passing.
    arena->FastPan(nullptr, nullptr);
    EXPECT_EQ(arena->CurrentEnvironmentType, EnvironmentType::End);
    EXPECT_TRUE(Env(0).EndChunks[1]->activeSelf());
    EXPECT_FLOAT_EQ(chunks[0].ground->transform()->position().x, chunks[1].ground->transform()->position().x);
    // Only the last chunk stays on; the first two now share one position, so the layout must be
    // rebuilt by the next SetEnvironment.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(chunks[i].ground->activeSelf(), i == 3) << "chunk " << i;
    arena->SetEnvironment(0, EnvironmentType::Endless);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(chunks[i].ground->activeSelf()) << "chunk " << i;
}

TEST_F(EnvironmentTestCase, ShakesReturnTheCameraToRestThenCallBack) {
    for (bool directional : {false, true}) {
        SCOPED_TRACE(directional ? "directional" : "plain");
        // A new arena for each kind of shake, so that the camera's rest position is read before
        // anything has moved it.
        MakeArena(1);
        arena->directionalHits = directional;
        const Vector3 rest = camObject->transform()->localPosition();
        EXPECT_EQ(arena->CameraRestPosition(), rest);
        int done = 0;
        arena->Shake(
            0.4f, false, [&] { ++done; }, true);
        Seconds(0.15f);
        EXPECT_NE(camObject->transform()->localPosition(), rest);
        EXPECT_EQ(done, 0);
        // A directional shake is over by 0.15 + 0.5 = 0.65 s, a plain one by 0.15 + 0.9 = 1.05 s.
        Seconds(directional ? 0.5f : 0.9f);
        EXPECT_EQ(done, 1);
        // Callers may shake again and again, so the camera must come back to its rest position or
        // it would wander off.
        EXPECT_LT((camObject->transform()->localPosition() - rest).magnitude(), 1e-3f);
    }
}

TEST_F(EnvironmentTestCase, ADirectionalHitPushesTheCameraAwayFromTheBlow) {
    for (bool toTheRight : {true, false}) {
        MakeArena(1);
        arena->directionalHits = true;
        arena->vibrato = 0; // the push alone
        const float restX = camObject->transform()->localPosition().x;
        arena->Shake(0.0f, false, nullptr, toTheRight);
        Seconds(0.125f);
        const float dx = camObject->transform()->localPosition().x - restX;
        // A blow to the right moves the camera to the left, and the other way round. The strength
        // passed is 0, so the push does not depend on it.
        if (toTheRight)
            EXPECT_LT(dx, -0.1f);
        else
            EXPECT_GT(dx, 0.1f);
    }
}

TEST_F(EnvironmentTestCase, WithoutACameraAShakeNeverCallsBack) {
    MakeArena(1);
    arena->cam.Reset();
    int done = 0;
    arena->Shake(
        0.4f, false, [&] { ++done; }, false);
    // Longer than either kind of shake takes. The callback is dropped, not run at once, so game
    // flow must not wait on a shake when there is no camera.
    Seconds(2.0f);
    EXPECT_EQ(done, 0);
}

TEST_F(EnvironmentTestCase, TheGlobalArenaIsTheOneCreatedLast) {
    Environment* first = MakeArena(1);
    EXPECT_EQ(Environment::Global.get(), first);
    // -1 means that no environment has been set yet, and CurrentEnvironment is null until then.
    EXPECT_EQ(first->activeEnvironment, -1);
    EXPECT_EQ(Environment::CurrentEnvironment(), nullptr);
    Environment* second = MakeArena(1);
    EXPECT_EQ(Environment::Global.get(), second);
    second->SetEnvironment(0, EnvironmentType::Endless);
    // The addresses are compared: grounds() hands out the active environment's own list, so
    // callers see later pans in it.
    EXPECT_EQ(Environment::grounds(), &second->environments[0].groundsItems);
}

} // namespace

} // namespace ArenaTesting
