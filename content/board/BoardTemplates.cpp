/*
 * Builds the board's scene objects in code: cells, cards, the finisher, the board, the objectives
 * widget and the camera. A builder makes an inactive root, hangs children and components under it
 * and stores references to them in the component it returns. BuildCard and BuildFinisher share
 * DressCard; effects go through AddEffect and then MakeBurst or MakeAura, which override some of
 * its defaults, so that order matters. RegisterCardTemplates registers the cards by name, while
 * BuildBoard hands the field CellTemplate, whose cells carry the puff's builder. The card kind is
 * the common index into names, art and colours.
 */
#include "board/BoardTemplates.h"

#include "board/CellFieldContact.h"
#include "board/CellPowerupFinisher.h"
#include "board/CollectionChain.h"
#include "board/ItemTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>

namespace BoardContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

namespace {

constexpr std::array<const char*, 5> KindArt{"pizza", "chips", "donut", "hotdog", "energy"};

// Effects draw their own streams, so playing one never moves the game's random draws.
uint32_t NextEffectSeed() {
    // One running state serves all effects built here and steps once per call; unsigned arithmetic
    // wraps, so overflow is well defined.
    static uint32_t seed = 0x2545F491u;
    seed = seed * 1664525u + 1013904223u;
    // The low bit is forced on in the returned value but not in the state, so a seed is never 0
    // and the sequence goes on undisturbed. States 6 and 7 would both return 7.
    return seed | 1u;
}

GameObject* Root(std::string_view name, Engine::Transform* parent = nullptr) {
    // Inactive from the start, so a builder can add components and fill their fields before the
    // hierarchy comes alive.
    return GameObject::CreateInactive(name, parent);
}
GameObject* Root(BuildSpot spot) {
    return Root(spot.name, spot.parent);
}

GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(local);
    return go;
}

Engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& art, int order,
                                  Engine::SpriteMaskInteraction mask = Engine::SpriteMaskInteraction::None) {
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sprite = Engine::Sprite::Load(art);
    r->sortingOrder = order;
    r->maskInteraction = mask;
    return r;
}

Engine::ParticleSystem* AddEffect(GameObject* go, const char* sprite, Color a, Color b, int order) {
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    // Off, so an effect waits until it is played; BuildCollapsePuff turns it back on for a puff
    // that starts by itself.
    ps->playOnAwake = false;
    // Automatic seeding has to be off for the seed set next to count.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = NextEffectSeed();
    ps->sprite = sprite ? sprite : "";
    ps->startColor = a;
    ps->startColorB = b;
    // Equal colours switch the mixing off: the motes in DressCard pass the main colour twice and
    // stay plain, while its hot effect varies between yellow and orange.
    ps->randomBetweenTwoColors = !(a == b);
    ps->sortingOrder = order;
    ps->simulationSpace = Engine::SimulationSpace::Local;
    ps->shape = Engine::ParticleShape::Circle;
    ps->shapeRadius = 0.3f;
    ps->fadeOut = true;
    return ps;
}

// A burst that fades in place: ready effects, breaking tiles, puffs.
void MakeBurst(Engine::ParticleSystem* ps, int count, Engine::MinMax speed, Engine::MinMax size,
               Engine::MinMax lifetime) {
    ps->loop = false;
    // All particles leave at time 0, so the longest lifetime is also the length of the effect: 0.6
    // seconds for the collapse puff.
    ps->duration = lifetime.max;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, count}};
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = lifetime;
    // Replaces the local space set by AddEffect, so particles already flying stay where they are
    // when the object moves.
    ps->simulationSpace = Engine::SimulationSpace::World;
    ps->shape = Engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.15f;
    ps->drag = 2.0f;
}

// A soft loop around a highlighted card.
void MakeAura(Engine::ParticleSystem* ps, float rate, Engine::MinMax speed, Engine::MinMax size) {
    // The simulation space stays local, as AddEffect set it, so the aura travels with its card.
    // About rate times mean lifetime particles are alive at once: the blaze's 32 per second at
    // roughly 0.7 seconds gives some 22.
    ps->loop = true;
    ps->duration = 1.0f;
    ps->rateOverTime = rate;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = {0.5f, 0.9f};
    ps->startRotation = {0.0f, 360.0f};
    ps->angularVelocity = {-90.0f, 90.0f};
    ps->shapeRadius = 0.38f;
    // Negative z points toward the viewer, since BuildFieldCamera stands at z -20; the small
    // offsets of child objects follow the same rule.
    ps->shapeDirection = {0, 0, -1};
    ps->additive = true;
    // Negative gravity lets the particles drift slowly upward.
    ps->gravityModifier = -0.05f;
}

Engine::MaterialPtr GreyMaterial() {
    // A new material per call, so a property changed on one card's icon does not spread to the
    // other cards.
    auto m = Engine::Material::Create("Game/Grayscale");
    m->name = "CardIcon";
    return m;
}

// The three layers and the selection effects every card shares.
CellItem* DressCard(GameObject* go, CellItem* item, const std::string& art, Color main) {
    item->GlowColor = main;
    // Moves 45 percent of the way to white: pizza's #FF5A36 becomes about #FFA490, so particles
    // stand out from the glow of the same card.
    item->ParticleColor = Color::Lerp(main, Color::white(), 0.45f);
    const auto inside = Engine::SpriteMaskInteraction::VisibleInsideMask;
    // Shadow, glow and icon draw in the orders 10, 11 and 12 and show only inside the board's
    // mask, so a card outside the visible rows is hidden. A new layer needs the same mask setting,
    // or it would show there.
    item->Shadow.Reset(AddSprite(Child(go, "Shadow", {0.03f, -0.05f, 0.02f}),
                                 "board/cards/" + art + "_shadow.svg", 10, inside));
    Engine::SpriteRenderer* glow =
        AddSprite(Child(go, "Glow", {0, 0, 0.01f}), "board/cards/" + art + "_glow.svg", 11, inside);
    // Transparent at first, so a fresh card has no visible glow until its colour is changed; the
    // colour meant for it is kept in GlowColor.
    glow->color = Color::clear();
    glow->transform()->SetLocalScale(Vector3::one() * 0.94f);
    item->Glow.Reset(glow);
    Engine::SpriteRenderer* icon = AddSprite(Child(go, "Icon"), "board/cards/" + art + ".svg", 12, inside);
    icon->SetSharedMaterial(GreyMaterial());
    item->Icon.Reset(icon);

    GameObject* fx = Child(go, "Selected", {0, 0, -0.05f});
    Engine::ParticleSystem* motes = AddEffect(Child(fx, "Glow"), nullptr, main, main, 13);
    MakeAura(motes, 7, {0.1f, 0.3f}, {0.1f, 0.18f});
    Engine::ParticleSystem* sparkles = AddEffect(Child(fx, "Sparkles"), "board/fx/spark.svg", main, main, 14);
    MakeAura(sparkles, 12, {0.2f, 0.5f}, {0.1f, 0.2f});
    Engine::ParticleSystem* hot =
        AddEffect(Child(fx, "Hot"), "board/fx/spark.svg", Color::Hex("#FFC83D"), Color::Hex("#FF7A1A"), 14);
    MakeAura(hot, 20, {0.4f, 0.8f}, {0.12f, 0.24f});
    Engine::ParticleSystem* blaze =
        AddEffect(Child(fx, "Blaze"), "board/fx/spark.svg", Color::Hex("#FFF1A8"), Color::Hex("#FF3B30"), 14);
    MakeAura(blaze, 32, {0.6f, 1.1f}, {0.14f, 0.3f});
    item->CellSelectedGlow.Reset(motes);
    item->CellSelectedParticles.Reset(sparkles);
    // The list runs from the weakest effect to the strongest, with 7, 12, 20 and 32 particles per
    // second. The first two are the same objects as the two single references above, so a change
    // through either is seen by both.
    item->CellSelectedEffect = {
        Engine::Ref<Engine::ParticleSystem>(motes), Engine::Ref<Engine::ParticleSystem>(sparkles),
        Engine::Ref<Engine::ParticleSystem>(hot), Engine::Ref<Engine::ParticleSystem>(blaze)};
    auto haptic = std::make_shared<HapticEffect>();
    haptic->Generic = HapticsKit::HapticKind::LightImpact;
    item->FoodHaptics = haptic;
    return item;
}

} // namespace

// A kind outside 0 to 4 gets a gold colour instead of an error; BuildFinisher relies on this by
// passing -1.
Color KindColor(int kind) {
    static const std::array<Color, 5> colors{Color::Hex("#FF5A36"), Color::Hex("#FFC928"),
                                             Color::Hex("#FF6FB5"), Color::Hex("#C9773B"),
                                             Color::Hex("#38E07B")};
    return kind >= 0 && kind < 5 ? colors[static_cast<size_t>(kind)] : Color::Hex("#FFD54A");
}

Engine::ParticleSystem* BuildCollapsePuff(BuildSpot spot) {
    GameObject* go = Root(spot);
    Engine::ParticleSystem* ps =
        AddEffect(go, "board/fx/puff.svg", Color(1, 1, 1, 0.9f), Color::Hex("#FFF3D6"), 0);
    MakeBurst(ps, 9, {0.6f, 1.6f}, {0.28f, 0.5f}, {0.35f, 0.6f});
    ps->startRotation = {0.0f, 360.0f};
    ps->angularVelocity = {-120.0f, 120.0f};
    // Overrides the default of AddEffect, so activating the puff is enough to play it.
    ps->playOnAwake = true;
    ps->sortingLayerName = "Foreground";
    return ps;
}

Cell* BuildCell(BuildSpot spot) {
    GameObject* go = Root(spot);
    auto* cell = go->AddComponent<Cell>();
    auto* collider = go->AddComponent<Engine::SphereCollider>();
    // The touch area is 0.94 across, so cells standing one unit apart leave a gap of 0.06 between
    // neighbours, where a press can fall through to the mask's box.
    collider->radius = 0.47f;
    cell->Collider.Reset(collider);

    GameObject* shape = Child(go, "Shape", {0, 0, 0.1f});
    cell->Shape.Reset(shape);
    cell->Background.Reset(AddSprite(Child(shape, "Tile"), "board/tile_unlocked.svg", -10));
    GameObject* overlay = Child(shape, "Overlay", {0, 0, -0.01f});
    cell->BackgroundExtraObject.Reset(AddSprite(overlay, "board/tile_breakable.svg", -9));
    // The breakable picture is hidden at first, though the cell already holds its renderer; the
    // object has to be activated for it to show.
    overlay->SetActive(false);

    GameObject* debug = Child(go, "Debug", {0, 0, -0.2f});
    auto* text = debug->AddComponent<Engine::TextMesh>();
    text->characterSize = 0.25f;
    text->fontSize = 10;
    text->anchor = Engine::TextAnchor::MiddleCenter;
    text->alignment = Engine::TextAlignment::Center;
    text->sortingOrder = 40;
    cell->DebugShape.Reset(debug);
    cell->DebugPlacementText.Reset(text);

    Engine::ParticleSystem* destruction =
        AddEffect(Child(go, "Destruction", {0, 0, -0.3f}), "board/fx/shard.svg", Color::Hex("#E8C48A"),
                  Color::Hex("#9C6B3C"), 0);
    MakeBurst(destruction, 16, {2.0f, 4.0f}, {0.12f, 0.26f}, {0.4f, 0.8f});
    destruction->gravityModifier = 1.2f;
    destruction->startRotation = {0.0f, 360.0f};
    destruction->angularVelocity = {-360.0f, 360.0f};
    destruction->sortingLayerName = "Foreground";
    cell->DestructionCellEffect.Reset(destruction);
    Engine::ParticleSystem* damage = AddEffect(Child(go, "Damage", {0, 0, -0.3f}), "board/fx/puff.svg",
                                               Color(1, 1, 1, 0.8f), Color::Hex("#D9C7A8"), 0);
    MakeBurst(damage, 7, {0.8f, 1.8f}, {0.12f, 0.22f}, {0.25f, 0.45f});
    damage->sortingLayerName = "Foreground";
    cell->DamageCellEffect.Reset(damage);

    // Stored as a name and a builder, not as a child like the two effects above, so the puff is a
    // hierarchy of its own, built when asked for.
    cell->CollapseCellEffect = {"CollapsePuff", BuildCollapsePuff};
    return cell;
}

BoardTemplate<Cell> CellTemplate() {
    return {"Cell", BuildCell};
}

// The kind must be 0 to 4, because it indexes KindArt directly; KindColor's fallback does not
// extend to the art. It is also kept as the item's Id.
CellItem* BuildCard(int kind, BuildSpot spot) {
    GameObject* go = Root(spot);
    auto* item = go->AddComponent<CellItem>();
    item->Id = kind;
    return DressCard(go, item, KindArt[static_cast<size_t>(kind)], KindColor(kind));
}

CellItem* BuildFinisher(BuildSpot spot) {
    GameObject* go = Root(spot);
    auto* item = go->AddComponent<CellPowerupFinisher>();
    // The same -1 under which RegisterCardTemplates registers the finisher; it lies outside the
    // food kinds, so the two places must change together.
    item->Id = -1;
    DressCard(go, item, "finisher", KindColor(-1));
    // The caption sits on the badge; it keeps the scale of a world canvas (pulsing up to 0.0081).
    GameObject* caption = Child(go, "Caption", {0, -0.02f, -0.02f});
    // The tiny scale is balanced by the large character size below: 52 times 0.0072 is about 0.37
    // units, comparable to the 0.26 of the widget's count texts. Change one and the other must
    // follow.
    caption->transform()->SetLocalScale(Vector3::one() * 0.0072f);
    auto* text = caption->AddComponent<Engine::TextMesh>();
    text->fontSize = 10;
    text->characterSize = 52.0f;
    text->fontStyle = Engine::FontStyle::Bold;
    text->anchor = Engine::TextAnchor::MiddleCenter;
    text->alignment = Engine::TextAlignment::Center;
    text->color = Color::white();
    text->sortingOrder = 13;
    text->maskInteraction = Engine::SpriteMaskInteraction::VisibleInsideMask;
    item->Caption.Reset(text);
    // Caption and canvas are the same text component here, so what is done through one reference
    // also affects the other.
    item->CanvasObject.Reset(text);
    return item;
}

void RegisterCardTemplates() {
    // The lambda copies kind, since the template is used long after the loop variable is gone. The
    // loop follows the length of CardTemplateNames, so a sixth name would also need a sixth entry
    // in KindArt.
    for (int kind = 0; kind < static_cast<int>(std::size(CardTemplateNames)); ++kind)
        ItemTemplate::Register(
            {{CardTemplateNames[kind], [kind](BuildSpot spot) { return BuildCard(kind, spot); }}, kind});
    ItemTemplate::Register({{FinisherTemplateName, BuildFinisher}, -1});
}

CellField* BuildBoard() {
    GameObject* go = Root("CellField");
    auto* field = go->AddComponent<CellField>();
    field->CellTemplate = CellTemplate();

    // The panel under the grid: sliced, its corner at the grid's corner less the frame.
    constexpr float frame = 0.22f;
    GameObject* background = Child(go, "Background", {-frame, -frame, 0.5f});
    auto* bg = background->AddComponent<Engine::SpriteRenderer>();
    // At 100 pixels per unit the 40-pixel borders make corners of 0.4 units, which keep their
    // shape when the panel is stretched.
    bg->sprite =
        Engine::Sprite::Create("board/env/desert/board_background.svg", {0, 0}, 100.0f, {40, 40, 40, 40});
    bg->drawMode = Engine::SpriteDrawMode::Sliced;
    // Sized for a grid of one unit: 1.44 across, reaching from -0.22 to 1.22 on both axes.
    bg->size = {1.0f + 2 * frame, 1.0f + 2 * frame};
    bg->sortingOrder = -20;
    field->BackgroundRenderer.Reset(bg);

    field->CellsGroup.Reset(Child(go, "Cells")->transform());
    field->ItemsGroup.Reset(Child(go, "Items")->transform());
    field->FxGroup.Reset(Child(go, "Fx")->transform());

    // The mask spans the visible rows (scaled to the grid); behind the cells it takes the
    // presses that land between cards.
    GameObject* mask = Child(go, "Mask", {0, 0, 0.4f});
    auto* spriteMask = mask->AddComponent<Engine::SpriteMask>();
    const uint32_t white = 0xFFFFFFFFu;
    // Four pixels at four pixels per unit make a square of exactly one unit with its pivot in the
    // lower left corner. The object's scale therefore equals the masked size: a scale of 7 by 8
    // covers 7 by 8 units.
    spriteMask->sprite =
        Engine::Sprite::FromTexture(Engine::Texture::Solid(4, 4, white), "BoardMask", {0, 0}, 4.0f);
    auto* box = mask->AddComponent<Engine::BoxCollider>();
    // Centred at 0.5 to lie over the sprite, whose pivot is a corner, so scaling the object keeps
    // both together. With the mask at z 0.4 the front of the box is at 0.35, behind the widest
    // part of the cells' spheres at z 0, so a press on a cell meets the cell first.
    box->center = {0.5f, 0.5f, 0};
    box->size = {1, 1, 0.1f};
    auto* contact = mask->AddComponent<CellFieldContact>();
    contact->Field.Reset(field);
    field->Mask.Reset(mask->transform());

    GameObject* chainObject = Child(go, "Chain");
    auto* chain = chainObject->AddComponent<CollectionChain>();
    GameObject* lineObject = Child(chainObject, "Line", {0, 0, -0.03f});
    auto* line = lineObject->AddComponent<Engine::LineRenderer>();
    line->startColor = line->endColor = Color::Hex("#FFF6D8").WithAlpha(0.92f);
    // Over the cards (icons draw at 12), thick and in the colour of the kind being drawn, so the
    // chain reads while the finger covers part of it.
    line->sortingOrder = 14;
    // Hidden until a chain is being drawn.
    lineObject->SetActive(false);
    chain->Line.Reset(line);
    chain->LineRadius = 0.11f;
    // One entry per kind, in the order of KindArt. Some shades differ slightly from KindColor,
    // such as #FFC21F against #FFC928 for chips, so a change of colour has to be made in both
    // places.
    chain->KindLineColors = {Color::Hex("#FF5A36").WithAlpha(0.85f), Color::Hex("#FFC21F").WithAlpha(0.85f),
                             Color::Hex("#FF5FAE").WithAlpha(0.85f), Color::Hex("#C9682B").WithAlpha(0.85f),
                             Color::Hex("#2FD67B").WithAlpha(0.85f)};
    struct Ready {
        const char* name;
        int count;
        const char* a;
        const char* b;
    };
    const Ready ready[] = {{"LowReady", 14, "#FFF3A0", "#FFC928"},
                           {"MedReady", 24, "#FFD36B", "#FF8A1F"},
                           {"HighReady", 36, "#FFE9A8", "#FF3B30"}};
    Engine::ParticleSystem* effects[3];
    for (int i = 0; i < 3; ++i) {
        effects[i] = AddEffect(Child(chainObject, ready[i].name, {0, 0, -0.4f}), "board/fx/spark.svg",
                               Color::Hex(ready[i].a), Color::Hex(ready[i].b), 0);
        // Speed and size grow with the level: the low burst flies at 2 to 4.5 with sizes up to
        // 0.32, the high one at 4 to 6.5 with sizes up to 0.44.
        MakeBurst(effects[i], ready[i].count, {2.0f + i, 4.5f + i}, {0.16f, 0.32f + 0.06f * i},
                  {0.35f, 0.7f});
        effects[i]->sortingLayerName = "Foreground";
        effects[i]->additive = true;
    }
    chain->LowFinisherReadyEffect.Reset(effects[0]);
    chain->MedFinisherReadyEffect.Reset(effects[1]);
    chain->HighFinisherReadyEffect.Reset(effects[2]);
    // Each list goes from the lighter touch to the stronger one, and each entry gets its own
    // HapticEffect.
    for (auto kind : {HapticsKit::HapticKind::Selection, HapticsKit::HapticKind::LightImpact}) {
        auto h = std::make_shared<HapticEffect>();
        h->Generic = kind;
        chain->HapticsSoft.push_back(h);
    }
    for (auto kind : {HapticsKit::HapticKind::MediumImpact, HapticsKit::HapticKind::HeavyImpact}) {
        auto h = std::make_shared<HapticEffect>();
        h->Generic = kind;
        chain->HapticsHard.push_back(h);
    }
    field->Chain.Reset(chain);
    return field;
}

WidgetCombo* BuildWidgetCombo(int tiles, CellField* field) {
    GameObject* go = Root("WidgetCombo");
    auto* widget = go->AddComponent<WidgetCombo>();
    widget->Field.Reset(field);
    widget->MinY = -1.6f;
    widget->MaxY = -0.289f;
    widget->xPos = 1.15f;
    // The desert picture comes first and is also the one the tiles are built with below, so a new
    // widget matches entry 0.
    for (const char* env : {"desert", "office", "station"})
        widget->EnvironmentSprites.push_back(
            Engine::Sprite::Load(std::string("board/env/") + env + "/widget_tile.svg"));
    // The tiles rise out of a strip that hides them below the shown height.
    GameObject* strip = Child(go, "Tiles");
    // Tiles stand 1.15 apart, so the third is at x 2.3, and start at MinY, the lowered position.
    // With a count of 0 the loop is skipped and WidgetItems stays empty.
    for (int i = 0; i < tiles; ++i) {
        GameObject* tile =
            Child(strip, "Tile" + std::to_string(i), {widget->xPos * static_cast<float>(i), widget->MinY, 0});
        AddSprite(Child(tile, "Back", {0, 0, 0.05f}), "board/env/desert/widget_tile.svg", 30);
        WidgetComboItems item;
        item.WidgeContent.Reset(tile->transform());
        item.Shadow.Reset(
            AddSprite(Child(tile, "Shadow", {0.02f, -0.04f, 0.02f}), "board/cards/pizza_shadow.svg", 31));
        item.Icon.Reset(AddSprite(Child(tile, "Icon", {0, 0.06f, 0}), "board/cards/pizza.svg", 32));
        // Icon and shadow need the same scale, or the shadow would no longer fit the picture above
        // it.
        item.Icon->transform()->SetLocalScale(Vector3::one() * 0.72f);
        item.Shadow->transform()->SetLocalScale(Vector3::one() * 0.72f);
        GameObject* tick = Child(tile, "Tick", {0.26f, -0.22f, -0.02f});
        item.Tick.Reset(AddSprite(tick, "board/tick.svg", 34));
        tick->SetActive(false);
        GameObject* count = Child(tile, "Count", {0.04f, -0.3f, -0.02f});
        auto* text = count->AddComponent<Engine::TextMesh>();
        text->fontSize = 10;
        text->characterSize = 0.26f;
        text->fontStyle = Engine::FontStyle::Bold;
        text->anchor = Engine::TextAnchor::MiddleCenter;
        text->alignment = Engine::TextAlignment::Center;
        text->sortingOrder = 35;
        item.CountText.Reset(text);
        tile->SetActive(false);
        // The list stores a copy, so the references must be filled in before this line; the copy
        // points at the same objects.
        widget->WidgetItems.push_back(item);
    }
    return widget;
}

FieldCamera* BuildFieldCamera() {
    GameObject* go = Root("FieldCamera");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    camera->depth = 1;
    // Clearing depth alone keeps the picture of a camera with a lower depth value, so the board is
    // drawn on top of it.
    camera->clearFlags = Engine::CameraClearFlags::Depth;
    // From z -20 the clip planes cover z -19.9 to 80, which takes in all the layer offsets used
    // above.
    go->transform()->SetPosition({3.5f, 4.0f, -20.0f});
    auto* fieldCamera = go->AddComponent<FieldCamera>();
    fieldCamera->OffsetSide = 0.35f;
    fieldCamera->OffsetBottom = 0.9f;
    return fieldCamera;
}

} // namespace BoardContent
