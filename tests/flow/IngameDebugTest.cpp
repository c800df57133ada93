/*
 * Drives the in-game debug panel through its methods and numbered actions, then checks the global
 * state these change: coins, levels, cheat flags, configuration and the save file. A shared
 * fixture builds a bare panel with real text labels, so a test can call UseAction, a named method
 * or ListenForKey and read the labels at once. Later tests cover helpers that work without the
 * panel. Much of the state is static and outlives a test, so the fixture's TearDown and several
 * tests put values back.
 */
#include "MainSceneFixture.h"

#include "devtools/DebugObject.h"
#include "devtools/IngameDebug.h"
#include "devtools/PlatformOption.h"
#include "devtools/SystemDev.h"
#include "engine/ui/Text.h"
#include "game/GameSaveData.h"
#include "game/OrvexApp.h"
#include "game/SaveReset.h"
#include "scenery/AmbientMotion.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"
#include "serialization/AtomicFile.h"

#include <fstream>

#include <sys/stat.h>

namespace FlowTesting {

namespace {

struct IngameDebugTest : FlowTest {
    void SetUp() override {
        FlowTest::SetUp();
        Engine::Scenes::CreateScene("DebugTest");
        panelObject = Engine::GameObject::Create("IngameDebug");
        // Kept inactive while it is put together, so that the panel's start-up code first runs at
        // SetActive(true), when its labels, overlay and key asset are in place.
        panelObject->SetActive(false);
        holder = Engine::GameObject::Create("DebugHolder", panelObject->transform());
        panel = panelObject->AddComponent<IngameDebug>();
        panel->DebugHolder.Reset(holder);
        auto text = [&](Engine::Ref<Engine::Text>& slot, const char* name) {
            slot.Reset(Engine::GameObject::Create(name, holder->transform())->AddComponent<Engine::Text>());
        };
        text(panel->GodModeText, "GodModeText");
        text(panel->InstaKillText, "InstaKillText");
        text(panel->FinisherText, "FinisherText");
        text(panel->AdaptiveDifficultyTextIncrease, "Increase");
        text(panel->AdaptiveDifficultyTextDecrease, "Decrease");
        text(panel->EyeToggleText, "Eyes");
        text(panel->TimePassedText, "Passed");
        panel->BindOverlay.Reset(Engine::GameObject::Create("BindOverlay", holder->transform()));
        text(panel->BindOverlayText, "BindOverlayText");
        // Labels are addressed by action number, so there has to be one for each of the
        // ActionCount actions; BindableButtonText[9] shows the key of action 9.
        for (int i = 0; i < IngameDebug::ActionCount; ++i)
            panel->BindableButtonText.emplace_back(
                Engine::GameObject::Create("Key", holder->transform())->AddComponent<Engine::Text>());
        panel->BindableDebugAsset = std::make_shared<BindableDebug>();
        panelObject->SetActive(true);
        Frames(1);
    }
    void TearDown() override {
        Character::InstaKill = Character::Godmode = Character::Finisher = false;
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        FlowTest::TearDown();
    }
    // Brings up the ad layer from a freshly reset state in reward mode, with the delay at zero.
    // ASSERT_TRUE returns from this helper alone; the test that called it carries on after a
    // failure.
    static void StartAds() {
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        OrvexSdk::Ads::SetDelay(0.0f);
        OrvexSdk::SdkConfiguration c;
        c.appKey = "test-key";
        ASSERT_TRUE(OrvexSdk::Sdk::Initialize(c));
        OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Reward);
    }
    Engine::GameObject* panelObject = nullptr;
    Engine::GameObject* holder = nullptr;
    IngameDebug* panel = nullptr;
};

TEST_F(IngameDebugTest, EveryActionHasItsNameAndUnknownNumbersDoNothing) {
    EXPECT_EQ(IngameDebug::ActionNames()[0], "AddVaultKey");
    EXPECT_EQ(IngameDebug::ActionNames()[22], "FullReset");
    EXPECT_EQ(IngameDebug::ActionNames()[28], "ToggleEyes");
    int beeps = 0;
    // The sound is swapped for a counter that refers to a local variable, so it has to be taken
    // out again before the test returns.
    IngameDebug::debugBeep.Play = [&](float) { ++beeps; };
    panel->UseAction(29);
    panel->UseAction(-1);
    panel->UseAction(7); // AddCoins
    IngameDebug::debugBeep.Play = nullptr;
    EXPECT_EQ(Game::Coins, 500);
    // The two unknown numbers beep as well: three calls, three beeps, but one change of coins.
    EXPECT_EQ(beeps, 3);
}

TEST_F(IngameDebugTest, ThePanelStartsWithGodModeAndOneHitKillsOffAndSaysSo) {
    EXPECT_FALSE(Character::Godmode);
    EXPECT_FALSE(Character::InstaKill);
    EXPECT_EQ(panel->GodModeText->text, "Godmode DISABLED");
    EXPECT_EQ(panel->InstaKillText->text, "1 Hit Kill DISABLED");
    EXPECT_EQ(panel->FinisherText->text, "Finishers Disabled");
    EXPECT_EQ(panel->AdaptiveDifficultyTextIncrease->text, "Adaptive Difficulty +1 (0)");
    // rfind with position 0 can match at the very start alone, so this is a starts-with test; the
    // time that follows varies and is left open.
    EXPECT_EQ(panel->TimePassedText->text.rfind("Passed: ", 0), 0u);
    EXPECT_NE(panel->TimePassedText->text.find(" / Required 1800"), std::string::npos);
    panel->GodMode();
    panel->InstantKill();
    panel->ReadyFinisher();
    EXPECT_TRUE(Character::Godmode && Character::InstaKill && Character::Finisher);
    EXPECT_EQ(panel->GodModeText->text, "Godmode ENABLED");
    EXPECT_EQ(panel->InstaKillText->text, "1 Hit Kill ENABLED");
    EXPECT_EQ(panel->FinisherText->text, "Finishers Enabled");
}

TEST_F(IngameDebugTest, CoinsKeysAndUpgradesChangeTheStateAndAskForASave) {
    struct Case {
        int action;
        std::function<int()> read;
        int change;
    };
    // The cases run in order on one balance: 200 becomes 700 after action 7 and 200 again after
    // action 8. That leaves less than 500 for the refusal checked at the end.
    Game::SetCoins(200);
    const std::vector<Case> cases{
        {7, [] { return Game::Coins; }, 500},
        {8, [] { return Game::Coins; }, -500},
        {0, [] { return Game::CollectedVaultKeys; }, 1},
        {9, [] { return Game::LevelHealth; }, 1},
        {10, [] { return Game::LevelDamage; }, 1},
        {11, [] { return Game::LevelCritical; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(IngameDebug::ActionNames()[static_cast<size_t>(c.action)]));
        Game::DataSaveRequested = false;
        const int before = c.read();
        panel->UseAction(c.action);
        EXPECT_EQ(c.read(), before + c.change);
        EXPECT_TRUE(Game::DataSaveRequested);
    }
    // With fewer than 500 coins, spending them is refused: never below zero.
    panel->RemoveCoins();
    EXPECT_EQ(Game::Coins, 200);
}

TEST_F(IngameDebugTest, AdaptiveDifficultyStaysWithinItsBoundsHoweverOftenItIsChanged) {
    Balance::Config.MaximumAdaptiveLevel = 3;
    // Ten steps up against a limit of 3 count 1, 2, 3 and then stay there; ten steps down end at 0
    // in the same way.
    for (int i = 0; i < 10; ++i)
        panel->IncreaseAdaptiveDifficulty();
    EXPECT_EQ(Game::AdaptiveFailureCount, 3);
    EXPECT_EQ(panel->AdaptiveDifficultyTextIncrease->text, "Adaptive Difficulty +1 (3)");
    for (int i = 0; i < 10; ++i)
        panel->DecreaseAdaptiveDifficulty();
    EXPECT_EQ(Game::AdaptiveFailureCount, 0);
    EXPECT_EQ(panel->AdaptiveDifficultyTextDecrease->text, "Adaptive Difficulty -1 (0)");
    Balance::Config.MaximumAdaptiveLevel = -2; // a bad configuration still leaves a range
    // A limit of -2 lies below the lower bound of 0. The count must neither rise to 1 nor be
    // pulled down to -2.
    panel->IncreaseAdaptiveDifficulty();
    EXPECT_EQ(Game::AdaptiveFailureCount, 0);
}

TEST_F(IngameDebugTest, BindingAKeyMovesItFromAnotherActionAndAnActionKeepsOneKey) {
    using Engine::KeyCode;
    auto& keys = panel->BindableDebugAsset->BindedKeys;
    panel->BindActionToKey(7, KeyCode::C);
    panel->BindActionToKey(9, KeyCode::H);
    EXPECT_EQ(panel->FindKeyString(7), "C");
    // C moves to action 9, which lets go of H.
    panel->BindActionToKey(9, KeyCode::C);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(panel->FindKeyString(7), "");
    EXPECT_EQ(panel->FindKeyString(9), "C");
    EXPECT_EQ(panel->BindableButtonText[9]->text, "C");
    EXPECT_EQ(panel->BindableButtonText[7]->text, "");
    panel->BindActionToKey(7, KeyCode::F5);
    EXPECT_EQ(panel->FindKeyString(7), "F5"); // no "KeyCode." in front
    EXPECT_EQ(panel->FindKeyString(3), "");
}

TEST_F(IngameDebugTest, ABoundKeyRunsItsActionAndWhileBindingItIsBoundInstead) {
    using Engine::KeyCode;
    panel->BindActionToKey(7, KeyCode::C);
    // The press needs a frame of its own for the panel's update to see it, and the release
    // another, so the key is not held when binding begins. The 500 coins show that the action ran
    // once.
    Engine::Input::FeedKey(KeyCode::C, true);
    Frames(1);
    Engine::Input::FeedKey(KeyCode::C, false);
    Frames(1);
    EXPECT_EQ(Game::Coins, 500);

    panel->StartBinding(10);
    EXPECT_TRUE(panel->BindOverlay->activeSelf());
    EXPECT_EQ(panel->BindOverlayText->text, "Bind a button to action");
    // ListenForKey has two modes. After StartBinding it gives the key to the waiting action and
    // closes the overlay; otherwise it runs whatever the key is bound to. So this C moves from
    // action 7 to 10, and the next one raises LevelDamage from 1 to 2.
    panel->ListenForKey(KeyCode::C);
    EXPECT_FALSE(panel->BindOverlay->activeSelf());
    EXPECT_EQ(Game::Coins, 500); // bound, not run
    EXPECT_EQ(panel->FindKeyString(10), "C");
    EXPECT_EQ(panel->FindKeyString(7), "");
    panel->ListenForKey(KeyCode::C);
    EXPECT_EQ(Game::LevelDamage, 2);
}

TEST_F(IngameDebugTest, WithoutABindingAssetKeysDoNothing) {
    // With no asset there is nowhere to keep a binding, so binding and listening return without
    // effect and the lookup gives an empty string.
    panel->BindableDebugAsset.reset();
    panel->BindActionToKey(7, Engine::KeyCode::C);
    panel->ListenForKey(Engine::KeyCode::C);
    EXPECT_EQ(panel->FindKeyString(7), "");
    EXPECT_EQ(Game::Coins, 0);
}

TEST_F(IngameDebugTest, ToggleEyesFlipsTheSettingAndSetsEveryPairUpAgain) {
    Balance::Config.CharacterEyes = 0;
    Engine::GameObject* eyes = Engine::GameObject::Create("Eyes");
    auto* renderer = eyes->AddComponent<Engine::SpriteRenderer>();
    auto* blinking = eyes->AddComponent<Blinking>();
    blinking->EyeRenderer.Reset(renderer);
    Frames(1);
    ASSERT_FALSE(renderer->enabled());
    panel->UseAction(28);
    EXPECT_EQ(Balance::Config.CharacterEyes, 1);
    EXPECT_EQ(panel->EyeToggleText->text, "Eyes Enabled");
    // No frame is stepped since the toggle, so ToggleEyes itself must have reached the pairs
    // already in the scene.
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(blinking->enabled());
    Balance::Config.CharacterEyes = 2; // anything but 1 turns them on
    panel->ToggleEyes();
    EXPECT_EQ(Balance::Config.CharacterEyes, 1);
    panel->ToggleEyes();
    EXPECT_EQ(Balance::Config.CharacterEyes, 0);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(IngameDebugTest, WinAndLoseRunTheirSequencesAndHideThePanel) {
    SmallScene s = BuildSmallScene();
    panel->SetShown(true);
    panel->Win();
    EXPECT_FALSE(panel->Shown());
    panel->SetShown(true);
    panel->Lose();
    EXPECT_FALSE(panel->Shown());
    // The whole list is compared, so each button must start one sequence, in the order pressed.
    EXPECT_EQ(s.manager->Names(), (std::vector<std::string>{"LevelWonSequence", "FightLostSequence"}));
}

TEST_F(IngameDebugTest, UnlockingAFighterUnlocksAllItsOutfits) {
    App::RestoreSavedState();
    ASSERT_GE(Game::Fighters.size(), 3u);
    panel->UseAction(25); // the third fighter
    const FighterInfo& f = Game::Fighters[2];
    EXPECT_TRUE(f.Unlocked);
    for (const FighterInfo::Skin& skin : f.Skins)
        EXPECT_TRUE(skin.Unlocked);
}

TEST_F(IngameDebugTest, AFullResetLeavesTheGameAsOnAFirstLaunch) {
    App::RestoreSavedState();
    Game::SetCoins(1234);
    Game::CurrentLevel = 7;
    Game::SetLevelDamage(5);
    Game::AdaptiveFailureCount = 3;
    Game::SaveDataImmediate(true);
    std::filesystem::path tmp = Game::GetSaveFilePath();
    tmp += ".tmp";
    { std::ofstream(tmp) << "half a save"; }
    Game::SaveData(true, true);         // a save pending from before
    panel->MainSceneName = "DebugTest"; // the reload lands on a scene of the test
    panel->FullReset();
    EXPECT_FALSE(std::filesystem::exists(tmp));
    EXPECT_EQ(Game::Coins, 0);
    EXPECT_EQ(Game::CurrentLevel, 0);
    EXPECT_EQ(Game::LevelDamage, 1);
    EXPECT_EQ(Game::AdaptiveFailureCount, 0);
    EXPECT_FALSE(Game::DataSaveRequested);
    // Written afresh with the defaults, as the first launch writes it.
    const GameSaveData saved = Game::LoadData();
    EXPECT_EQ(saved.Coins, 0);
    EXPECT_EQ(saved.CurrentLevel, 0);
}

TEST_F(IngameDebugTest, AFullResetLeavesSomethingThatIsNotASaveFileAlone) {
    const std::filesystem::path save = Game::GetSaveFilePath();
    // A named pipe exists at the save path but is not a regular file, which the reset has to tell
    // apart. mkfifo fails if the path is taken, so no save may be there yet.
    ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    EXPECT_FALSE(SaveReset::DeleteSavesAndRestoreDefaults());
    EXPECT_TRUE(capture->Contains("not a regular file"));
    // Not removed: the save layer keeps it aside, as it does with anything it cannot read.
    EXPECT_EQ(Engine::AtomicFile::KeptAside(save).size(), 1u);
    EXPECT_EQ(Game::Coins, 0);
}

// ---- Debug objects, ads, platforms ----

TEST_F(IngameDebugTest, DebugObjectsGoOneSecondAfterConstructionUnlessDebuggingIsOn) {
    struct Case {
        int enableDebug;
        bool development;
        bool survives;
    };
    // Either switch is enough to keep the object: the configuration value or a development build.
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE("EnableDebug " + std::to_string(c.enableDebug) + (c.development ? " dev" : ""));
        Balance::Config.EnableDebug = c.enableDebug;
        Engine::Application::SetDevelopmentBuild(c.development);
        // The Ref turns false once its object is destroyed, which is how the test sees the
        // removal. Steps of 0.9 s and then 0.2 s put one check on each side of the one-second
        // mark.
        Engine::Ref<Engine::GameObject> go(Engine::GameObject::Create("Debug only"));
        go->AddComponent<DebugObject>();
        GameSeconds(0.9f);
        EXPECT_TRUE(go);
        GameSeconds(0.2f);
        EXPECT_EQ(static_cast<bool>(go), c.survives);
        if (go) Engine::Object::DestroyImmediate(go.get());
    }
    Engine::Application::SetDevelopmentBuild(false);
}

TEST_F(IngameDebugTest, ForcedUnavailableAdsMakeEveryRewardedOfferUnavailable) {
    StartAds();
    auto* dev = Engine::GameObject::Create("SystemDev")->AddComponent<SystemDev>();
    const char* placements[] = {OrvexApp::AD_REWARD_LEVEL_COMPLETE, OrvexApp::AD_REWARD_COIN_GENERATOR,
                                OrvexApp::AD_REWARD_REVIVE,         OrvexApp::AD_REWARD_FREE_UPGRADE,
                                OrvexApp::AD_REWARD_MORE_CHESTS,    OrvexApp::AD_REWARD_CLAIM_OUTFIT,
                                OrvexApp::AD_REWARD_MORE_CHESTS2};
    for (const char* id : placements)
        EXPECT_TRUE(App::IsRewardAdAvailable(id)) << id;
    dev->ForceRewardAdsUnavalaible = true;
    for (const char* id : placements)
        EXPECT_FALSE(App::IsRewardAdAvailable(id)) << id;
    int results = 0;
    // Starts as true so that the false expected at the end has to come from the callback, which
    // must run once even though no ad can be shown.
    bool rewarded = true;
    App::ShowRewardedAd(OrvexApp::AD_REWARD_REVIVE, [&](bool r) {
        ++results;
        rewarded = r;
    });
    Frames(2);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(rewarded);
}

TEST_F(IngameDebugTest, AWatchedAdPaysNothingWhenRewardsAreSwitchedOff) {
    StartAds();
    auto* dev = Engine::GameObject::Create("SystemDev")->AddComponent<SystemDev>();
    std::vector<bool> results;
    // The first ad is the control: same placement, rewards still on, result true. It has to finish
    // before the switch changes, as the second then differs in that switch alone.
    App::ShowRewardedAd(OrvexApp::AD_REWARD_REVIVE, [&](bool r) { results.push_back(r); });
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 600));
    dev->ReceiveAdRewards = false;
    App::ShowRewardedAd(OrvexApp::AD_REWARD_REVIVE, [&](bool r) { results.push_back(r); });
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }, 600));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(IngameDebugTest, APlatformObjectFollowsItsChoiceOnlyOnItsPlatform) {
    using Choice = PlatformOption::PlatformChoice;
    using Type = PlatformOption::ChoiceType;
    using P = Engine::RuntimePlatform;
    struct Case {
        P platform;
        Choice choice;
        Type type;
        bool active;
    };
    // The choice counts when both platforms agree: Disable on a match ends inactive, Enable on a
    // match active. On a mismatch the object keeps the active state it was given, so Android's
    // Disable does nothing on an iPhone.
    for (const Case& c : {Case{P::Android, Choice::Android, Type::Disable, false},
                          Case{P::IPhonePlayer, Choice::IOS, Type::Disable, false},
                          Case{P::IPhonePlayer, Choice::IOS, Type::Enable, true},
                          Case{P::IPhonePlayer, Choice::Android, Type::Disable, true},
                          Case{P::LinuxPlayer, Choice::IOS, Type::Disable, true}}) {
        Engine::Application::SetPlatform(c.platform);
        Engine::GameObject* go = Engine::GameObject::Create("Store button");
        // Held inactive until both fields are set, because the option is applied on activation;
        // added to an active object it would act on its defaults.
        go->SetActive(false);
        auto* option = go->AddComponent<PlatformOption>();
        option->ChosenPlatform = c.choice;
        option->ChosenType = c.type;
        go->SetActive(true);
        EXPECT_EQ(go->activeSelf(), c.active);
    }
    Engine::Application::SetPlatform(std::nullopt);
}

} // namespace

} // namespace FlowTesting
