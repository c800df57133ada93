// The arena on its own ("--scene arena"): the game database's environments with a camera and two
// stand-in fighters. 1 / 2 / 3 pick the environment, E cycles the stage type (endless, start,
// end), P pans to the next enemy, S shakes, T throws the props as a finisher does, F jumps to
// the end.
#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "arena/EnvironmentKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/EnvironmentType.h"
#include "scenes/ContentScenes.h"

#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// Drives the arena by hand: Start puts up the first environment and any requested pans, Update
// turns key presses into calls on the arena and rewrites the caption. BuildArenaScene fills the
// three references after adding the component, so Start and Update both return early while Arena
// is unset.
class ArenaSceneManager : public Engine::Component {
public:
    Engine::Ref<Environment> Arena;
    Engine::Ref<Engine::Transform> Enemy;
    Engine::Ref<Engine::Text> Caption;

    void Start() override {
        if (!Arena) return;
        // SB_ARENA_ENV and SB_ARENA_STAGE pick the first environment and stage type.
        const int env = Setting("SB_ARENA_ENV", 0);
        // The cast below needs a valid stage type, so the setting is held to 0..2: a value of 7
        // becomes 2 and -1 becomes 0.
        const int stage = std::clamp(Setting("SB_ARENA_STAGE", 0), 0, 2);
        Arena->SetEnvironment(env, static_cast<EnvironmentType>(stage));
        // SB_ARENA_PANS runs that many pans at once, for a look at later stages.
        for (int i = Setting("SB_ARENA_PANS", 0); i > 0; --i) {
            // Each pass starts a pan and then ends its tweens on the spot, so the next pan begins
            // from a finished one instead of overlapping it.
            PanToNextEnemy();
            // The loop walks a copy of the ground list, because completing a tween can run
            // callbacks that change the list while it is being read.
            if (auto* chunks = Environment::grounds())
                for (const GroundItems& chunk : std::vector<GroundItems>(*chunks))
                    if (chunk.ground) Tweening::DOKill(chunk.ground->transform(), true);
            Tweening::DOKill(Arena->EnemyRoot.get(), true);
        }
    }

    // An unset variable gives the fallback. One that is set but does not start with a number gives
    // 0, since that is what atoi returns, whatever the fallback is.
    static int Setting(const char* variable, int fallback) {
        const char* value = std::getenv(variable);
        return value ? std::atoi(value) : fallback;
    }

    void Update() override {
        Environment* arena = Arena.get();
        if (!arena) return;
        using Engine::Input;
        using Engine::KeyCode;
        const KeyCode picks[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
        // The key's place in the array is the environment index, and the stage type on show is
        // kept.
        for (int i = 0; i < 3; ++i)
            if (Input::GetKeyDown(picks[i])) arena->SetEnvironment(i, arena->CurrentEnvironmentType);
        if (Input::GetKeyDown(KeyCode::E)) {
            // Steps through the three stage types and wraps round: 0, 1, 2, then (2 + 1) % 3 = 0.
            const int next = (static_cast<int>(arena->CurrentEnvironmentType) + 1) % 3;
            // A negative activeEnvironment is raised to 0, so E shows the first environment in
            // that case.
            arena->SetEnvironment(std::max(arena->activeEnvironment, 0), static_cast<EnvironmentType>(next));
        }
        if (Input::GetKeyDown(KeyCode::P)) PanToNextEnemy();
        if (Input::GetKeyDown(KeyCode::S)) arena->Shake(0.15f, false, nullptr, false);
        if (Input::GetKeyDown(KeyCode::T)) arena->Shake(0.35f, true, nullptr, true);
        if (Input::GetKeyDown(KeyCode::F)) arena->FastPan(nullptr, nullptr);
        if (Caption) {
            const EnvironmentItems* env = Environment::CurrentEnvironment();
            Caption->text =
                "<b>" + (env ? env->EnvironmentName : std::string("No environment")) + "</b>\n<size=34>" +
                std::string(EnvironmentTypeNames[static_cast<size_t>(arena->CurrentEnvironmentType)]) +
                " stage  ·  pans " + std::to_string(arena->PanCount) + "</size>";
        }
    }

private:
    // The enemy moves only when the arena runs the callback, to wherever EnemyRoot stands by then.
    // The callback holds its own references and checks them again, as either object may be gone
    // before it runs.
    void PanToNextEnemy() {
        Engine::Ref<Engine::Transform> enemy = Enemy;
        Engine::Ref<Environment> arena = Arena;
        if (!arena) return;
        arena->Pan(nullptr, [enemy, arena] {
            if (enemy && arena && arena->EnemyRoot) enemy->SetPosition(arena->EnemyRoot->position());
        });
    }
};

// The anchor also serves as the pivot, so the position is an offset from that canvas edge: anchor
// {0.5, 1} with {0, -60} puts the top of the label 60 units below the top of the canvas, and {0.5,
// 0} with {0, 50} puts its bottom 50 above the lower edge.
Engine::Text* Label(Engine::Transform* canvas, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name, canvas);
    auto* r = static_cast<Engine::RectTransform*>(go->transform());
    r->SetAnchors(anchor, anchor);
    r->SetPivot(anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    auto* text = go->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->color = Color::Hex("#FFF6E6");
    // Text hugs the edge the label is anchored to; an anchor at exactly half height counts as
    // lower.
    text->alignment = anchor.y > 0.5f ? Engine::TextAnchor::UpperCenter : Engine::TextAnchor::LowerCenter;
    auto* shadow = go->AddComponent<Engine::Shadow>();
    shadow->effectColor = Color(0.05f, 0.03f, 0.1f, 0.6f);
    shadow->effectDistance = {0, -4};
    return text;
}

void BuildArenaScene(Engine::Scene&) {
    GameObject* root = GameObject::Create("ArenaScene");
    auto* manager = root->AddComponent<ArenaSceneManager>();

    // The game's camera rig at the fight view; the camera inside it is what shakes.
    // SB_ARENA_WIDE=1 backs it off to see whole chunks, on a landscape screen.
    Belmaro::CameraStates* rig = ArenaContent::BuildCameraRig();
    Engine::Camera* camera = rig->CameraStateCamera.get();
    GameObject* camObject = camera->gameObject();
    // Only the presence of the variable is tested, so any value turns the wide view on, even 0.
    if (std::getenv("SB_ARENA_WIDE")) {
        Engine::Screen::SetResolution(1920, 1080);
        rig->PresetCameraStates.clear(); // stays where it is put
        rig->transform()->SetPosition({0, 3.5f, -30});
        rig->transform()->SetEulerAngles({2, 0, 0});
    }
    // Activated after the wide view has cleared the presets and placed the rig, so the rig goes
    // live with that set-up already in place.
    rig->gameObject()->SetActive(true);

    Environment* arena = ArenaContent::BuildArena(camObject->transform());
    arena->gameObject()->SetActive(true);
    manager->Arena.Reset(arena);

    ArenaContent::Upright(root->transform(), "Player", "common/standin_player.svg", {-1.5f, 0, 0}, 0);
    Engine::SpriteRenderer* enemy =
        ArenaContent::Upright(root->transform(), "Enemy", "common/standin_enemy.svg", {1.5f, 0, 0}, 0);
    // The player is looked up by the name given to it above, and the result is used unchecked, so
    // the two strings must stay the same.
    for (Engine::SpriteRenderer* r :
         {enemy, root->transform()->Find("Player")->GetComponent<Engine::SpriteRenderer>()})
        r->SetSortingLayerName("Default");
    manager->Enemy.Reset(enemy->transform());

    GameObject* canvasObject = GameObject::CreateWith<Engine::RectTransform>("HUD");
    canvasObject->AddComponent<Engine::Canvas>();
    manager->Caption.Reset(Label(canvasObject->transform(), "Caption", {0.5f, 1}, {0, -60}, {1000, 160}, 60));
    Engine::Text* hint = Label(canvasObject->transform(), "Hint", {0.5f, 0}, {0, 50}, {1040, 120}, 32);
    hint->text =
        "1 2 3 environment  ·  E stage type  ·  P pan\nS shake  ·  T finisher throw  ·  F jump to the end";
}

} // namespace

namespace ContentScenes {

// Only hands over the builder under its scene name; nothing is built here.
void RegisterArena() {
    Engine::Scenes::Register("arena", BuildArenaScene);
}

} // namespace ContentScenes
