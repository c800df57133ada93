// Content::RegisterAll is the one place content/ offers the game its scenes and templates by name:
// every scene the game and `--scene` load, every template the shipped database names, and the
// database's art check; a second call (fixtures make one per test) leaves the same registries.
#include "Content.h"
#include "board/ItemTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "fight/FloatingText.h"
#include "game/DatabaseAssets.h"
#include "game/GameDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Belmaro;

// Every scene content/ builds; "Intro" is the game's first, "Main" the one it loads behind it.
const std::vector<std::string> ContentSceneNames = {
    "Intro", "Main",     "arena", "board",    "cellfield", "development", "dialogs",
    "fight", "fighters", "hud",   "showcase", "start",     "vault"};

class ContentRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
        database = GameDatabase::Load();
    }
    void TearDown() override {
        GameDatabase::Release();
        Engine::Resources::SetDataRoot({});
    }

    // The registries as the game reads them: scene names, the database's card and finisher
    // templates with their kinds, and whether each floating template is there.
    struct Seen {
        std::vector<std::string> scenes;
        std::vector<std::pair<std::string, int>> templates;
        std::vector<bool> floating;
        bool operator==(const Seen&) const = default;
    };
    Seen Look() const {
        Seen seen;
        seen.scenes = Engine::Scenes::Names();
        for (const std::string& name : database.CellItems) {
            const ItemTemplate* t = ItemTemplate::Find(name);
            seen.templates.emplace_back(name, t && t->Build ? t->Id : -2);
        }
        const ItemTemplate* finisher = ItemTemplate::Find(database.CellPowerupFinisher);
        seen.templates.emplace_back(database.CellPowerupFinisher,
                                    finisher && finisher->Build ? finisher->Id : -2);
        for (const std::string& name : {database.ScrollingDamageTemplate, database.ScrollingFailTemplate,
                                        database.ScrollingCoinTemplate})
            seen.floating.push_back(FloatingText::HasTemplate(name));
        return seen;
    }

    GameDatabase database;
};

TEST_F(ContentRegistryTest, RegistersEverySceneAndEveryTemplateTheDatabaseNames) {
    Content::RegisterAll();
    const Seen seen = Look();
    EXPECT_EQ(seen.scenes, ContentSceneNames);
    ASSERT_EQ(database.CellItems.size(), 5u);
    // Card kind = index in the database; the finisher is a power-up (-1).
    const std::vector<std::pair<std::string, int>> templates = {
        {"CardPizza", 0},  {"CardChips", 1},  {"CardDonut", 2},
        {"CardHotDog", 3}, {"CardEnergy", 4}, {"CardPowerupFinisher", -1}};
    EXPECT_EQ(seen.templates, templates);
    EXPECT_EQ(seen.floating, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(DatabaseAssets::InstalledResolver());
    EXPECT_EQ(ItemTemplate::DatabaseCards().size(), 5u);
}

TEST_F(ContentRegistryTest, RegisteringAgainChangesNothing) {
    Content::RegisterAll();
    const Seen once = Look();
    Content::RegisterAll();
    Content::RegisterAll();
    EXPECT_EQ(Look(), once);
    EXPECT_EQ(ItemTemplate::DatabaseCards().size(), 5u);
}

} // namespace
