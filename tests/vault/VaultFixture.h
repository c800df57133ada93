#pragma once
// The vault room as the game builds it, in a headless scene: the real room of content/vault
// with its nine chestboxes (or the first few of them), its overlay dialog and the
// fighter-unlocked dialog, the game's three fighters, the coin counter the rising coins fly to,
// and simulated ads that answer after a tenth of a second.
#include "fight/HudFixture.h"

#include "game/App.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"
#include "vault/ChestboxKey.h"
#include "vault/VaultChestbox.h"
#include "vault/VaultFighterProgressWidget.h"
#include "vault/VaultRoom.h"

#include <fstream>
#include <sstream>

namespace VaultTesting {

using namespace Belmaro;
using namespace HudTesting;

inline std::vector<Fighter> GameFighters() {
    std::ifstream in(std::string(SB_SOURCE_DIR) + "/data/GameDatabase.json");
    std::stringstream text;
    text << in.rdbuf();
    return GameDatabase::LoadFromJson(text.str()).Fighters;
}

class VaultTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        GameDatabase db = TestDatabase();
        db.Fighters = GameFighters();
        GameDatabase::SetGlobal(db);
        Game::Fighters = App::LoadFighterInfo();
        OrvexSdk::Ads::ResetForTests();
        if (!OrvexSdk::Sdk::IsInitialized()) {
            ASSERT_TRUE(OrvexSdk::Sdk::Initialize({"test-app-key"}));
        }
        OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Reward);
        OrvexSdk::Ads::SetDelay(0.1f);
    }
    void TearDown() override {
        OrvexSdk::Ads::ResetForTests();
        HudTest::TearDown();
    }

    // The room with its first `boxes` chestboxes (the others taken out of the scene), its
    // dialogs and a main manager that only holds references.
    void BuildRoom(int boxes = VaultContent::ChestboxCount) {
        main = UseMainManager(0);
        vault = VaultContent::BuildVaultRoom();
        for (size_t i = static_cast<size_t>(boxes); i < vault->Chestboxes.size(); ++i)
            vault->Chestboxes[i]->gameObject()->SetActive(false);
        vault->Chestboxes.resize(static_cast<size_t>(boxes));
        dialog = VaultContent::BuildDialogVault(ui);
        unlocked = VaultContent::BuildDialogFighterUnlocked(ui);
        main->Vault.Reset(vault);
        main->DialogVault.Reset(dialog);
        main->DialogFighterUnlocked.Reset(unlocked);
        vault->gameObject()->SetActive(true);
        Frames(1);
    }

    // A visit as the level flow starts it, up to the moment the room takes taps.
    void Enter() {
        vault->Reset();
        vault->FlyIn();
        dialog->Open("Show", nullptr, nullptr);
        Seconds(1.5f);
        ASSERT_TRUE(vault->Interactive());
    }

    VaultChestbox* Box(int i) const { return vault->Chestboxes[static_cast<size_t>(i)].get(); }
    // Taps chestbox `i` and waits for it to open.
    void OpenBox(int i) {
        Box(i)->Click();
        Seconds(0.2f);
    }
    bool IsOpen(Keel::UI::Dialog* d) const {
        for (Keel::UI::Dialog* x : Keel::UI::Dialog::OpenDialogs())
            if (x == d) return true;
        return false;
    }
    void AllFightersUnlocked() {
        for (FighterInfo& f : Game::Fighters)
            f.Unlocked = true;
    }

    MainManager* main = nullptr;
    Vault* vault = nullptr;
    DialogVault* dialog = nullptr;
    DialogFighterUnlocked* unlocked = nullptr;
};

} // namespace VaultTesting
