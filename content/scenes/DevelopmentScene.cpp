// The makers' fight bench ("--scene development"): the two fighters in the arena with their
// health bars, driven by keys and by the buttons under them.
//   Tab debug cursor   K throw the player   A player combo (kills)   S enemy combo
//   B run to the next enemy   N shake   M back to the first environment
// SB_DEVELOPMENT_KEYS="K" presses those keys (capital letters, or a tab) in turn from the first
// second on, one every half second, for headless screenshots; any other character is a pause.
#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "arena/HudTemplates.h"
#include "board/DebugCursor.h"
#include "devtools/ZelmorConnectObjects.h"
#include "devtools/ZelmorDevelopment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/Player.h"
#include "fighters/FighterTemplate.h"
#include "game/GameDatabase.h"
#include "main/MainScene.h"
#include "scenery/Environment.h"
#include "scenes/ContentScenes.h"
#include "sound/SoundBank.h"
#include "ui/DialogKit.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

RectTransform* Place(Engine::Component* made, Engine::Transform* parent) {
    made->transform()->SetParent(parent, false);
    made->gameObject()->SetActive(true);
    return static_cast<RectTransform*>(made->transform());
}

// Presses the keys of SB_DEVELOPMENT_KEYS, one every half second after a second of settling.
class DevelopmentKeyScript : public Engine::Component {
public:
    std::string Keys;
    void Update() override {
        const float t = Engine::Time::time - 1.0f;
        if (t < 0 || next_ >= Keys.size() || t < 0.5f * static_cast<float>(next_)) return;
        const char c = Keys[next_++];
        if (c != '\t' && (c < 'A' || c > 'Z')) return; // anything else is a pause
        const Engine::KeyCode key =
            c == '\t' ? Engine::KeyCode::Tab
                      : static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::A) + (c - 'A'));
        Engine::Input::FeedKey(key, true);
        Engine::Input::FeedKey(key, false);
    }

private:
    size_t next_ = 0;
};

Character* MakeFighter(Engine::Transform* parent, Vector3 at, float yaw, const char* name) {
    GameObject* go = FighterContent::BuildFighter(parent, name);
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({0, yaw, 0});
    return go->GetComponent<Character>();
}

void WireFighter(Character* c, Character* opponent, Player* side, bool human, ShoutText* shout,
                 CameraStates* rig, Environment* arena) {
    c->EnemyCharacter.Reset(opponent);
    c->CharacterPlayer.Reset(side);
    c->IsPlayerCharacter = human;
    c->ShoutText.Reset(shout);
    c->CameraStates.Reset(rig);
    if (c->CharacterCustomisation) c->CharacterCustomisation->Environment.Reset(arena);
    side->BindCharacter(c);
}

Player* MakeSide(const std::string& name, const std::string& shown, Color log) {
    auto* side = GameObject::Create(name)->AddComponent<Player>();
    side->Name = shown;
    side->LogColor = log;
    // A hundred points of health: the bars fall by a hundredth of each hit's damage.
    side->HealthCapacity = 100;
    side->Health = 100;
    return side;
}

// The prototype cards: a row of one card per kind, held by the camera just above the bench, the
// second and fourth in their flat form. Entering or pressing one selects it; leaving lets go.
void BuildPrototypeCards(Engine::Camera* camera) {
    static constexpr std::array<const char*, 5> kinds{"pizza", "chips", "donut", "hotdog", "energy"};
    const auto art = [](const char* kind, const char* suffix) {
        return Engine::Sprite::Load(std::string("board/cards/") + kind + suffix + ".svg");
    };
    // Laid out at a fixed distance in front of the lens, so the row keeps its place on screen
    // whatever view the rig takes.
    constexpr float distance = 4.0f;
    constexpr float aspect = 1080.0f / 1920.0f;
    const float halfHeight = distance * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * aspect;
    const float spacing = 2.0f * halfWidth * 0.17f;
    const float scale = spacing * 0.8f / 0.9f; // the card pictures are 0.9 units across
    GameObject* row = GameObject::Create("PrototypeCards", camera->transform());
    row->transform()->SetLocalPosition({0, -0.08f * halfHeight, distance});
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        GameObject* go =
            GameObject::CreateInactive("Zelmor_ConnectObjects" + std::to_string(i), row->transform());
        go->transform()->SetLocalPosition({spacing * (static_cast<float>(i) - 2.0f), 0, 0});
        go->transform()->SetLocalScale(Vector3::one() * scale);
        auto* card = go->AddComponent<Zelmor_ConnectObjects>();
        for (const char* kind : kinds) {
            card->Models.push_back(art(kind, ""));
            card->Shadows.push_back(art(kind, "_shadow"));
            card->Glows.push_back(art(kind, "_glow"));
            card->Icons.push_back(Engine::Sprite::Load(std::string("board/icons/") + kind + ".svg"));
        }
        const auto sprite = [](GameObject* parent, const char* name, Vector3 at, int order) {
            GameObject* child = GameObject::Create(name, parent->transform());
            child->transform()->SetLocalPosition(at);
            auto* r = child->AddComponent<Engine::SpriteRenderer>();
            r->sortingOrder = order;
            return r;
        };
        card->Glow.Reset(sprite(go, "Glow", {0, 0, 0.02f}, 40));
        GameObject* model = GameObject::Create("Model3D", go->transform());
        card->Model3D.Reset(model);
        card->Shadow.Reset(sprite(model, "Shadow", {0.03f, -0.05f, 0.01f}, 41));
        card->Model.Reset(sprite(model, "Model", {0, 0, 0}, 42));
        GameObject* flat = GameObject::Create("Flat2D", go->transform());
        card->Flat2D.Reset(flat);
        card->Icon.Reset(sprite(flat, "Icon", {0, 0, 0}, 42));
        card->Icon->transform()->SetLocalScale(Vector3::one() * 1.3f); // the icons are drawn smaller
        auto* collider = go->AddComponent<Engine::SphereCollider>();
        collider->radius = 0.45f;
        card->Collider.Reset(collider);
        card->Is2D = i == 1 || i == 3;
        card->SetNumber(i);
        card->Selected.Subscribe(card, [](Zelmor_ConnectObjects* c, bool) { c->Select(); });
        card->Deselected.Subscribe(card, [](Zelmor_ConnectObjects* c) { c->Deselect(); });
        go->SetActive(true);
    }
}

void Build(Engine::Scene&) {
    SoundContent::BuildAudioManager();
    GameObject* root = GameObject::Create("ZelmorDevelopment");
    root->SetActive(false);
    auto* dev = root->AddComponent<ZelmorDevelopment>();

    // The arena and the game's camera rig.
    CameraStates* rig = ArenaContent::BuildCameraRig();
    Engine::Camera* camera = rig->CameraStateCamera.get();
    rig->gameObject()->SetActive(true);
    Environment* arena = ArenaContent::BuildArena(camera->transform());
    arena->gameObject()->SetActive(true);
    dev->Environment.Reset(arena);
    dev->CameraStates.Reset(rig);
    dev->DamageCamera.Reset(camera);

    // The fighters, wired as the main scene wires its own.
    Engine::Transform* fighters = GameObject::Create("Fighters")->transform();
    Player* playerSide = MakeSide("PlayerSide", "Player", Color::Hex("#8FD3FF"));
    Player* enemySide = MakeSide("EnemySide", "Scubadiver", Color::Hex("#FF9A8F"));
    Character* player = MakeFighter(fighters, MainContent::PlayerSpot, 90, "CharacterHuman");
    Character* enemy = MakeFighter(fighters, MainContent::EnemySpot, -90, "CharacterAI");

    // The HUD: the bars on their plate, the shout, the damage numbers and the drawn cursor.
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("HUD", 10);
    Engine::Transform* ui = canvas->transform();
    Place(ArenaContent::BuildHudPlate(), ui);
    HealthBarController* bars = ArenaContent::BuildHealthBars();
    Place(bars, ui);
    dev->HealthBarController.Reset(bars);
    dev->PlayerHealthBar.Reset(bars->PlayerHealthBarRect->GetComponent<HealthBar>());
    dev->EnemyHealthBar.Reset(bars->EnemyHealthBarRect->GetComponent<HealthBar>());
    GameObject* holder = GameObject::CreateWith<RectTransform>("ShoutHolder", ui);
    auto* holderRect = static_cast<RectTransform*>(holder->transform());
    holderRect->SetAnchoredPosition({0, 200});
    holderRect->SetLocalScale(Vector3::one() * 0.5f);
    ShoutText* shout = ArenaContent::BuildShoutText();
    Place(shout, holderRect);
    WireFighter(player, enemy, playerSide, true, shout, rig, arena);
    WireFighter(enemy, player, enemySide, false, shout, rig, arena);
    dev->PlayerCharacter.Reset(player);
    dev->EnemyCharacter.Reset(enemy);
    Engine::Ref<Player> playerSideRef(playerSide);
    Engine::Ref<ShoutText> shoutRef(shout);
    Engine::Ref<CameraStates> rigRef(rig);
    Engine::Ref<Environment> arenaRef(arena);
    Engine::Ref<Engine::Transform> fightersRef(fighters);
    Engine::Ref<ZelmorDevelopment> devRef(dev);
    Engine::Ref<Player> enemySideRef(enemySide);
    // A fresh fighter for one side, facing the other side's current one.
    const auto rebuild = [=](bool human) -> Character* {
        if (!devRef || !fightersRef) return nullptr;
        Character* opponent = (human ? devRef->EnemyCharacter : devRef->PlayerCharacter).get();
        Player* side = (human ? playerSideRef : enemySideRef).get();
        if (!side) return nullptr;
        Character* fresh =
            MakeFighter(fightersRef.get(), human ? MainContent::PlayerSpot : MainContent::EnemySpot,
                        human ? 90.0f : -90.0f, human ? "CharacterHuman" : "CharacterAI");
        WireFighter(fresh, opponent, side, human, shoutRef.get(), rigRef.get(), arenaRef.get());
        fresh->gameObject()->SetActive(true);
        return fresh;
    };
    dev->RebuildPlayer = [rebuild] { return rebuild(true); };
    dev->RebuildEnemy = [rebuild] { return rebuild(false); };

    // What the fight leaves on screen, under the HUD's band.
    RectTransform* effects = ArenaContent::BuildLayer(ui, "UIFxGroupUpperLayer");
    dev->DamageLayer.Reset(effects);

    // The bench under the fighters: the texts on the left, the buttons on the right.
    using namespace DialogKit;
    RectTransform* bench = Rect(ui, "Bench", {0, -560}, {1080, 800});
    Tint(bench, Color::Hex("#1E1530"), false);
    TextLook title;
    title.size = 34;
    title.color = Gold;
    title.alignment = Engine::TextAnchor::UpperLeft;
    TextLook small;
    small.size = 24;
    small.alignment = Engine::TextAnchor::UpperLeft;
    small.outline = 0;
    small.shadow = 2;
    dev->DebugEnvironmentName.Reset(Label(bench, "DebugEnvironmentName", {-265, 360}, {510, 44}, "", title));
    dev->DebugEquipmentName.Reset(Label(bench, "DebugEquipmentName", {-265, 316}, {510, 40}, "", small));
    dev->DebugText.Reset(Label(bench, "DebugText", {-265, -60}, {510, 640}, "", small));
    TextLook keysLook = small;
    keysLook.size = 22;
    keysLook.color = Cream;
    Label(bench, "Keys", {0, -370}, {1040, 60},
          "Tab cursor  ·  K throw  ·  A combo  ·  S enemy combo\nB next enemy  ·  N shake  ·  M first "
          "environment",
          keysLook);

    Engine::Ref<ZelmorDevelopment> self(dev);
    struct Entry {
        const char* caption;
        void (ZelmorDevelopment::*action)();
        ButtonColor color;
    };
    const Entry entries[] = {
        {"< ENVIRONMENT", &ZelmorDevelopment::PreviousEnvironment, ButtonColor::Blue},
        {"ENVIRONMENT >", &ZelmorDevelopment::NextEnvironment, ButtonColor::Blue},
        {"< OUTFIT", &ZelmorDevelopment::PreviousSkin, ButtonColor::Blue},
        {"OUTFIT >", &ZelmorDevelopment::NextSkin, ButtonColor::Blue},
        {"START PIECES", &ZelmorDevelopment::StartPieces, ButtonColor::Orange},
        {"END PIECES", &ZelmorDevelopment::EndPieces, ButtonColor::Orange},
        {"JUMP TO END", &ZelmorDevelopment::JumpToEnd, ButtonColor::Orange},
        {"ENEMY TABLE", &ZelmorDevelopment::ShowEnemyTable, ButtonColor::Green},
        {"SCREEN 1", &ZelmorDevelopment::ScreenStateNormal, ButtonColor::Grey},
        {"SCREEN 2", &ZelmorDevelopment::ScreenStateWide, ButtonColor::Grey},
        {"SCREEN BOSS", &ZelmorDevelopment::ScreenStateBoss, ButtonColor::Grey},
        {"RESET PLAYER", &ZelmorDevelopment::ResetPlayer, ButtonColor::Red},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Vector2 at{130.0f + 265.0f * static_cast<float>(i % 2),
                         330.0f - 112.0f * static_cast<float>(i / 2)};
        Engine::Text* label = nullptr;
        auto* button = PillButton(bench, entries[i].caption, at, {250, 96}, entries[i].color, &label);
        label->text = entries[i].caption;
        label->fontSize = 28;
        auto action = entries[i].action;
        button->ClickEvent.Subscribe(button, [self, action](bool) {
            if (self) (self.get()->*action)();
        });
    }

    // The drawn cursor for recordings (Tab), over everything.
    auto* cursorHolder = GameObject::Create("DebugCursor")->AddComponent<DebugCursor>();
    RectTransform* cursorRect = Rect(ArenaContent::BuildHudCanvas("Cursor", 95)->transform(), "Finger",
                                     {0, 0}, {120, 160}, {0, 0}, {40.0f / 120.0f, 1.0f - 18.0f / 160.0f});
    auto* cursorImage = cursorRect->gameObject()->AddComponent<Engine::Image>();
    cursorHolder->IdleCursorSprite =
        Engine::Sprite::Create("board/tutorial/finger_idle.svg", {0.5f, 0.5f}, 130.0f);
    cursorHolder->ClickedCursorSprite =
        Engine::Sprite::Create("board/tutorial/finger_clicked.svg", {0.5f, 0.5f}, 130.0f);
    cursorImage->sprite = cursorHolder->IdleCursorSprite;
    cursorImage->raycastTarget = false;
    cursorHolder->CursorImage.Reset(cursorImage);
    cursorRect->gameObject()->SetActive(false);

    // The outfits to cycle: every enemy look of the environments, and the environments in order.
    const GameDatabase& db = GameDatabase::Global();
    for (int i = 0; i < static_cast<int>(db.Environments.size()); ++i) {
        dev->EnvironmentSequence.push_back(i);
        const EnvironmentData& env = db.Environments[static_cast<size_t>(i)];
        for (const std::string& name : env.EnvironmentEnemySkins)
            if (const SkinThemes* s = db.FindSkin(name)) dev->Skins.push_back(*s);
        if (const SkinThemes* s = db.FindSkin(env.EnvironmentBossSkin)) dev->Skins.push_back(*s);
    }
    dev->TracedCombo = 0;
    BuildPrototypeCards(camera);

    if (const char* keys = std::getenv("SB_DEVELOPMENT_KEYS"))
        root->AddComponent<DevelopmentKeyScript>()->Keys = keys;

    player->gameObject()->SetActive(true);
    enemy->gameObject()->SetActive(true);
    root->SetActive(true);
}

} // namespace

namespace ContentScenes {

void RegisterDevelopment() {
    Engine::Scenes::Register("development", Build);
}

} // namespace ContentScenes
