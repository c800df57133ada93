// Skins: the player's chosen outfit (with the locked-fighter fallback), enemy skins from the
// arena's theme, materials of previews and of the sparkling skin, and the face.
#include "fight/FightFixture.h"
#include "fight/PuppetMesh.h"
#include "fighters/FighterTemplate.h"
#include "scenery/Environment.h"

#include <set>

namespace FightTesting {
namespace {

// Fighters built from the template are dressed in two ways here. With the skin choice open, a test
// sets up the scene, the arena and the Game state first, then steps frames so that the fighter
// picks its own skin, which SkinOf reads back by name. With the choice blocked, the test calls
// RefreshPlayerLooks, SetSkin or SetFace itself and looks at meshes, materials and face objects.
// The Game state is static and read while frames run, so it has to be filled in before the
// stepping.
class CustomisationTest : public FightTest {
protected:
    // The arena holds a single environment, so `active` 0 selects the street and -1 stands for an
    // arena that has not picked one yet.
    Environment* Arena(int active = 0) {
        auto* arena = Engine::GameObject::Create("Arena")->AddComponent<Environment>();
        EnvironmentItems env;
        env.EnvironmentName = "Street";
        env.themeSkin = {Skin("Punk"), Skin("Biker"), Skin("Drifter")};
        env.bossThemeSkin = Skin("Sheriff");
        arena->environments.push_back(env);
        arena->activeEnvironment = active;
        return arena;
    }
    // A fighter from the template, with the side and customisation of `player`.
    Character* Fighter(bool player, bool blockSkinChoice) {
        // The side and the block flag are written before SetActive(true), so whatever the
        // activation runs already sees them.
        Engine::GameObject* go =
            FighterContent::BuildFighter(nullptr, player ? "CharacterHuman" : "CharacterAI");
        auto* c = go->GetComponent<Character>();
        c->IsPlayerCharacter = player;
        c->CharacterCustomisation->BlockSkinChoice = blockSkinChoice;
        go->SetActive(true);
        return c;
    }
    static std::string SkinOf(const Character* c) {
        // The skin pointer is null until the fighter has been dressed. The placeholder matches no
        // skin name used here, so an undressed fighter shows up as a failed comparison instead of
        // a crash.
        const SkinThemes* s = c->CharacterCustomisation->SkinThemes();
        return s ? s->skinName : "(none)";
    }
};

TEST_F(CustomisationTest, InTheMainSceneThePlayersFighterFallsBackToTheLastUnlockedFighterAndOutfit) {
    Engine::Scenes::SetActiveScene(Engine::Scenes::CreateScene("Main"));
    Arena();
    // The choice below is fighter 3 with outfit 2, but fighters 2 and 3 are locked and fighter 3
    // has just one outfit. Going back from the end, fighter 1 is the first unlocked one. None of
    // its outfits is unlocked, so the search runs down to outfit 0 and opens it, which gives
    // "Skin10": fighter 1, outfit 0.
    Game::Fighters = {{true, 0, {{true, 0}, {true, 1}, {false, 2}}},
                      {true, 1, {{false, 0}, {false, 1}, {false, 2}}},
                      {false, 2, {{true, 0}}},
                      {false, 3, {{true, 0}}}};
    Game::CurrentFighterId = 3;
    Game::CurrentFighterVisual = 2;
    Character* c = Fighter(true, false);
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Game::CurrentFighterVisual, 0);
    EXPECT_TRUE(Game::Fighters[1].Skins[0].Unlocked) << "the search that reaches outfit 0 unlocks it";
    EXPECT_EQ(SkinOf(c), "Skin10");
}

TEST_F(CustomisationTest, OutsideTheMainSceneThePlayersChoiceIsTakenAsItIs) {
    Arena();
    // Fighter 1 and both its outfits are locked, yet without the "Main" scene no fallback runs:
    // the ids stay 1 and 1 and the skin is "Skin11".
    Game::Fighters = {{true, 0, {{true, 0}}}, {false, 1, {{false, 0}, {false, 1}}}};
    Game::CurrentFighterId = 1;
    Game::CurrentFighterVisual = 1;
    Character* c = Fighter(true, false);
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(SkinOf(c), "Skin11");
}

TEST_F(CustomisationTest, TwoNormalEnemiesInARowNeverWearTheSameThemeSkin) {
    Arena();
    std::set<std::string> worn;
    std::string last;
    // Each fighter is destroyed before the next one is built, so the last skin has to be
    // remembered outside the fighter. With three skins and no repeats, 60 rounds are plenty for
    // all of them to turn up. A fighter still undressed after its one frame would put "(none)"
    // into the set and fail the final comparison.
    for (int i = 0; i < 60; ++i) {
        Character* c = Fighter(false, false);
        Engine::Loop::StepFrames(1);
        const std::string skin = SkinOf(c);
        EXPECT_NE(skin, last);
        worn.insert(skin);
        last = skin;
        Engine::Object::DestroyImmediate(c->gameObject());
    }
    EXPECT_EQ(worn, (std::set<std::string>{"Punk", "Biker", "Drifter"}));
}

TEST_F(CustomisationTest, ABossWearsTheBossSkinAndAWorldBossDrawsLikeANormalEnemy) {
    Arena();
    UseMainManager(1);
    // Three bosses in a row wear the same skin, which shows that the rule against repeats does not
    // apply to them.
    for (int i = 0; i < 3; ++i) {
        Character* c = Fighter(false, false);
        Engine::Loop::StepFrames(1);
        EXPECT_EQ(SkinOf(c), "Sheriff");
        Engine::Object::DestroyImmediate(c->gameObject());
    }
    // Only the index changes while the manager stays, so the enemy's kind is looked up anew when
    // the next fighter dresses.
    Game::CurrentEnemy = 2;
    Character* c = Fighter(false, false);
    Engine::Loop::StepFrames(1);
    EXPECT_NE(SkinOf(c), "Sheriff");
    EXPECT_EQ(c->ReturnCharacterSkinName(), SkinOf(c));
}

TEST_F(CustomisationTest, ASkinIsChosenOnlyOnceTheArenaHasAnActiveEnvironment) {
    Environment* arena = Arena(-1);
    Character* c = Fighter(false, false);
    Engine::Loop::StepFrames(5);
    EXPECT_EQ(SkinOf(c), "(none)");
    // Nothing is called on the fighter here. It has to notice the new index by itself, so it must
    // still be looking for an environment frames after it started.
    arena->activeEnvironment = 0;
    Engine::Loop::StepFrames(2);
    EXPECT_NE(SkinOf(c), "(none)");
}

TEST_F(CustomisationTest, APreviewOfALockedNormalOutfitIsLockedInBothSlotsAndASpecialOneIsNot) {
    // Outfit 1 is locked and normal, outfit 2 locked but special. Fighter 1 is the reverse case:
    // the outfits are unlocked, the fighter is not.
    Game::Fighters = {{true, 0, {{true, 0}, {false, 1}, {false, 2, false, false, OutfitType::Special}}},
                      {false, 1, {{true, 0}, {true, 1}}}};
    Character* c = Fighter(true, true);
    PuppetMesh* torso = c->CharacterCustomisation->torsoMesh.get();
    struct Case {
        int fighter, outfit;
        bool locked;
    };
    // Either lock is enough for the locked look: 0/1 has a locked outfit and 1/1 a locked fighter.
    // 0/2 is locked too, but its special type exempts it.
    for (const Case k : {Case{0, 0, false}, Case{0, 1, true}, Case{0, 2, false}, Case{1, 1, true}}) {
        c->RefreshPlayerLooks(true, k.fighter, k.outfit, false);
        const auto& slots = torso->sharedMaterials();
        EXPECT_TRUE(torso->HasOwnMaterials());
        // Names are compared because the mesh holds its own copies, which keep the name of the
        // material they came from but are different objects.
        EXPECT_EQ(slots[0]->name == c->LockedMaterial->name, k.locked) << k.fighter << "/" << k.outfit;
        EXPECT_EQ(slots[1]->name == c->LockedMaterial->name, k.locked) << k.fighter << "/" << k.outfit;
        EXPECT_NE(slots[0], c->LockedMaterial) << "the mesh's own copies, never the shared material";
    }
    // Outfit 0/1 showed as locked in the loop. With the last argument true the lock no longer
    // counts, and the mesh gives up its copies for the shared material.
    c->RefreshPlayerLooks(true, 0, 1, true);
    EXPECT_EQ(torso->sharedMaterials()[0], c->PlayerMaterial) << "the default look uses the shared ones";
    EXPECT_FALSE(torso->HasOwnMaterials());
}

TEST_F(CustomisationTest, OnlyTheGlovesKeepTheirPlainFinishOnTheSparklingSkin) {
    Character* c = Fighter(false, true);
    CharacterCustomisation* looks = c->CharacterCustomisation.get();
    const SkinThemes* tvad = GameDatabase::Global().FindSkin("TVAD");
    looks->SetSkin(tvad, 0, 0, true);
    for (PuppetMesh* m :
         {looks->torsoMesh.get(), looks->headMesh.get(), looks->legsMesh.get(), looks->handsMesh.get()}) {
        // The gloves are recognised by the name of their object, so renaming it would make this
        // loop expect the wrong finish. Slot 1 carries the finish and slot 0 the colour of the
        // side, here the enemy's.
        const bool gloves = m->gameObject()->name() == "gloves_default";
        EXPECT_EQ(m->sharedMaterials()[1], gloves ? c->DefaultMaterialNonSparkle : c->DefaultMaterial)
            << m->gameObject()->name();
        EXPECT_EQ(m->sharedMaterials()[0], c->EnemyMaterial);
    }
    // Dressing again in an ordinary skin must bring the plain finish back to the torso, otherwise
    // the sparkle would stick to the mesh.
    looks->SetSkin(GameDatabase::Global().FindSkin("Skin00"), 0, 0, true);
    EXPECT_EQ(looks->torsoMesh->sharedMaterials()[1], c->DefaultMaterialNonSparkle);
}

TEST_F(CustomisationTest, DressingShowsTheSkinsMeshesAndExactlyItsFaceAndEyes) {
    Character* c = Fighter(true, true);
    CharacterCustomisation* looks = c->CharacterCustomisation.get();
    // Eye object 6 and face object 2. Both live in the one faceHolder list, so after dressing
    // exactly these two indices may be active.
    const SkinThemes skin = Skin("Test", 6, 2);
    looks->SetSkin(&skin, 0, 0, true);
    EXPECT_EQ(looks->torsoMesh->mesh(), skin.torso);
    EXPECT_EQ(looks->handsMesh->mesh(), skin.hands);
    for (size_t i = 0; i < looks->faceHolder.size(); ++i)
        EXPECT_EQ(looks->faceHolder[i]->activeSelf(), i == 6 || i == 2) << "face object " << i;
    EXPECT_EQ(looks->eyeMeshID, 6);
    EXPECT_EQ(looks->faceMeshID, 2);
    // The eyes take the side material; the faces tagged "IgnoreCustomisation" keep theirs.
    c->IsPlayerCharacter = false;
    // The eye index comes first and the face index second: object 5 is recoloured for the new
    // side, while object 1 has the tag and keeps its own material.
    looks->SetFace(looks->faceHolder, 5, 1);
    EXPECT_EQ(looks->faceHolder[5]->GetComponent<PuppetMesh>()->sharedMaterials()[0], c->EnemyMaterial);
    EXPECT_NE(looks->faceHolder[1]->GetComponent<PuppetMesh>()->sharedMaterials()[0], c->EnemyMaterial);
}

TEST_F(CustomisationTest, DressingWithoutASkinReportsItAfterTellingTheListenersAndChangesNothing) {
    Character* c = Fighter(true, true);
    CharacterCustomisation* looks = c->CharacterCustomisation.get();
    // A real skin goes on first, so that the null one has something it could wrongly remove.
    const SkinThemes skin = Skin("Test", 4, 0);
    looks->SetSkin(&skin, 0, 0, true);
    std::vector<const SkinThemes*> told;
    // The error log is checked inside the listener, because after SetSkin has returned the order
    // of the two could no longer be told.
    subscriptions.emplace_back(looks->OnSkinChange.Subscribe([&](const SkinThemes* s) {
        told.push_back(s);
        EXPECT_TRUE(capture->Errors().empty()) << "the listeners hear first";
    }));
    looks->SetSkin(nullptr, 0, 0, true);
    // An assertion and not an expectation, since told[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], nullptr);
    EXPECT_EQ(capture->Count("<color=orange>[CHARACTER CUSTOMISATION]</color> SetSkin(skin) => skin == null"),
              1);
    // The old torso mesh and eye object 4 are still in place: a null skin does not undress the
    // fighter.
    EXPECT_EQ(looks->torsoMesh->mesh(), skin.torso);
    EXPECT_TRUE(looks->faceHolder[4]->activeSelf());
}

} // namespace
} // namespace FightTesting
