/*
 * Draws the ground under the board as two stretched white panels, and keeps them placed, sized and
 * tinted to match the board and the arena. BuildBoardFloor assigns the references on an inactive
 * object; Awake then ties Fit to the field's and the arena's events and runs it once. Fit works
 * everything out anew from their current state.
 */
#include "main/BoardFloor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace MainContent {

namespace {

constexpr float FloorWidth = 60.0f;
constexpr float FloorDepth = 40.0f; // below the board's bottom row
constexpr float EdgeHeight = 0.14f;

Engine::SpriteRenderer* Panel(Engine::Transform* parent, const std::string& name, int order) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    // Both panels share one sprite. Its pivot is the middle of the top edge, so scaling stretches
    // a panel downwards and evenly to both sides.
    static const Engine::SpritePtr white = Engine::Sprite::FromTexture(
        Engine::Texture::Solid(4, 4, 0xFFFFFFFFu), "BoardFloor", {0.5f, 1.0f}, 4.0f);
    r->sprite = white;
    r->sortingOrder = order;
    return r;
}

} // namespace

void BoardFloor::Awake() {
    if (Field) generated_ = Field->OnFieldGenerated.Subscribe(this, [this] { Fit(); });
    if (Arena) environment_ = Arena->OnEnvironmentChange.Subscribe(this, [this](int) { Fit(); });
    Fit();
}

void BoardFloor::Fit() {
    const Belmaro::CellField* field = Field.get();
    const float top = field ? static_cast<float>(field->Height - 1) * field->CellSize.y + Margin : 0.0f;
    const float centre = field ? static_cast<float>(field->Width) * field->CellSize.x / 2.0f : 0.0f;
    transform()->SetPosition({centre, top, 1.0f});
    // No arena counts as environment 0; a number outside Colors gives grey.
    const int env = Arena ? Arena->activeEnvironment : 0;
    const Engine::Color base = env >= 0 && env < static_cast<int>(Colors.size())
                                   ? Colors[static_cast<size_t>(env)]
                                   : Engine::Color::grey();
    if (Floor) {
        // Adding top keeps the lower end still: with top at 7.55 the panel is 47.55 tall and ends
        // at y -40, as it would under a taller board.
        Floor->transform()->SetLocalScale({FloorWidth, FloorDepth + top, 1});
        Floor->color = base;
    }
    if (Edge) {
        Edge->transform()->SetLocalScale({FloorWidth, EdgeHeight, 1});
        Edge->color = Engine::Color::Lerp(base, Engine::Color::black(), 0.25f);
    }
}

BoardFloor* BuildBoardFloor(Belmaro::CellField* field, Belmaro::Environment* arena) {
    Engine::GameObject* go = Engine::GameObject::Create("BoardFloor");
    // Kept inactive so that Awake finds Field and Arena already assigned.
    go->SetActive(false);
    auto* floor = go->AddComponent<BoardFloor>();
    floor->Field.Reset(field);
    floor->Arena.Reset(arena);
    floor->Floor.Reset(Panel(go->transform(), "Floor", -40));
    floor->Edge.Reset(Panel(go->transform(), "Edge", -39));
    floor->Colors = {Engine::Color::Hex("#E2B77C"), Engine::Color::Hex("#8C96A8"),
                     Engine::Color::Hex("#7C8C88")};
    return floor;
}

} // namespace MainContent
