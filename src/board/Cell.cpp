/*
 * Holds a card in a grid square and moves it on: a step down or diagonally, or off to the player
 * when collected. Drop gathers facts about the neighbours, lets BoardRules choose the step,
 * rewrites the two cells at once and then starts a tween whose end clears the stacking mark and
 * notifies the field. Collapse starts the card's flight, empties the cell and, on arrival, damages
 * the tiles beside it. Card and stacking changes pass through AssignItem and SetStacking, which
 * keep the field's totals in line, so the field must be set by Initialize first.
 */
#include "board/Cell.h"

#include "board/BoardRules.h"
#include "board/BoardSounds.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "framework/DelayedAction.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <array>
#include <cmath>
#include <string>

namespace Belmaro {

namespace {
// Shared by Collapse, which passes its name to Invoke, and ReceiveMessage, which matches the id,
// so the two cannot drift apart.
const Engine::MessageId kPuffEffect("PuffEffect");
}

Cell::Cell() = default;

void Cell::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Collider", Collider);
    g.Field("Shape", Shape);
    g.Field("Background", Background);
    g.Field("BackgroundExtraObject", BackgroundExtraObject);
    g.Heading("Effects");
    g.Field("DestructionCellEffect", DestructionCellEffect);
    g.Field("DamageCellEffect", DamageCellEffect);
    g.Heading("Debug");
    g.Field("DebugShape", DebugShape);
    g.Field("DebugPlacementText", DebugPlacementText);
}

void Cell::Construct() {
    if (DebugShape) DebugShape->SetActive(DebugInfo);
}

bool Cell::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    if (id == kPuffEffect) {
        PuffEffect();
        return true;
    }
    return NonUIObject::ReceiveMessage(id, arg);
}

// The top row, Height - 1, is the spawn row: with Height 9, rows 0 to 7 are live and row 8 is not.
// A cell without a field is not live.
bool Cell::Live() const {
    return Field && Placement.Y < Field->Height - 1;
}

void Cell::SetStacking(bool value) {
    // Setting the same value twice must not reach the field, or its count of stacking cells would
    // go up or down without a matching change.
    if (stacking_ == value) return;
    stacking_ = value;
    if (CellField* f = Field.get()) f->CountStacking(value ? 1 : -1);
}

void Cell::Initialize(CellField* field, CellPlacement placement) {
    Field.Reset(field);
    Placement = placement;
    if (DebugPlacementText)
        DebugPlacementText->text = std::to_string(placement.X) + "," + std::to_string(placement.Y);
}

void Cell::AssignItem(CellItem* item) {
    CellItem* old = item_.get();
    // Putting back the same card changes nothing, so neither the reference nor the field's counts
    // are touched.
    if (old == item) return;
    // The old card is counted out and the new one in before the reference changes; writing item_
    // directly would leave the field's counts behind.
    if (CellField* f = Field.get()) {
        if (old) f->CountItem(old, -1);
        if (item) f->CountItem(item, 1);
    }
    item_.Reset(item);
}

void Cell::SetItem(CellItem* item) {
    // Any card is refused while one is held, even the same card again. Passing null skips this
    // test and empties the cell.
    if (item && item_.get()) {
        Engine::Debug::LogWarning("Cannot add item <b>" + item->gameObject()->name() + "</b>", this);
        Engine::Debug::LogWarning("    to the cell <b>" + gameObject()->name() + "</b>", this);
        Engine::Debug::LogWarning(
            "    The cell already contains item <b>" + item_->gameObject()->name() + "</b>", this);
        return;
    }
    AssignItem(item);
}

Cell* Cell::GetNeighbourCell(FieldDirection direction) const {
    return GetNeighbourCell(static_cast<int>(direction));
}

Cell* Cell::GetNeighbourCell(int direction) const {
    if (direction < 0 || direction >= FieldDirectionCount) {
        Engine::Debug::LogWarning("Unsupported direction '" + std::to_string(direction) +
                                      "' requested to get the neighbour of '" + gameObject()->name() + "'",
                                  this);
        return nullptr;
    }
    const CellField* f = Field.get();
    if (!f) return nullptr;
    const auto d = static_cast<size_t>(direction);
    return f->GetCell(Placement.X + FieldDirectionDX[d], Placement.Y + FieldDirectionDY[d]);
}

bool Cell::IsNeighbour(const Cell* cell) const {
    // A cell is not its own neighbour, and cells of different fields never are, whatever their
    // placements.
    if (!cell || cell == this || cell->Field.get() != Field.get()) return false;
    const int dx = std::abs(cell->Placement.X - Placement.X), dy = std::abs(cell->Placement.Y - Placement.Y);
    // Diagonals count: (2,3) and (3,4) are neighbours, (2,3) and (4,3) are not.
    return dx <= 1 && dy <= 1;
}

// The walk starts with the next cell, so this cell's own vacancy is not asked. It stops at the
// first missing or occupied cell, and the result is null when that is the very first one.
Cell* Cell::GetFurthestAccessibleVacant(FieldDirection direction) const {
    Cell* last = nullptr;
    for (const Cell* at = this;;) {
        Cell* next = at->GetNeighbourCell(direction);
        if (!next || !next->Vacant()) break;
        last = next;
        at = next;
    }
    return last;
}

int Cell::DepthBelow(const Cell* diagonal) const {
    if (!diagonal) return -1;
    int row = -1;
    // The field is asked first for the bottom of the vacant run that starts one row under the
    // diagonal cell; when it gives no answer, the cells are walked one by one. Rows count upwards,
    // so a smaller result is deeper.
    if (const CellField* f = Field.get();
        f && f->VacantRunBottom(diagonal->Placement.X, diagonal->Placement.Y - 1, row))
        return row;
    const Cell* deepest = diagonal->GetFurthestAccessibleVacant(FieldDirection::Down);
    return deepest ? deepest->Placement.Y : -1;
}

void Cell::Drop() {
    CellItem* item = item_.get();
    if (!item) return;
    Cell* down = GetNeighbourCell(FieldDirection::Down);
    if (!down) return;
    Cell* left = GetNeighbourCell(FieldDirection::Left);
    Cell* right = GetNeighbourCell(FieldDirection::Right);
    Cell* leftDown = GetNeighbourCell(FieldDirection::LeftDown);
    Cell* rightDown = GetNeighbourCell(FieldDirection::RightDown);

    // Flags of missing side cells stay false. For example, a card at (2,3) resting on another
    // card, with (1,2) vacant, no card in (1,3) and the right side closed, steps to (1,2).
    DropSurroundings s;
    s.hasDown = true;
    s.downVacant = down->Vacant();
    s.downBlocking = down->Blocking;
    s.leftDownAvailable = Available(leftDown);
    s.rightDownAvailable = Available(rightDown);
    s.leftHasItem = left && left->Item();
    s.leftBlocking = left && left->Blocking;
    s.rightHasItem = right && right->Item();
    s.rightBlocking = right && right->Blocking;
    const bool deepest = Field && Field->FlowToTheDeepestAdjacentCell;
    const DropStep step = BoardRules::ChooseDropStep(s, deepest, [&](DropSurroundings& d) {
        d.leftDepthRow = DepthBelow(leftDown);
        d.rightDepthRow = DepthBelow(rightDown);
    });
    Cell* target = step == DropStep::Down        ? down
                   : step == DropStep::LeftDown  ? leftDown
                   : step == DropStep::RightDown ? rightDown
                                                 : nullptr;
    if (!target) return;

    BoardSounds::cellDown(1.0f);
    // The chosen target is vacant, so SetItem accepts the card. For a moment both cells hold it,
    // and the field counts it in once and then out once, leaving its total unchanged.
    target->SetItem(item);
    SetItem(nullptr);
    // The mark goes on the cell the card leaves, not on the one it enters, and stays until the
    // tween completes or Collapse ends the step early.
    SetStacking(true);

    // The grid changed at once; the picture follows.
    Engine::Transform* t = item->transform();
    const float duration = Field ? Field->ItemStepDuration : 0.2f;
    const Engine::Vector3 end = target->GetItemPosition();
    Tweening::TweenHandle move;
    if (step == DropStep::Down) {
        move = Tweening::DOMove(t, end, duration);
    } else {
        const Engine::Vector3 start = t->position();
        const float a = Field ? Field->ItemStepArching : 0.75f;
        // The bend takes the share a of the sideways way but only 1 - a of the fall. With a =
        // 0.75, a step from (0,0) to (1,-1) bends at (0.75,-0.25), so the card slides over the
        // edge before it drops.
        const Engine::Vector3 bend{start.x + (end.x - start.x) * a, start.y + (end.y - start.y) * (1.0f - a),
                                   start.z + (end.z - start.z) * 0.5f};
        const std::array<Engine::Vector3, 2> points{bend, end};
        Tweening::PathOptions options;
        options.type = Tweening::PathType::CatmullRom;
        options.resolution = 10;
        move = Tweening::DOPath(t, points, duration, options);
    }
    // The tween finishes later, when either cell or the card may be gone, so the callback holds
    // references and tests them instead of keeping raw pointers.
    Engine::Ref<Cell> self(this), landing(target);
    Engine::Ref<CellItem> stepping(item);
    // Lets Collapse find the cell that is still marked as stacking if the card is collected before
    // it lands.
    item->stepFrom_ = self;
    move.SetEase(Tweening::Ease::Linear).OnComplete([self, landing, stepping] {
        Cell* cell = self.get();
        if (!cell) return;
        // The card may already have begun another step from a different cell; that newer record
        // must be kept.
        if (stepping && stepping->stepFrom_ == self) stepping->stepFrom_.Reset();
        cell->SetStacking(false);
        if (CellField* f = cell->Field.get()) f->NotifyItemStepped();
        // The landing cell may have been emptied in the meantime, and then there is nothing to
        // squash. Otherwise the card found there now is the one animated.
        if (!landing || !landing->Item()) return;
        Engine::Transform* card = landing->Item()->transform();
        Tweening::DOScale(card, Engine::Vector3(1.2f, 0.8f, 1.0f), 0.1f);
        // Delayed by the 0.1 s of the squash, so that the two scale tweens run one after the
        // other.
        Tweening::DOScale(card, 1.0f, 0.3f).SetDelay(0.1f).SetEase(Tweening::Ease::OutBounce);
    });
}

// With no card in the cell only the sound plays, and onComplete is not called.
void Cell::Collapse(float flyDelay, std::function<void()> onComplete) {
    if (CellItem* item = item_.get()) {
        // A card collected in the middle of a step never lands: its step is over now, or the
        // refill would wait for it forever.
        if (Cell* from = item->stepFrom_.get()) {
            item->stepFrom_.Reset();
            from->SetStacking(false);
            // The notice carries the field rather than this cell, so it does not depend on the
            // cell still being there.
            Engine::Ref<CellField> field = Field;
            com::DelayedAction(0.0f, [field] {
                if (field) field->NotifyItemStepped();
            });
        }
        Invoke(kPuffEffect.name(), flyDelay + 0.25f);
        Engine::Ref<Cell> self(this);
        item->FlyToPlayer(flyDelay, [self, onComplete = std::move(onComplete)] {
            // The caller's callback runs first and does not need the cell; the damage follows only
            // if the cell still exists.
            if (onComplete) onComplete();
            if (Cell* cell = self.get()) cell->DamageSurroundingCells();
        });
        // The cell is emptied as the flight is set up, not on arrival, so it can be refilled while
        // the collected card is still on its way.
        AssignItem(nullptr);
    }
    BoardSounds::chainSuccess(1.0f);
}

void Cell::PuffEffect() {
    if (!CollapseCellEffect) return;
    Engine::Transform* fx = Field && Field->FxGroup ? Field->FxGroup.get() : nullptr;
    const Engine::Vector3 at = GetItemPosition() - Engine::Vector3::forward() * 6.0f;
    // The position is in world space, and the last false keeps the effect's own scale instead of
    // taking that of its parent.
    Engine::ParticleSystem* puff = CollapseCellEffect.Instantiate(fx, at, {}, false, false);
    if (puff) Engine::Object::Destroy(puff->gameObject(), 1.0f);
}

void Cell::DamageSurroundingCells() {
    // Only the four straight neighbours are hit; tiles on the diagonals are left alone.
    for (FieldDirection d :
         {FieldDirection::Down, FieldDirection::Up, FieldDirection::Right, FieldDirection::Left})
        if (Cell* n = GetNeighbourCell(d)) n->DamageCell(1);
}

void Cell::DamageCell(int damage) {
    // Once a tile breaks, Blocking is false, so later hits return here without sound or effect.
    if (!Breakable || !Blocking) return;
    Health -= damage;
    BoardSounds::breakablePreBreak(1.0f);

    Engine::SpriteRenderer* overlay = BackgroundExtraObject.get();
    if (overlay) {
        Engine::Transform* t = overlay->transform();
        if (OriginalPosition == Engine::Vector3::zero()) OriginalPosition = t->localPosition();
        // A punch still running would go on writing the position, so it is stopped before the
        // overlay is put back.
        Tweening::DOKill(t);
        t->SetLocalPosition(OriginalPosition);
        Engine::Vector3 direction = punchPostionVector;
        // Each axis flips its sign on its own with an even chance, which gives up to eight punch
        // directions.
        for (int axis = 0; axis < 3; ++axis)
            if (Engine::Random::Range(0, 100) < 50) direction[axis] = -direction[axis];
        const float duration = Engine::Random::Range(punchDuration.x, punchDuration.y);
        // The upper bound of an integer range is excluded: the default 10 to 20 yields 10 to 19.
        const int vib = Engine::Random::Range(static_cast<int>(vibrato.x), static_cast<int>(vibrato.y));
        Tweening::DOPunchPosition(t, direction, duration, vib, elasticity).SetEase(Ease);
    }

    if (Health <= 0) {
        // The tile stops blocking at once, so a card may move in while the overlay is still shown
        // for another 0.18 s.
        Blocking = false;
        if (overlay) {
            Engine::Ref<Engine::SpriteRenderer> ref(overlay);
            com::DelayedAction(0.18f, [ref] {
                if (ref) ref->gameObject()->SetActive(false);
            });
            Tweening::DOScale(overlay->transform(), 1.2f, 0.03f).SetEase(Tweening::Ease::Flash);
        }
        if (DestructionCellEffect) DestructionCellEffect->Play();
        BoardSounds::breakableBreak(1.0f);
        return;
    }
    if (DamageCellEffect) DamageCellEffect->Play();
    if (overlay) {
        overlay->gameObject()->SetActive(true);
        const CellField* f = Field.get();
        // The sprite index is the remaining health less one: a tile with Health 2 hit once has 1
        // left and shows sprite 0, and the next hit breaks it.
        overlay->sprite = f ? f->BreakableSprite(Health - 1) : nullptr;
    }
}

// Switches just the shape and the collider; the card, the blocking state and the place in the grid
// stay as they are.
void Cell::SetActive(bool doSet) {
    if (Shape) Shape->SetActive(doSet);
    if (Collider) Collider->SetEnabled(doSet);
}

Engine::Vector3 Cell::GetItemPosition() const {
    return transform()->position();
}

void Cell::SnapItem(CellItem* item) {
    // Without an argument the cell's own card is placed; a card passed in is moved here even if
    // the cell does not hold it.
    CellItem* which = item ? item : item_.get();
    if (which) which->transform()->SetPosition(GetItemPosition());
}

// Touches: the board decides (it knows whether it takes input and whether a chain is drawn).
void Cell::MouseDown() {
    if (CellField* f = Field.get()) f->CellMouseDown(this);
}
void Cell::MouseUp() {
    if (CellField* f = Field.get()) f->CellMouseUp(this);
}
void Cell::MouseEnter() {
    if (CellField* f = Field.get()) f->CellMouseEnter(this);
}
void Cell::MouseExit() {
    if (CellField* f = Field.get()) f->CellMouseExit(this);
}
void Cell::MouseOver() {
    if (CellField* f = Field.get()) f->CellMouseOver(this);
}

} // namespace Belmaro
