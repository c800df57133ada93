#pragma once
// One square of the board: its place, the card lying in it, blocking tiles (optionally breakable)
// and holes, the eight neighbours, the one-cell fall of its card and the collapse of a collected
// card with the damage it does to the breakable tiles beside it.
#include "board/BoardTemplate.h"
#include "board/CellPlacement.h"
#include "board/FieldDirection.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/NonUIObject.h"
#include "tween/Ease.h"

#include <functional>

namespace Belmaro {

class CellField;
class CellItem;

class Cell : public Keel::NonUIObject {
public:
    // Defined out of line, so that AddComponent<Cell>() does not zero the whole cell before
    // constructing it: every field here has its initialiser.
    Cell();

    // Settings of the cell template.
    bool Breakable = false;
    int Health = 2;
    bool Empty = false;
    Engine::Ref<Engine::SphereCollider> Collider;
    Engine::Ref<Engine::GameObject> Shape;
    Engine::Ref<Engine::SpriteRenderer> Background;
    Engine::Ref<Engine::SpriteRenderer> BackgroundExtraObject;
    Engine::Ref<Engine::GameObject> DebugShape;
    Engine::Ref<Engine::TextMesh> DebugPlacementText;
    BoardTemplate<Engine::ParticleSystem> CollapseCellEffect;
    Engine::Ref<Engine::ParticleSystem> DestructionCellEffect;
    Engine::Ref<Engine::ParticleSystem> DamageCellEffect;
    bool DebugInfo = false;
    Engine::Color GizmoColorVacant = Engine::Color::yellow();
    Engine::Color GizmoColorOccupied = Engine::Color::green();
    Engine::Vector3 punchPostionVector{0.1f, 0.1f, 0.1f};
    Engine::Vector2 punchDuration{0.3f, 0.5f};
    Engine::Vector2 vibrato{10, 20};
    float elasticity = 0.4f;
    Tweening::Ease Ease = Tweening::Ease::InOutFlash;

    // State.
    CellPlacement Placement;
    CellItem* Item() const { return item_.get(); }
    bool Stacking() const { return stacking_; }
    void SetStacking(bool value);
    bool Blocking = false;
    Engine::Vector3 OriginalPosition{};
    Engine::Ref<CellField> Field;

    // Not in the board's hidden spawn row.
    bool Live() const;
    bool Vacant() const { return !item_ && !Blocking && !Empty; }
    bool Collectible() const { return !Blocking && item_ && !Empty; }
    static bool Available(const Cell* cell) { return cell && cell->Vacant(); }

    void Initialize(CellField* field, CellPlacement placement);
    // Refused with a warning when the cell already holds a card; none always clears it.
    void SetItem(CellItem* item);
    Cell* GetNeighbourCell(FieldDirection direction) const;
    Cell* GetNeighbourCell(int direction) const;
    bool IsNeighbour(const Cell* cell) const;
    Cell* GetFurthestAccessibleVacant(FieldDirection direction) const;
    // One step of gravity for the card.
    void Drop();
    // Sends the card to the player's fighter; `onComplete` runs when it arrives.
    void Collapse(float flyDelay, std::function<void()> onComplete);
    void SetActive(bool doSet);
    Engine::Vector3 GetItemPosition() const;
    void SnapItem(CellItem* item = nullptr);

    void Construct() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
    void MouseDown() override;
    void MouseUp() override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseOver() override;
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;

private:
    friend class CellField;
    void DamageCell(int damage);
    void DamageSurroundingCells();
    void PuffEffect();
    // Takes or drops the card without the occupancy check, keeping the board's counts.
    void AssignItem(CellItem* item);
    // Row of the furthest vacant cell below `diagonal`, or -1 (see GetFurthestAccessibleVacant).
    int DepthBelow(const Cell* diagonal) const;

    Engine::Ref<CellItem> item_;
    bool stacking_ = false;
};

} // namespace Belmaro
