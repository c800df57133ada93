// The development scene: its enemy table follows the balance numbers, its environment and
// outfit buttons wrap both ways, and its combo keys hurt the fighter they aim at, bar and all.
#include "Content.h"
#include "devtools/ZelmorConnectObjects.h"
#include "devtools/ZelmorDevelopment.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/HealthBar.h"
#include "fight/Player.h"
#include "fight/Ragdoll.h"
#include "framework/ui/Dialog.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"
#include "platform/FreshEngine.h"
#include "platform/RenderProbe.h"
#include "scenery/Environment.h"
#include "sdk/Sdk.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using Belmaro::ZelmorDevelopment;

namespace {

// Splits at line breaks. A final line break adds no empty line, so a table of 19 entries that each
// end in one gives exactly 19 lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DevelopmentEnemyTable, FollowsTheBalanceNumbersLevelByLevel) {
    // The balance numbers are global. They are put back before the first ASSERT, because a failed
    // ASSERT leaves the function at once and would pass the changed numbers on to other tests.
    const Belmaro::OrvexGameConfig saved = Belmaro::Balance::Config;
    // Damage 10 growing by 2, 4, 6 ... per level; health 100 growing by 20, 40, 60 ...
    Belmaro::Balance::Config.BaseEnemyDamage = 10;
    Belmaro::Balance::Config.EnemyDamageIncrimentMultiplier = 2.0f;
    Belmaro::Balance::Config.BaseEnemyHealth = 100;
    Belmaro::Balance::Config.EnemyHealthMultiplier = 20;
    const std::string table = ZelmorDevelopment::EnemyTable();
    Belmaro::Balance::Config = saved;

    const std::vector<std::string> lines = Lines(table);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "[1] DMG: 10(0) HP: 100(0) ");
    EXPECT_EQ(lines[1], "[2] DMG: 12(2) HP: 120(20) ");
    EXPECT_EQ(lines[2], "[3] DMG: 16(4) HP: 160(40) ");
    // Level 19 has grown 18 times: 1 + 2 + ... + 18 = 171, so damage is 10 + 2 * 171 = 352 and
    // health 100 + 20 * 171 = 3520. The brackets hold the last step alone, 2 * 18 = 36 and 20 * 18
    // = 360.
    EXPECT_EQ(lines[18], "[19] DMG: 352(36) HP: 3520(360) ");
    // Looks at the raw table, since Lines() has already removed the line breaks.
    EXPECT_EQ(table.substr(table.size() - 2), " \n") << "every entry ends as the format says";
}

TEST(DevelopmentEnemyTable, HitShakeFollowsTheDamageAndTheFinisher) {
    // 34 and 35 sit on either side of the step from 0.05 to 0.15, and a huge damage goes no
    // higher. The finisher rows lie 0.3 above the plain power for their damage: 0.05 + 0.3 for 10,
    // 0.15 + 0.3 for 70.
    struct Case {
        int damage;
        bool finisher;
        float power;
    } cases[] = {{0, false, 0.05f},      {34, false, 0.05f}, {35, false, 0.15f},
                 {999999, false, 0.15f}, {10, true, 0.35f},  {70, true, 0.45f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZelmorDevelopment::HitShakePower(c.damage, c.finisher), c.power)
            << c.damage << (c.finisher ? " finisher" : "");
}

class DevelopmentSceneTest : public ::testing::Test {
protected:
    // Clears the state that outlives a single test (dialog list, SDK) before the scene loads, then
    // runs three frames so each test starts from a scene already in motion. If an ASSERT fails
    // here, GoogleTest skips the test body, so the tests may use dev without checking it.
    void SetUp() override {
        FreshEngine(3);
        Content::RegisterAll();
        OrvexSdk::Sdk::ResetForTests();
        Keel::UI::Dialog::ActiveDialogs().clear();
        RenderProbe::UseProjectContent();
        AudioDevice::OpenNull();
        ASSERT_TRUE(Scenes::Exists("development"));
        Scenes::LoadScene("development");
        Loop::StepFrames(3);
        dev = World::Get().FindObjectOfType<ZelmorDevelopment>();
        ASSERT_NE(dev, nullptr);
    }
    // The order counts: the world goes first, then one mix lets the mixer see the sounds stop, and
    // only after that does the device close.
    void TearDown() override {
        World::Reset();
        AudioDevice::MixNull(256);
        Tweening::Tweens::Clear();
        Keel::UI::Dialog::ActiveDialogs().clear();
        AudioDevice::Close();
        AudioMixer::Reset();
        Input::Reset();
        OrvexSdk::Sdk::ResetForTests();
    }
    // The key is down for one frame and up for the next. Each change gets its own step so the
    // scene sees both, and a second Press of the same key counts as a new one.
    static void Press(KeyCode key) {
        Input::FeedKey(key, true);
        Loop::Step(1 / 60.f);
        Input::FeedKey(key, false);
        Loop::Step(1 / 60.f);
    }
    // Belongs to the world, so it is valid only until TearDown resets that.
    ZelmorDevelopment* dev = nullptr;
};

TEST_F(DevelopmentSceneTest, StartsWithFullNamedBarsInTheFirstEnvironment) {
    EXPECT_EQ(dev->PlayerHealthBar->BarName(), "PLAYER");
    EXPECT_EQ(dev->EnemyHealthBar->BarName(), "LV. 3 SCUBADIVER");
    EXPECT_FLOAT_EQ(dev->PlayerHealthBar->Health(), 1.0f);
    EXPECT_FLOAT_EQ(dev->EnemyHealthBar->Health(), 1.0f);
    // TracedCombo is used as an environment index; together with the name check below it has to be
    // 0 at the start.
    EXPECT_EQ(dev->Environment->activeEnvironment, dev->TracedCombo);
    EXPECT_EQ(dev->DebugEnvironmentName->text, Belmaro::GameDatabase::Global().Environments[0].Name);
    EXPECT_EQ(Lines(dev->DebugText->text).size(), 19u);
}

TEST_F(DevelopmentSceneTest, EnvironmentButtonsWrapBothWays) {
    const auto& envs = Belmaro::GameDatabase::Global().Environments;
    // With a single environment, wrapping could not be told from standing still.
    ASSERT_GE(envs.size(), 2u);
    const int last = static_cast<int>(envs.size()) - 1;
    // The scene starts at index 0, so one step back must land on the last entry, and one step
    // forward from there on 0 again.
    dev->PreviousEnvironment();
    EXPECT_EQ(dev->Environment->activeEnvironment, last);
    EXPECT_EQ(dev->DebugEnvironmentName->text, envs.back().Name);
    dev->NextEnvironment();
    EXPECT_EQ(dev->Environment->activeEnvironment, 0);
    EXPECT_EQ(dev->DebugEnvironmentName->text, envs.front().Name);
    // M brings back the traced environment, and the buttons carry on from there.
    dev->NextEnvironment();
    Press(KeyCode::M);
    EXPECT_EQ(dev->Environment->activeEnvironment, dev->TracedCombo);
    // The buttons stood at index 1 before M. If M changed only the scenery and not the index the
    // buttons count from, this step would go on from 1 instead of from TracedCombo.
    dev->NextEnvironment();
    EXPECT_EQ(dev->Environment->activeEnvironment, dev->TracedCombo + 1);
}

TEST_F(DevelopmentSceneTest, OutfitButtonsWrapAndDressTheEnemy) {
    ASSERT_GE(dev->Skins.size(), 2u);
    Loop::StepFrames(5); // the enemy has put on the first outfit
    // Follows the pointers afresh on each call, so it reads what the enemy wears now, not what it
    // wore when the lambda was made.
    const auto worn = [&] { return dev->EnemyCharacter->CharacterCustomisation->SkinThemes()->skinName; };
    EXPECT_EQ(worn(), dev->Skins.front().skinName);
    dev->PreviousSkin();
    EXPECT_EQ(dev->CurrentSkin, static_cast<int>(dev->Skins.size()) - 1);
    // No frame runs between the button and this check, so the outfit has to change within the call
    // itself.
    EXPECT_EQ(worn(), dev->Skins.back().skinName);
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // text starts with the outfit's name.
    EXPECT_EQ(dev->DebugEquipmentName->text.rfind(dev->Skins.back().skinName + " / ", 0), 0u)
        << dev->DebugEquipmentName->text;
    dev->NextSkin();
    EXPECT_EQ(dev->CurrentSkin, 0);
    EXPECT_EQ(worn(), dev->Skins.front().skinName);
}

TEST_F(DevelopmentSceneTest, KeyABeatsTheEnemyAndKeySHurtsThePlayer) {
    Belmaro::Player* enemySide = dev->EnemyCharacter->CharacterPlayer.get();
    Belmaro::Player* playerSide = dev->PlayerCharacter->CharacterPlayer.get();
    ASSERT_NE(enemySide, nullptr);
    ASSERT_NE(playerSide, nullptr);

    // S comes before A because A leaves the enemy dead, with nobody left to land a combo on the
    // player.
    Press(KeyCode::S);
    Loop::StepSeconds(6.0f);
    EXPECT_LT(playerSide->Health, playerSide->HealthCapacity) << "the enemy's combo landed";
    // The bar shows a share from 0 to 1, so 80 health should read 0.8; the division takes the
    // player's capacity to be 100.
    EXPECT_NEAR(dev->PlayerHealthBar->Health(), static_cast<float>(playerSide->Health) / 100.0f, 1e-4f);
    EXPECT_EQ(enemySide->Health, enemySide->HealthCapacity);

    Press(KeyCode::A);
    Loop::StepSeconds(6.0f);
    EXPECT_EQ(enemySide->Health, 0);
    EXPECT_FALSE(enemySide->Alive);
    EXPECT_FLOAT_EQ(dev->EnemyHealthBar->Health(), 0.0f);
}

} // namespace

namespace {

// A character without a ragdoll counts as not thrown.
bool Thrown(const Belmaro::Character* c) {
    return c->CharacterRagdoll && c->CharacterRagdoll->Activated();
}

TEST_F(DevelopmentSceneTest, BeatenFightersComeBackFreshOnRunAndReset) {
    // A beaten enemy: B runs on and a fresh one with full health waits at the end of the run.
    Press(KeyCode::A);
    Loop::StepSeconds(6.0f);
    // Kept so its address can be compared after the run. Past B it must not be followed, as the
    // beaten fighter may be gone by then.
    Belmaro::Character* beaten = dev->EnemyCharacter.get();
    ASSERT_TRUE(Thrown(beaten));
    Press(KeyCode::B);
    Loop::StepSeconds(3.0f);
    ASSERT_NE(dev->EnemyCharacter.get(), nullptr);
    EXPECT_NE(dev->EnemyCharacter.get(), beaten);
    EXPECT_FALSE(Thrown(dev->EnemyCharacter.get()));
    EXPECT_TRUE(dev->EnemyCharacter->gameObject()->activeInHierarchy());
    EXPECT_TRUE(dev->EnemyCharacter->CharacterPlayer->Alive);
    EXPECT_FLOAT_EQ(dev->EnemyHealthBar->Health(), 1.0f);
    // Both links have to be renewed: the fresh enemy must know the player, and the player must
    // stop pointing at the beaten one.
    EXPECT_EQ(dev->EnemyCharacter->EnemyCharacter.get(), dev->PlayerCharacter.get());
    EXPECT_EQ(dev->PlayerCharacter->EnemyCharacter.get(), dev->EnemyCharacter.get());

    // A thrown player: reset brings a fresh one, and it can fight the new enemy.
    Press(KeyCode::K);
    Loop::StepSeconds(1.0f);
    ASSERT_TRUE(Thrown(dev->PlayerCharacter.get()));
    dev->ResetPlayer();
    Loop::StepFrames(3);
    EXPECT_FALSE(Thrown(dev->PlayerCharacter.get()));
    // Shows that the two replacements are tied together: the fresh player's combo has to reach the
    // enemy that B brought in.
    Press(KeyCode::A);
    Loop::StepSeconds(6.0f);
    EXPECT_FALSE(dev->EnemyCharacter->CharacterPlayer->Alive);
}

TEST_F(DevelopmentSceneTest, PrototypeCardsPickTheirArtAndPlayTheGlowBack) {
    using Belmaro::Zelmor_ConnectObjects;
    auto cards = World::Get().FindObjectsOfType<Zelmor_ConnectObjects>();
    ASSERT_EQ(cards.size(), 5u);
    int flat = 0;
    for (Zelmor_ConnectObjects* c : cards) {
        // Adds a bool as 0 or 1, so flat ends as the number of flat cards: two of the five,
        // leaving three with models.
        flat += c->Is2D;
        EXPECT_EQ(c->Model3D->activeSelf(), !c->Is2D);
        EXPECT_EQ(c->Flat2D->activeSelf(), c->Is2D);
    }
    EXPECT_EQ(flat, 2);

    std::vector<Zelmor_ConnectObjects*> models;
    for (Zelmor_ConnectObjects* c : cards)
        if (!c->Is2D) models.push_back(c);
    Zelmor_ConnectObjects* card = models[0];
    // Taken from another model card that this test leaves alone, as the resting size for the first
    // one; it relies on both having the same scale.
    const float rest = models[1]->Model3D->transform()->localScale().x;
    card->Glow->color.a = 1; // a glow left over from before
    ASSERT_TRUE(card->SetNumber(3));
    EXPECT_EQ(card->Number(), 3);
    EXPECT_EQ(card->Model->sprite, card->Models[3]);
    EXPECT_EQ(card->Shadow->sprite, card->Shadows[3]);
    EXPECT_EQ(card->Glow->sprite, card->Glows[3]);
    EXPECT_EQ(card->Icon->sprite, card->Icons[3]);
    // Without this, the sprite checks above would also pass if every kind shared one picture.
    EXPECT_NE(card->Models[3], card->Models[0]);
    EXPECT_FLOAT_EQ(card->Glow->color.a, 0.0f);
    // Valid kinds are 0 to 4. A refused number returns false and leaves the card as it was, still
    // at 3.
    EXPECT_FALSE(card->SetNumber(5)) << "there are five kinds";
    EXPECT_EQ(card->Number(), 3);

    // Entering reports a selection (not a press); the scene selects, and leaving lets go.
    bool reported = false, pressed = true;
    // Both flags start at the opposite of what is expected, so a handler that never runs cannot
    // pass.
    card->Selected.Subscribe([&](Zelmor_ConnectObjects*, bool press) {
        reported = true;
        pressed = press;
    });
    card->MouseEnter();
    EXPECT_TRUE(reported);
    EXPECT_FALSE(pressed);
    Loop::StepSeconds(1.0f);
    // MouseEnter only reports; the card becomes selected because the scene listens to the same
    // event and answers it.
    EXPECT_TRUE(card->IsSelected());
    EXPECT_NEAR(card->Glow->color.a, 1.0f, 1e-4f);
    EXPECT_GT(card->Model3D->transform()->localScale().x, rest * 1.1f);
    card->MouseExit();
    Loop::StepSeconds(1.0f);
    EXPECT_FALSE(card->IsSelected());
    EXPECT_NEAR(card->Glow->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(card->Model3D->transform()->localScale().x, rest, 1e-4f);

    // A flat card lifts and turns its icon while selected and settles back where it was.
    Zelmor_ConnectObjects* flatCard = nullptr;
    // Does not stop at the first match, so the last flat card is the one used.
    for (Zelmor_ConnectObjects* c : cards)
        if (c->Is2D) flatCard = c;
    Transform* icon = flatCard->Icon->transform();
    const Vector3 iconRest = icon->localPosition();
    flatCard->MouseDown();
    Loop::StepSeconds(0.5f);
    EXPECT_GT(icon->localPosition().y, iconRest.y + 0.1f);
    EXPECT_GT(std::abs(icon->localEulerAngles().z), 1.0f) << "turning";
    flatCard->MouseExit();
    Loop::StepSeconds(1.0f);
    EXPECT_NEAR(icon->localPosition().y, iconRest.y, 1e-4f);
    // Measured as the angle between two rotations, because Euler angles for a tiny turn backwards
    // can read close to 360.
    EXPECT_NEAR(Quaternion::Angle(icon->localRotation(), Quaternion::identity()), 0.0f, 0.01f);
    EXPECT_NEAR(flatCard->Glow->color.a, 0.0f, 1e-4f);
}

} // namespace
