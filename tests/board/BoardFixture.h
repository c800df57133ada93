#pragma once
// A headless board for scene tests: the real board and card templates, a small game database,
// a framed board camera, a fixed seed, and helpers that lay out boards from text.
//
// Layouts are given top visible row first, one character per cell:
//   P C D H E  a card of that kind (pizza, chips, donut, hot dog, energy)
//   F          a finisher power-up (strength 2)
//   .          an empty ordinary cell        #  a blocking tile
//   B          a breakable tile (health 2)   O  a hole
#include "board/BoardSounds.h"
#include "board/BoardTemplates.h"
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "board/ItemTemplate.h"
#include "board/WidgetCombo.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "fight/Character.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/EnvironmentItems.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BoardTesting {

using namespace Belmaro;

inline GameDatabase TestDatabase() {
    GameDatabase db;
    for (const char* name : BoardContent::CardTemplateNames)
        db.CellItems.push_back(name);
    db.CellPowerupFinisher = BoardContent::FinisherTemplateName;
    for (const char* kind : {"pizza", "chips", "donut", "hotdog", "energy"}) {
        ObjectInformation o;
        o.ObjectName = std::string("cards/") + kind + "_name";
        o.ObjectIcon = std::string("cards/") + kind;
        o.ObjectGlow = std::string("cards/") + kind + "_glow";
        o.ObjectShadow = std::string("cards/") + kind + "_shadow";
        db.Objects.push_back(o);
    }
    EnvironmentData env;
    env.Name = "Desert Street";
    env.FieldBackgroundSprite = "env/desert/board_background";
    env.FieldBlockSprite = "env/desert/board_block";
    env.FieldBreakableSprites = {"env/desert/board_breakable_1", "env/desert/board_breakable_2",
                                 "env/desert/board_breakable_3"};
    db.Environments.push_back(env);
    db.SoftHapticsChainLength = 5;
    return db;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame(1234);
        GameDatabase::SetGlobal(TestDatabase());
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Character::FinisherStrength = 0;
        WidgetCombo::SetIsFinisher(false);
        capture = std::make_unique<Engine::LogCapture>();
        Engine::Scenes::CreateScene("BoardTest");

        field = BoardContent::BuildBoard();
        field->gameObject()->SetActive(true);
        camera = BoardContent::BuildFieldCamera();
        camera->gameObject()->SetActive(true);
    }
    void TearDown() override {
        BoardSounds::Clear();
        Tweening::Tweens::Clear();
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Engine::Input::Reset();
        Engine::World::Reset();
        Engine::Time::Reset();
        capture.reset();
    }

    static int KindOf(char c) {
        switch (c) {
        case 'P':
            return 0;
        case 'C':
            return 1;
        case 'D':
            return 2;
        case 'H':
            return 3;
        case 'E':
            return 4;
        default:
            return -2;
        }
    }

    // Tiles for `rows` (top visible row first), as the game database would hold them.
    static ScriptableTiles Tiles(const std::vector<std::string>& rows) {
        ScriptableTiles t;
        t.rows = static_cast<int>(rows.size());
        t.cols = static_cast<int>(rows.front().size());
        int index = 0;
        for (const std::string& row : rows) {
            for (char c : row) {
                ECell e(index++, 0, TileVariationPlain, 1);
                if (KindOf(c) >= 0) {
                    e.type = 1;
                    e.variation = KindOf(c);
                } else if (c == '#') {
                    e.variation = TileVariationBlocking;
                } else if (c == 'B') {
                    e.variation = TileVariationBreakable;
                    e.Health = 2;
                } else if (c == 'O') {
                    e.variation = TileVariationHole;
                }
                t.variables.push_back(e);
            }
        }
        return t;
    }

    // A board laid out exactly as `rows`; the spawn row stays empty unless `fill`.
    void Layout(const std::vector<std::string>& rows, bool fill = false, bool environment = true) {
        field->GenerateFromData(Tiles(rows), ItemTemplate::DatabaseCards(), fill,
                                environment ? &Looks() : nullptr);
        // Built while not interactive, the cards came greyed; the board takes input now.
        field->Interactive = true;
        for (auto& c : field->Cells)
            if (c->Item()) c->Item()->SetGrayedOut(true, 0);
        // Finisher power-ups are not tiles of the layout: they are added where the F stands.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t x = 0; x < rows[r].size(); ++x)
                if (rows[r][x] == 'F')
                    AddFinisher(static_cast<int>(x), static_cast<int>(rows.size() - 1 - r), 2);
        camera->Frame(static_cast<float>(field->Width));
    }

    // The looks of the database's first environment, as the arena dresses it.
    const EnvironmentItems& Looks() {
        if (!looks_.FieldBackgroundSprite) looks_.SetBoardLooks(GameDatabase::Global().Environments[0]);
        return looks_;
    }
    EnvironmentItems looks_;

    CellPowerupFinisher* AddFinisher(int x, int y, int strength) {
        auto* f = dynamic_cast<CellPowerupFinisher*>(
            field->CreateItem(ItemTemplate::DatabaseFinisher(), Cell(x, y)));
        if (f) f->Setup(strength);
        return f;
    }
    CellItem* AddCard(int x, int y, int kind) {
        return field->CreateItem(ItemTemplate::DatabaseCards()[static_cast<size_t>(kind)], Cell(x, y));
    }

    Belmaro::Cell* Cell(int x, int y) const { return field->GetCell(x, y); }
    // The board as text, top row first (spawn row included): kinds, F, '.', '#', 'O'.
    std::vector<std::string> Picture(bool withSpawnRow = false) const {
        std::vector<std::string> out;
        const int top = withSpawnRow ? field->Height - 1 : field->Height - 2;
        for (int y = top; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < field->Width; ++x)
                row += Char(Cell(x, y));
            out.push_back(row);
        }
        return out;
    }
    static char Char(const Belmaro::Cell* c) {
        if (!c) return '?';
        if (const CellItem* item = c->Item()) return item->Id < 0 ? 'F' : "PCDHE"[item->Id];
        if (c->Empty) return 'O';
        if (c->Blocking) return c->Breakable ? 'B' : '#';
        return '.';
    }
    // Cards of each kind on the board, counted from the cells (spawn row included).
    std::map<int, int> Recount() const {
        std::map<int, int> counts;
        for (auto& c : field->Cells)
            if (c && c->Item() && c->Item()->Id >= 0) ++counts[c->Item()->Id];
        return counts;
    }

    void Frames(int n) { Engine::Loop::StepFrames(n); }
    void Seconds(float s) { Engine::Loop::StepSeconds(s); }
    // Scaled seconds of game time, whatever the time scale.
    void GameSeconds(float s) {
        const float end = Engine::Time::time + s;
        while (Engine::Time::time < end - 1e-5f)
            Engine::Loop::Step(1.0f / 60.0f);
    }
    // Runs frames until the board rests (no refill, no shuffle) or the limit.
    void Settle(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && (field->Stacking || field->Shuffling); ++i)
            Frames(1);
    }

    // The pointer over a world point for one frame, with the primary button held or not.
    void Pointer(Engine::Vector3 world, bool held) {
        Engine::Camera* cam = camera->Camera.get();
        const Engine::Vector3 s = cam->WorldToScreenPoint(world);
        Engine::Input::FeedPointer(s.x, s.y);
        Engine::Input::FeedButton(0, held);
        Frames(1);
    }
    void Drag(const std::vector<Belmaro::Cell*>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            Pointer(cells[i]->GetItemPosition(), true);
        Pointer(cells.back()->GetItemPosition(), false);
    }
    // Scripted touches through the board, as the tutorial and the autoplay draw.
    void Draw(const std::vector<Belmaro::Cell*>& cells, bool release = true) {
        field->NotifyCellMouseDown(cells.front());
        for (size_t i = 1; i < cells.size(); ++i)
            field->NotifyMouseEnter(cells[i]);
        if (release) field->NotifyCellMouseUp();
    }

    // A fighter, a main scene manager and an arena camera, so collected cards fly.
    Character* AddFighter() {
        auto* mainCam = Engine::GameObject::Create("MainCamera");
        mainCam->SetTag("MainCamera");
        mainCam->transform()->SetPosition({0, 2, -10});
        mainCam->AddComponent<Engine::Camera>()->depth = -1;
        auto* fighter = Engine::GameObject::Create("CharacterHuman");
        fighter->transform()->SetPosition({0, 0, 0});
        auto* character = fighter->AddComponent<Character>();
        Character::PlayerCharacter.Reset(character);
        auto* mm = Engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
        mm->Field.Reset(field);
        mm->FieldCamera.Reset(camera);
        MainManager::Inst.Reset(mm);
        return character;
    }

    std::vector<std::string> FieldLines() const {
        std::vector<std::string> out;
        for (const std::string& m : capture->Infos())
            if (m.rfind("[game] [field] ", 0) == 0) out.push_back(m.substr(15));
        return out;
    }

    CellField* field = nullptr;
    FieldCamera* camera = nullptr;
    std::unique_ptr<Engine::LogCapture> capture;
};

} // namespace BoardTesting
