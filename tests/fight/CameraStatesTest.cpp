// The camera rig's preset views: the boss offset, the return to the fight view, cancelled
// returns, the shipped presets' framing, and the shake of CameraActions.
#include "fight/HudFixture.h"

#include "arena/CameraPresets.h"
#include "engine/core/Input.h"
#include "fight/CameraActions.h"
#include "fight/CameraFraming.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "main/MainScene.h"
#include "tween/Tweens.h"

#include <cmath>
#include <utility>

namespace {

using namespace HudTesting;
using Belmaro::CameraStateInfo;
using Belmaro::CameraStates;
using Engine::Vector3;

// The boss offset written out by hand as the expected value. FindsItsCameraBelowTheRig checks that
// a new CameraStates carries the same numbers, so a change to one needs the same change to the
// other.
constexpr Vector3 BossOffset{0, 0.72f, -2.94f};

// Every test starts with a rig that carries the made-up views of TestPresets, so the expected
// positions don't move when the shipped presets are tuned. Tests about the shipped views fetch
// those themselves.
class CameraStatesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        rig = ArenaContent::BuildCameraRig();
        rig->PresetCameraStates = TestPresets();
        rig->gameObject()->SetActive(true);
        // Read only after the rig is active, because CameraStates can look its camera up on
        // activation, as FindsItsCameraBelowTheRig shows.
        camera = rig->CameraStateCamera.get();
    }

    // Round numbers, so that expectations read easily: view k sits at (k, 1, -10).
    static std::vector<CameraStateInfo> TestPresets() {
        std::vector<CameraStateInfo> views;
        for (int k = 0; k < 9; ++k) {
            CameraStateInfo v;
            v.CameraStateName = "View " + std::to_string(k);
            v.CameraStateLocation = {static_cast<float>(k), 1, -10};
            v.CameraStateRotation = {static_cast<float>(k), 0, 0};
            v.CameraFovState = 40.0f + static_cast<float>(k);
            // View 0 gets its own length, so the timings below can tell the way out (0.3 s) from
            // the way back to the fight view (0.4 s).
            v.TweenTime = k == 0 ? 0.4f : 0.3f;
            v.TweenEase = Tweening::Ease::Linear;
            // View 2 alone refuses the boss offset, which gives the offset table a view to set
            // against view 1.
            v.OverrideBoss = k == 2;
            views.push_back(v);
        }
        return views;
    }
    Vector3 Where() const { return rig->transform()->position(); }
    // Compares part by part with a small tolerance, since the positions come out of float tweens
    // and sums. The checks don't stop the test, so one call can report several wrong parts.
    static void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }

    CameraStates* rig = nullptr;
    Engine::Camera* camera = nullptr;
};

// The offset applies when it is forced, or when enemy 1 fights and the view doesn't override it.
// So enemy 1 gets it at view 1 but not at view 2, and the world boss (2) gets it only when forced.
TEST_F(CameraStatesTest, BossOffsetTable) {
    struct Case {
        int enemy; // enemy of the test level: 0 normal, 1 boss, 2 world boss; -1 no main scene manager
        int view;
        bool forceBoss;
        bool offset;
    };
    const std::vector<Case> cases{
        {-1, 1, false, false}, {-1, 1, true, true},  {0, 1, false, false},
        {0, 1, true, true},    {1, 1, false, true},  {1, 2, false, false},
        {1, 2, true, true},    {2, 1, false, false}, {0, 2, true, true},
    };
    for (const Case& c : cases) {
        const std::string what = "enemy " + std::to_string(c.enemy) + " view " + std::to_string(c.view) +
                                 (c.forceBoss ? " forced" : "");
        // Drops the manager of the case before; otherwise the cases with enemy -1 would still find
        // one.
        MainManager::Inst.Reset();
        if (c.enemy >= 0) UseMainManager(c.enemy);
        // The second argument keeps the rig at the view. Without it the rig would be on its way
        // back to view 0 when the position is read half a second later.
        rig->Set(c.view, true, c.forceBoss);
        const Vector3 offset = c.offset ? BossOffset : Vector3::zero();
        // The offset is settled inside Set, before any time passes; the position gets there only
        // with the tween.
        ExpectNear(rig->PrivateCameraOffset, offset, what);
        // Longer than the 0.3 s tween, so the rig has arrived.
        Seconds(0.5f);
        ExpectNear(Where(), rig->PresetCameraStates[static_cast<size_t>(c.view)].CameraStateLocation + offset,
                   what);
    }
}

TEST_F(CameraStatesTest, ViewsReturnToTheFightViewWithTheSameOffset) {
    UseMainManager(1);
    // Enemy 1 is the boss, so the offset has to hold on the way out and again on the way back.
    rig->Set(3, false, false);
    Seconds(0.3f);
    ExpectNear(Where(), Vector3{3, 1, -10} + BossOffset, "at view 3");
    EXPECT_NEAR(camera->fieldOfView, 43.0f, 1e-3f);
    EXPECT_NEAR(rig->transform()->eulerAngles().x, 3.0f, 1e-2f);
    Seconds(0.08f); // the view holds for 0.1 s
    ExpectNear(Where(), Vector3{3, 1, -10} + BossOffset, "holding view 3");
    // The clock now passes 0.83 s. The whole trip takes 0.3 s out, 0.1 s of holding and 0.4 s
    // back, 0.8 s in all.
    Seconds(0.45f);
    ExpectNear(Where(), Vector3{0, 1, -10} + BossOffset, "back at view 0");
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-3f);
    EXPECT_NEAR(rig->transform()->eulerAngles().x, 0.0f, 1e-2f);
}

TEST_F(CameraStatesTest, ALaterViewCancelsTheReturn) {
    rig->Set(1, false, false);
    Seconds(0.2f);
    // Comes 0.2 s into the 0.3 s move to view 1, so it has to stop both that move and the return
    // that was to follow it.
    rig->Set(2, true, false);
    // A return left over from view 1 would have ended long before this, with the rig at view 0 and
    // a field of view of 40 instead of 42.
    Seconds(2.0f);
    ExpectNear(Where(), Vector3{2, 1, -10}, "kept view 2");
    EXPECT_NEAR(camera->fieldOfView, 42.0f, 1e-3f);
}

TEST_F(CameraStatesTest, NoBackKeepsTheView) {
    rig->Set(5, true, false);
    Seconds(2.0f);
    ExpectNear(Where(), Vector3{5, 1, -10}, "kept view 5");
    // Standing at the view is not enough: a return still waiting would count as a tween here, as
    // the next test shows.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(rig->transform()));
}

TEST_F(CameraStatesTest, TheFightViewTweensToItselfOnceMore) {
    // A place that belongs to no view, so arriving at view 0 proves that the rig really moved.
    rig->transform()->SetPosition({7, 7, 7});
    rig->Set(0, false, false);
    // Between the end of the 0.4 s move and the end of the 0.1 s hold: the rig stands still, yet
    // its pending return already counts as tweening.
    Seconds(0.45f);
    ExpectNear(Where(), Vector3{0, 1, -10}, "at view 0");
    EXPECT_TRUE(Tweening::Tweens::IsTweening(rig->transform())); // the return, to where it already is
    // Brings the clock to 0.95 s, past the 0.9 s that the move, the hold and the return take
    // together.
    Seconds(0.5f);
    ExpectNear(Where(), Vector3{0, 1, -10}, "still at view 0");
    EXPECT_FALSE(Tweening::Tweens::IsTweening(rig->transform()));
}

TEST_F(CameraStatesTest, AnUnknownViewChangesNothing) {
    rig->transform()->SetPosition({7, 7, 7});
    // One id below the range, the first one past the nine views, and one far outside. Each must
    // log the message once and leave the rig alone, even with the boss offset forced.
    for (int id : {-1, 9, 40})
        rig->Set(id, false, true);
    EXPECT_EQ(capture->Count("Camera ID is invalid, get new ID's from Zelmor Development scene!!!!"), 3);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(rig->transform()));
    Seconds(0.5f);
    ExpectNear(Where(), Vector3{7, 7, 7}, "unmoved");
}

TEST_F(CameraStatesTest, FindsItsCameraBelowTheRig) {
    Engine::GameObject* go = Engine::GameObject::Create("Rig");
    // Kept inactive while the children are added, so that the camera exists by the time the
    // component wakes.
    go->SetActive(false);
    auto* states = go->AddComponent<CameraStates>();
    // Two levels down, so a search among the direct children alone would miss it.
    Engine::GameObject* child =
        Engine::GameObject::Create("Deep", Engine::GameObject::Create("Arm", go->transform())->transform());
    auto* cam = child->AddComponent<Engine::Camera>();
    go->SetActive(true);
    EXPECT_EQ(states->CameraStateCamera.get(), cam);
    EXPECT_EQ(states->PrivateCameraOffset, Vector3::zero());
    EXPECT_EQ(states->BossPositionOffset, BossOffset);
}

// The share of the screen's height under the HUD's band (with a little air), from the bottom.
constexpr float BelowTheHud = 1.0f - (ArenaContent::PlateBottom + 10.0f) / 1920.0f;

// The shipped presets keep the fighters between the board and the health bars.
// The views the game names are the shipped presets at those places.
TEST_F(CameraStatesTest, NamedViewsAreTheShippedPresetsOfThatName) {
    using Belmaro::CameraView;
    const std::vector<CameraStateInfo> presets = ArenaContent::CameraPresets();
    // Stops the test here if the list has the wrong length, since the loop below indexes it by the
    // view's number.
    ASSERT_EQ(presets.size(), static_cast<size_t>(Belmaro::CameraViewCount));
    const std::pair<CameraView, const char*> named[] = {
        {CameraView::Fight, "Fight"},
        {CameraView::PlayerFinisherKnockout, "Player finisher knockout"},
        {CameraView::IntroAndResult, "Intro and result"},
        {CameraView::FightLost, "Fight lost"},
        {CameraView::PlayerFinisherHit, "Player finisher hit"},
        {CameraView::EnemyFinisherKnockout, "Enemy finisher knockout"},
        {CameraView::EnemyFinisherHit, "Enemy finisher hit"},
        {CameraView::PlayerKnockout, "Player knockout"},
        {CameraView::EnemyKnockout, "Enemy knockout"},
    };
    // The value of a CameraView is the index of its preset. Reordering the presets without the
    // enum would make the game show the wrong view, and this is where it would be noticed.
    for (const auto& [view, name] : named)
        EXPECT_EQ(presets[static_cast<size_t>(view)].CameraStateName, name);
}

TEST_F(CameraStatesTest, PresetsFrameTheFighters) {
    const std::vector<CameraStateInfo> presets = ArenaContent::CameraPresets();
    ASSERT_GE(presets.size(), 9u);
    Engine::GameObject* go = Engine::GameObject::Create("Probe");
    auto* probe = go->AddComponent<Engine::Camera>();
    // Which fighters each view must show: 1 player, 2 enemy, 3 both.
    const int subjects[9] = {3, 2, 1, 1, 2, 1, 1, 2, 1};
    const Vector3 player = MainContent::PlayerSpot, enemy = MainContent::EnemySpot;
    for (size_t k = 0; k < 9; ++k) {
        const CameraStateInfo& v = presets[k];
        EXPECT_GT(v.TweenTime, 0.0f) << v.CameraStateName;
        for (bool boss : {false, true}) {
            // The same rule as in BossOffsetTable without forcing: an overriding view stays at its
            // own place even in a boss fight.
            const Vector3 offset = boss && !v.OverrideBoss ? BossOffset : Vector3::zero();
            const float height = boss ? 2.4f : 2.0f; // bosses are made 1.2 times as big
            go->transform()->SetPosition(v.CameraStateLocation + offset);
            go->transform()->SetEulerAngles(v.CameraStateRotation);
            probe->fieldOfView = v.CameraFovState;
            for (int s = 0; s < 2; ++s) {
                // Bit 0 stands for the player and bit 1 for the enemy, so subject 2 skips s = 0
                // and checks s = 1, while 3 checks both.
                if (!(subjects[k] & (1 << s))) continue;
                const Vector3 feet = probe->WorldToViewportPoint(s == 0 ? player : enemy);
                const Vector3 head =
                    probe->WorldToViewportPoint((s == 0 ? player : enemy) + Vector3{0, height, 0});
                const std::string what =
                    v.CameraStateName + (boss ? " (boss)" : "") + (s == 0 ? " player" : " enemy");
                // A positive depth means the point lies in front of the camera; behind it the
                // viewport x and y checked below would say nothing.
                EXPECT_GT(feet.z, 0.0f) << what;
                // Viewport heights run from 0 at the bottom to 1 at the top. Boss fights may put
                // the feet a little lower, 0.43 instead of 0.47.
                EXPECT_GE(feet.y, boss ? 0.43f : 0.47f) << what; // above the board
                EXPECT_LE(head.y, BelowTheHud) << what;          // below the HUD's band
                // Leaves 8 percent of the width free on either side.
                EXPECT_GE(feet.x, 0.08f) << what;
                EXPECT_LE(feet.x, 0.92f) << what;
            }
        }
    }
}

// The framing between the rig and the camera: the camera backs away as the player's fighter
// grows, so at the growth cap its head stays below the HUD's band in the fight view.
TEST_F(CameraStatesTest, AtTheGrowthCapTheFightViewKeepsThePlayersHeadBelowTheHud) {
    // A second rig, because SetUp has replaced the presets of the fixture's own.
    CameraStates* shipped = ArenaContent::BuildCameraRig();
    shipped->gameObject()->SetActive(true);
    Engine::Camera* cam = shipped->CameraStateCamera.get();
    // The framing sits on the camera's parent, so pulling back is separate from the tweens that
    // move the rig itself.
    auto* framing = cam->transform()->parent()->GetComponent<Belmaro::CameraFraming>();
    ASSERT_NE(framing, nullptr);
    Engine::GameObject* body = Engine::GameObject::Create("Fighter");
    body->SetActive(false); // its looks are not needed, only its scale
    auto* fighter = body->AddComponent<Belmaro::Character>();
    // Registered by hand as the player's fighter. The last line of the test clears it again,
    // because the reference is static and would outlive this test.
    Belmaro::Character::PlayerCharacter.Reset(fighter);
    const Vector3 feet = MainContent::PlayerSpot;
    // Takes a fighter as 2 units tall at scale 1. It asks the camera anew at each call, so the
    // result follows the current pull-back.
    auto head = [&](float scale) { return cam->WorldToViewportPoint(feet + Vector3{0, 2.0f * scale, 0}).y; };

    Seconds(0.5f);
    EXPECT_FLOAT_EQ(framing->PullBack(), 0.0f) << "at the smallest scale the camera stands at the preset";
    fighter->CurrentCharacterScale = fighter->MaximumCharacterScale;
    // A single frame is enough to start the glide but not to finish it, which the two checks below
    // rely on.
    Frames(1);
    EXPECT_GT(framing->PullBack(), 0.0f);
    EXPECT_LT(framing->PullBack(), framing->TargetPullBack()) << "it glides, it does not jump";
    Seconds(1.0f);
    EXPECT_NEAR(framing->PullBack(), framing->TargetPullBack(), 1e-3f);
    const float grown = fighter->MaximumCharacterScale;
    EXPECT_LE(head(grown), BelowTheHud);
    // A punch may swell the fighter by 0.2 beyond the cap for a moment. For that the head may use
    // up the 10 units of air in BelowTheHud, but not reach the plate itself.
    EXPECT_LE(head(grown + 0.2f), 1.0f - ArenaContent::PlateBottom / 1920.0f)
        << "the punch on top of the cap";
    EXPECT_GE(cam->WorldToViewportPoint(feet).y, 0.47f) << "the feet stay above the board";
    // Shrinking again brings the camera back.
    fighter->CurrentCharacterScale = fighter->MinimumCharacterScale;
    Seconds(1.0f);
    EXPECT_NEAR(framing->PullBack(), 0.0f, 1e-3f);
    Belmaro::Character::PlayerCharacter.Reset();
}

// The shake.

TEST_F(CameraStatesTest, ShakeReturnsToTheRestPosition) {
    Engine::GameObject* go = Engine::GameObject::Create("Shaken");
    go->transform()->SetPosition({1, 2, 3});
    // The rest position is taken here, while the object still stands at (1, 2, 3).
    auto* shake = go->AddComponent<Belmaro::CameraActions>();
    go->transform()->SetPosition({4, 4, 4}); // moved after it was created: it still rests at (1, 2, 3)
    shake->duration = 0.4f;
    shake->Shake();
    Seconds(0.2f);
    EXPECT_GT((go->transform()->position() - Vector3{4, 4, 4}).magnitude(), 1e-3f);
    // 0.95 s after the start, more than twice the duration set above, so the shake has settled.
    Seconds(0.75f);
    ExpectNear(go->transform()->position(), Vector3{1, 2, 3}, "at rest");
}

TEST_F(CameraStatesTest, SpaceShakes) {
    Engine::GameObject* go = Engine::GameObject::Create("Shaken");
    go->AddComponent<Belmaro::CameraActions>();
    // Adding the component must not start a shake, or the check after the key press would prove
    // nothing.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(go->transform()));
    Engine::Input::FeedKey(Engine::KeyCode::Space, true);
    Frames(1);
    // Released again, so the key doesn't stay down for whatever runs next.
    Engine::Input::FeedKey(Engine::KeyCode::Space, false);
    EXPECT_TRUE(Tweening::Tweens::IsTweening(go->transform()));
}

} // namespace
