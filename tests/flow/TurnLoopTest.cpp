// The turn loop of the main scene manager with scripted players: who moves when, how the end of
// a fight is detected and what starts after it.
#include "flow/MainSceneFixture.h"

#include "framework/ui/Dialog.h"
#include "vault/DialogVaultKey.h"

namespace FlowTesting {
namespace {

// One frame at 60 per second, the unit of slack in the upper time limits below.
constexpr float Frame = 1.0f / 60.0f;

// The players here do nothing by themselves: they note the time at which each move starts, and the
// move stays open until the test calls CompleteMove. A test thereby decides when a turn ends and
// who is alive at that moment.
class TurnLoopTest : public FlowTest {
protected:
    // The first frame lets the scene start before the fight begins, and the second lets the loop
    // open the human's first move. Tests call this themselves rather than through SetUp, so that
    // those needing a board, a key or an early subscription can build their scene differently.
    void Start() {
        scene = BuildSmallScene();
        Frames(1);
        scene.manager->BeginGame();
        Frames(1);
    }
    SmallScene scene;
};

TEST_F(TurnLoopTest, TheHumanMovesFirstAndThePlayersAlternateAfterEachPause) {
    Start();
    ASSERT_EQ(scene.human->MoveStarts.size(), 1u);
    EXPECT_TRUE(scene.enemy->MoveStarts.empty());
    EXPECT_EQ(capture->Count("[game] [move] <color=#DDDDDD>Active player is <b>YOU</b></color>"), 1);

    // Taken in the same frame as the completion, so the difference to the next start is the pause
    // alone.
    const float humanDone = Engine::Time::time;
    scene.human->CompleteMove();
    // The enemy waits the human's pause after its move, and not a frame longer.
    ASSERT_TRUE(FramesUntil([&] { return !scene.enemy->MoveStarts.empty(); }));
    // The pause is 0.5 seconds: the lower limit allows only for rounding, and the upper one adds
    // two frames, about 0.533 in all.
    EXPECT_GE(scene.enemy->MoveStarts[0] - humanDone, 0.5f - 1e-4f);
    EXPECT_LE(scene.enemy->MoveStarts[0] - humanDone, 0.5f + 2 * Frame);
    EXPECT_EQ(scene.manager->ActivePlayer.get(), scene.enemy);

    const float enemyDone = Engine::Time::time;
    scene.enemy->CompleteMove();
    ASSERT_TRUE(FramesUntil([&] { return scene.human->MoveStarts.size() == 2; }));
    // The pause belongs to the player who has just moved: 0.75 seconds after the enemy against 0.5
    // after the human. A start about 0.5 seconds after the enemy's move would mean that the wrong
    // player's pause was used.
    EXPECT_GE(scene.human->MoveStarts[1] - enemyDone, 0.75f - 1e-4f);
    EXPECT_LE(scene.human->MoveStarts[1] - enemyDone, 0.75f + 2 * Frame);
    EXPECT_EQ(scene.enemy->MoveStarts.size(), 1u);
    // Only the start's set-up ran; no fight ended.
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"GameIntroSequence"});
}

// Who dies during whose move, and what the manager starts after it.
struct EndCase {
    const char* name;
    bool enemyMoves; // the move that ends is the enemy's
    bool killHuman, killEnemy;
    const char* sequence; // started after the fight
    float after;          // seconds after the move's completion
};

class TurnLoopEndTest : public TurnLoopTest, public ::testing::WithParamInterface<EndCase> {};

// Each case plays up to the mover's turn, applies the deaths, completes the move and then follows
// the manager until its next sequence starts.
TEST_P(TurnLoopEndTest, TheLoserIsFoundAfterTheMoveAndTheLoopStops) {
    const EndCase& c = GetParam();
    Start();
    Player* mover = scene.human;
    // The human always opens the fight, so an enemy move is reached by completing the human's
    // first one. The deaths are applied only afterwards, because a death before that completion
    // would end the fight one move early.
    if (c.enemyMoves) {
        scene.human->CompleteMove();
        ASSERT_TRUE(FramesUntil([&] { return !scene.enemy->MoveStarts.empty(); }));
        mover = scene.enemy;
    }
    // Drops the intro recorded at the start, so that Calls[0] is the sequence that follows the
    // fight.
    scene.manager->Calls.clear();
    if (c.killHuman) scene.human->Kill();
    if (c.killEnemy) scene.enemy->Kill();
    const float done = Engine::Time::time;
    mover->CompleteMove();
    // Checked without running a frame: the end is found inside CompleteMove, and only the sequence
    // after it may be delayed.
    EXPECT_FALSE(scene.manager->GameInProgress);
    EXPECT_EQ(capture->Count("<color=#FF0000><-- EndGame</color>"), 1);

    ASSERT_TRUE(FramesUntil([&] { return !scene.manager->Calls.empty(); }, 600));
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{c.sequence});
    // For a delay of 1.5 the start has to fall between 1.4999 and about 1.533 seconds after the
    // completion; for 0 it has to come within two frames.
    EXPECT_GE(scene.manager->Calls[0].at - done, c.after - 1e-4f);
    EXPECT_LE(scene.manager->Calls[0].at - done, c.after + 2 * Frame);

    // Nobody moves again, and nothing else starts.
    const size_t humanMoves = scene.human->MoveStarts.size(), enemyMoves = scene.enemy->MoveStarts.size();
    // 240 frames are four seconds, longer than either pause and the longest delay in the cases, so
    // a loop still running would show itself.
    Frames(240);
    EXPECT_EQ(scene.human->MoveStarts.size(), humanMoves);
    EXPECT_EQ(scene.enemy->MoveStarts.size(), enemyMoves);
    EXPECT_EQ(scene.manager->Calls.size(), 1u);
}

// The last argument turns each case's name into the suffix of its test, so the names must be
// unique and contain only characters that GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Ends, TurnLoopEndTest,
    ::testing::Values(
        // The player's combo beats the enemy: over at once, although the enemy would be next.
        EndCase{"HumanBeatsEnemy", false, false, true, "ContinueEnemyDieSequence(false)", 0.0f},
        // The player runs out of shuffles during its own move.
        EndCase{"HumanDiesInOwnMove", false, true, false, "FightLostSequence", 1.5f},
        EndCase{"EnemyBeatsHuman", true, true, false, "FightLostSequence", 1.5f},
        // Both down: the mover is the loser.
        EndCase{"BothDownInHumanMove", false, true, true, "FightLostSequence", 1.5f},
        EndCase{"BothDownInEnemyMove", true, true, true, "ContinueEnemyDieSequence(false)", 0.0f}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TurnLoopTest, EndGameStopsTheLoopEvenDuringThePause) {
    Start();
    scene.human->CompleteMove();
    // Three frames are 0.05 seconds, well inside the 0.5 second pause after the human's move.
    Frames(3);
    scene.manager->EndGame();
    // Two seconds, enough for the pause to have run out and the enemy to have moved if the loop
    // were still alive.
    Frames(120);
    EXPECT_TRUE(scene.enemy->MoveStarts.empty());
    EXPECT_EQ(scene.human->MoveStarts.size(), 1u);
    EXPECT_FALSE(scene.manager->GameInProgress);
}

TEST_F(TurnLoopTest, ASecondCompletionOfTheSameMoveIsIgnored) {
    Start();
    scene.human->CompleteMove();
    // The first call has already closed the move, so this one must neither skip the enemy's turn
    // nor start a second pause.
    scene.human->CompleteMove();
    Frames(60);
    ASSERT_EQ(scene.enemy->MoveStarts.size(), 1u);
    scene.enemy->CompleteMove();
    // One second covers the enemy's pause of 0.75, so the human is on its second move, which
    // nobody completes.
    Frames(60);
    EXPECT_EQ(scene.human->MoveStarts.size(), 2u);
    EXPECT_EQ(scene.enemy->MoveStarts.size(), 1u);
    EXPECT_EQ(scene.manager->ActivePlayer.get(), scene.human);
}

TEST_F(TurnLoopTest, BeginGameStartsAFreshFightWithTheHuman) {
    Start();
    EXPECT_EQ(capture->Count("<color=#00FF00>--> BeginGame. <b> Level: 0 Enemy: 0</b> of <b>3</b></color>"),
              1);
    scene.human->CompleteMove();
    ASSERT_TRUE(FramesUntil([&] { return !scene.enemy->MoveStarts.empty(); }));
    // A new fight in the middle of the enemy's move: the human moves first again, and the old
    // move's completion changes nothing.
    scene.manager->EndGame();
    // BeginGame takes the enemy's number from this global, as the line logged below shows.
    Game::CurrentEnemy = 1;
    scene.manager->BeginGame();
    EXPECT_EQ(capture->Count("<color=#00FF00>--> BeginGame. <b> Level: 0 Enemy: 1</b> of <b>3</b></color>"),
              1);
    Frames(1);
    // One frame is enough: a new fight opens with the human at once, without the pause left from
    // the old one.
    EXPECT_EQ(scene.human->MoveStarts.size(), 2u);
    // The enemy's move belongs to the ended fight and the human is active now, so this completion
    // must not hand over the turn.
    scene.enemy->CompleteMove();
    Frames(120);
    EXPECT_EQ(scene.manager->ActivePlayer.get(), scene.human);
    EXPECT_EQ(scene.enemy->MoveStarts.size(), 1u);
}

TEST_F(TurnLoopTest, EnemyArrivedCarriesTheCurrentEnemy) {
    // Built without Start, because the handler has to be subscribed before BeginGame raises the
    // event.
    scene = BuildSmallScene();
    std::vector<int> arrived;
    scene.manager->EnemyArrived.Subscribe([&](int enemy) { arrived.push_back(enemy); });
    Game::CurrentEnemy = 2;
    scene.manager->BeginGame();
    EXPECT_EQ(arrived, std::vector<int>{2});
    EXPECT_TRUE(scene.manager->GameInProgress);
    // The fight is marked as running straight away, but the first move opens only with the next
    // frame.
    EXPECT_FALSE(scene.manager->WaitingForMoveToComplete);
}

// An enemy carrying the vault key drops it, the key is counted and the key dialog holds the
// level until it closes.
class VaultKeyTest : public TurnLoopTest {
protected:
    void StartWithKey(bool withDialog, bool presetChestRooms = false) {
        Balance::Config.UsePresetChestRooms = presetChestRooms ? 1 : 0;
        scene = BuildSmallScene(false, [&](SmallScene& s) {
            auto* fighter = Engine::GameObject::Create("CharacterAI")->AddComponent<Character>();
            fighter->HoldsVaultKey = true;
            s.enemy->Character.Reset(fighter);
            if (withDialog) {
                auto* d = Engine::GameObject::CreateWith<Engine::RectTransform>("DialogVaultKey")
                              ->AddComponent<DialogVaultKey>();
                s.manager->DialogVaultKey.Reset(d);
            }
        });
        Frames(1);
        scene.manager->BeginGame();
        Frames(1);
        scene.manager->Calls.clear();
        scene.enemy->Kill();
        scene.human->CompleteMove();
    }
};

TEST_F(VaultKeyTest, TheKeyDialogHoldsTheLevelUntilItCloses) {
    StartWithKey(true);
    EXPECT_EQ(Game::CollectedVaultKeys, 1);
    Frames(30);
    EXPECT_TRUE(scene.manager->Calls.empty());
    // The level goes on once the dialog has gone, and only once.
    scene.manager->DialogVaultKey->Close(0);
    Frames(2);
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"ContinueEnemyDieSequence(true)"});
}

TEST_F(VaultKeyTest, WithoutTheDialogTheLevelGoesOnAtOnce) {
    StartWithKey(false);
    EXPECT_EQ(Game::CollectedVaultKeys, 1);
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"ContinueEnemyDieSequence(true)"});
}

TEST_F(VaultKeyTest, PresetChestRoomsLeaveTheKeyAlone) {
    // Both the key carrier and the dialog are present, so only the setting can explain why the key
    // isn't counted and the level goes on at once.
    StartWithKey(true, true);
    EXPECT_EQ(Game::CollectedVaultKeys, 0);
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"ContinueEnemyDieSequence(false)"});
}

// The board's events reach the player whose turn it is.
TEST_F(TurnLoopTest, BoardEventsGoToTheActivePlayer) {
    scene = BuildSmallScene(true);
    Frames(1);
    scene.manager->BeginGame();
    Frames(1);
    CellField* field = scene.field;
    // Null will do as the argument, since only the names of the events are compared.
    field->OnCollectionCollapse.Invoke(nullptr);
    field->OnItemsVisualCollectionOver.Invoke(nullptr);
    field->OnItemsStacked.Invoke();
    EXPECT_EQ(scene.human->Events,
              (std::vector<std::string>{"ChainCollected", "ItemsVisuallyCollected", "ItemsStacked"}));
    EXPECT_TRUE(scene.enemy->Events.empty());

    scene.human->CompleteMove();
    ASSERT_TRUE(FramesUntil([&] { return !scene.enemy->MoveStarts.empty(); }));
    field->OnItemsStacked.Invoke();
    EXPECT_EQ(scene.enemy->Events, std::vector<std::string>{"ItemsStacked"});
    // Still the three from its own turn: the event after the change went to the enemy alone.
    EXPECT_EQ(scene.human->Events.size(), 3u);
}

TEST_F(TurnLoopTest, EveryStepOfTheBoardRefillsTheSpawnRow) {
    scene = BuildSmallScene(true);
    Frames(1);
    scene.field->Generate(4, 3);
    // The spawn row is the topmost one, taken from the field's own height rather than from the
    // arguments of Generate.
    const int spawnRow = scene.field->Height - 1;
    // The row has to be empty first, or the check after the step would prove nothing.
    for (int x = 0; x < scene.field->Width; ++x)
        ASSERT_EQ(scene.field->GetCell(x, spawnRow)->Item(), nullptr);
    scene.field->OnItemsStepped.Invoke();
    for (int x = 0; x < scene.field->Width; ++x)
        EXPECT_NE(scene.field->GetCell(x, spawnRow)->Item(), nullptr);
}

TEST_F(TurnLoopTest, InteractionSwitchesTheBoardAndItsLooks) {
    scene = BuildSmallScene(true);
    Frames(1);
    scene.field->Generate(4, 3);
    scene.field->FillEmptyCells();
    scene.manager->EnableInteraction(true);
    GameSeconds(0.5f);
    EXPECT_TRUE(scene.field->Interactive);
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(scene.field->GetCell(x, 0)->Item()->IconMaterial()->GetFloat("_EffectAmount"), 0.0f);
    scene.manager->EnableInteraction(false);
    GameSeconds(0.5f);
    EXPECT_FALSE(scene.field->Interactive);
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(scene.field->GetCell(x, 0)->Item()->IconMaterial()->GetFloat("_EffectAmount"),
                        Belmaro::CellItem::IdleGrey);
}

} // namespace
} // namespace FlowTesting
