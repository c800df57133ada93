// The board on its own ("--scene board"): a level's board from the game database, played with
// the mouse (or by the autoplay bot). Drag across three or more matching snacks; L shuffles,
// N and B step through the levels. No fighter stands here, so collected cards vanish at once
// and the board refills from its spawn row.
#include "board/BoardAutoplay.h"
#include "board/BoardTemplates.h"
#include "board/CellField.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "framework/Ignition.h"
#include "framework/Log.h"
#include "framework/SceneManager.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenes/ContentScenes.h"

#include <cstdlib>
#include <string>

namespace {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

class BoardSceneManager : public Keel::SceneManager {
public:
    Engine::Ref<CellField> Field;
    Engine::Ref<FieldCamera> Camera;
    Engine::Ref<Engine::SpriteRenderer> Backdrop;
    Engine::Ref<Engine::Text> LevelText;
    Engine::Ref<Engine::Text> StatsText;
    Engine::Ref<BoardAutoplay> Bot;
    int LevelIndex = 6;

    void FirstAwake() override {
        CellField* field = Field.get();
        if (!field) return;
        // What the main scene's manager does for the board: refill the spawn row after each
        // step, and at rest shuffle a board that has no chain left.
        field->OnItemsStepped.Subscribe(this, [this] {
            if (Field) Field->FillTopRow();
        });
        // Between a collected chain and the board's rest no new chain starts, as in a fight.
        field->OnItemsStacked.Subscribe(this, [this] {
            if (!Field) return;
            // Cards that arrived while the board took no input came greyed: light them all, as
            // the fight does when the board is the player's again.
            Field->Interactive = true;
            Field->SetGrayedOut(true);
            if (!Field->ChainsPresent()) Field->ShuffleItems(nullptr);
        });
        field->OnCollectionCollapse.Subscribe(this, [this](CollectionChain* chain) {
            if (Field) Field->Interactive = false;
            ++chains_;
            if (chain) best_ = std::max(best_, chain->CurrentChainLength());
        });
        field->OnCollectionEnd.Subscribe(this, [this](CollectionChain* chain) {
            if (chain && chain->CurrentChainLength() >= Balance::Config.LowFinisherChainCount &&
                !chain->ContainsFinisherPowerup())
                ++powerups_;
        });
        if (const char* level = std::getenv("SB_BOARD_LEVEL")) LevelIndex = std::atoi(level);
    }

    void FirstStart() override { LoadLevel(LevelIndex); }

    void FirstUpdate() override {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::N)) LoadLevel(LevelIndex + 1);
        if (Engine::Input::GetKeyDown(Engine::KeyCode::B)) LoadLevel(LevelIndex - 1);
        if (StatsText) {
            std::string s = "Chains " + std::to_string(chains_) + "   Longest " + std::to_string(best_) +
                            "   Power-ups " + std::to_string(powerups_);
            if (Bot) s += "   <color=#7CF29A>autoplay</color>";
            StatsText->text = s;
        }
    }

private:
    void LoadLevel(int index) {
        const LevelsSet& set = GameDatabase::Global().ActiveLevelsSet;
        if (set.Levels.empty() || !Field) return;
        const int count = static_cast<int>(set.Levels.size());
        LevelIndex = ((index % count) + count) % count;
        Game::CurrentLevel = LevelIndex;
        const Level* level = set.GetSequentialAccessLevelData(LevelIndex);
        if (!level) return;
        Field->DebugLoadLevel(*level);
        if (!Field->ChainsPresent()) Field->ShuffleItems(nullptr);
        static const Color tints[] = {Color::Hex("#F6B26B"), Color::Hex("#8FB8DE"), Color::Hex("#7FC8B8")};
        if (Backdrop) Backdrop->color = tints[std::clamp(level->EnvironmentId, 0, 2)];
        if (LevelText) {
            const auto& envs = GameDatabase::Global().Environments;
            const std::string env =
                level->EnvironmentId >= 0 && level->EnvironmentId < static_cast<int>(envs.size())
                    ? envs[static_cast<size_t>(level->EnvironmentId)].Name
                    : std::string("Street");
            LevelText->text = "<b>" + level->Name + "</b>\n<size=34>" + env + "  ·  level " +
                              std::to_string(LevelIndex + 1) + " of " + std::to_string(count) + "</size>";
        }
        SystemLog::Log::Field("Board scene: level " + std::to_string(LevelIndex) + " (" + level->Name + ")");
    }

    int chains_ = 0;
    int best_ = 0;
    int powerups_ = 0;
};

Engine::RectTransform* UiChild(Engine::Transform* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name, parent);
    auto* r = static_cast<Engine::RectTransform*>(go->transform());
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot({0.5f, 1.0f});
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

Engine::Text* Label(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    int fontSize, Color color) {
    Engine::RectTransform* r = UiChild(parent, name, {0.5f, 1.0f}, {0.5f, 1.0f}, position, size);
    auto* text = r->gameObject()->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = Engine::TextAnchor::UpperCenter;
    auto* shadow = r->gameObject()->AddComponent<Engine::Shadow>();
    shadow->effectColor = Color(0.05f, 0.03f, 0.1f, 0.55f);
    shadow->effectDistance = {0, -4};
    return text;
}

void BuildBoardScene(Engine::Scene&) {
    GameObject* root = GameObject::Create("BoardScene");
    auto* manager = root->AddComponent<BoardSceneManager>();

    Belmaro::CellField* field = BoardContent::BuildBoard();
    field->gameObject()->SetActive(true);
    manager->Field.Reset(field);

    Belmaro::FieldCamera* camera = BoardContent::BuildFieldCamera();
    Engine::Camera* cam = camera->GetComponent<Engine::Camera>();
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Hex("#2B1B3D");
    camera->gameObject()->SetActive(true);
    manager->Camera.Reset(camera);

    // A warm street glow behind the board, far behind everything the camera draws.
    GameObject* backdrop = GameObject::Create("Backdrop", camera->transform());
    backdrop->transform()->SetLocalPosition({0, 0, 60});
    auto* sky = backdrop->AddComponent<Engine::SpriteRenderer>();
    sky->sprite = Engine::Sprite::Load("board/scene_backdrop.svg");
    sky->drawMode = Engine::SpriteDrawMode::Sliced;
    sky->size = {40, 40};
    sky->sortingOrder = -100;
    manager->Backdrop.Reset(sky);

    GameObject* canvasObject = GameObject::CreateWith<Engine::RectTransform>("HUD");
    canvasObject->AddComponent<Engine::Canvas>();
    Engine::Transform* hud = canvasObject->transform();
    Engine::RectTransform* banner = UiChild(hud, "Banner", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {940, 300});
    auto* panel = banner->gameObject()->AddComponent<Engine::Image>();
    panel->sprite = Engine::Sprite::Create("board/hud_panel.svg", {0.5f, 0.5f}, 100.0f, {60, 60, 60, 60});
    panel->type = Engine::Image::Type::Sliced;
    manager->LevelText.Reset(Label(hud, "Level", {0, -100}, {900, 160}, 64, Color::Hex("#FFF4DC")));
    manager->StatsText.Reset(Label(hud, "Stats", {0, -270}, {900, 60}, 34, Color::Hex("#FFD98A")));
    Engine::Text* hint = Label(hud, "Hint", {0, -420}, {960, 200}, 38, Color::Hex("#F3E6FF"));
    hint->text = "Drag across <b>3 or more</b> matching snacks.\nChains of 4+ leave a "
                 "<color=#FFD54A><b>finisher</b></color> "
                 "power-up.\n<size=30>L shuffle  ·  N / B next and previous level</size>";

    if (Belmaro::BoardAutoplay::Requested()) {
        auto* bot = root->AddComponent<Belmaro::BoardAutoplay>();
        bot->Field.Reset(field);
        manager->Bot.Reset(bot);
    }
    // The board sits above the bottom edge, under the banner, where the arena would be.
    camera->OffsetBottom = 3.4f;
    GameObject::Create("Ignition")->AddComponent<Keel::Ignition>();
}

} // namespace

namespace ContentScenes {

void RegisterBoard() {
    Engine::Scenes::Register("board", BuildBoardScene);
}

} // namespace ContentScenes
