#pragma once
// The chain under the player's finger: adjacent cards of one kind (eight directions) plus at
// most one power-up, with one step of backtracking, its line, highlighting, haptics and the
// finisher-ready feedback.
#include "audio/HapticEffect.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Event.h"
#include "engine/render/LineRenderer.h"
#include "framework/Managed.h"
#include "linekit/Line.h"

#include <functional>
#include <memory>
#include <vector>

namespace Belmaro {

class Cell;
class CellField;

class CollectionChain : public Keel::Managed {
public:
    Engine::Event<Cell*> OnChainBegin;
    // Draws the line kit's mesh; its object is the line shown and hidden with the chain.
    Engine::Ref<Engine::LineRenderer> Line;
    std::vector<std::shared_ptr<HapticEffect>> HapticsSoft;
    std::vector<std::shared_ptr<HapticEffect>> HapticsHard;
    Engine::Ref<Engine::ParticleSystem> LowFinisherReadyEffect;
    Engine::Ref<Engine::ParticleSystem> MedFinisherReadyEffect;
    Engine::Ref<Engine::ParticleSystem> HighFinisherReadyEffect;
    int ChainItemId = -1;
    std::vector<Engine::Ref<Cell>> Cells;

    // The line's half thickness in board units, and its colour by the chain's kind (a chain of a
    // power-up alone, or a kind without an entry, takes the line's own colour). Scene data.
    float LineRadius = 0.05f;
    std::vector<Engine::Color> KindLineColors;
    // The colour the line is drawn in for the chain as it stands.
    Engine::Color LineColor() const;

    int CurrentChainLength() const { return static_cast<int>(Cells.size()); }

    void Reset();
    void Begin(Cell* startingCell);
    void EnterCell(Cell* cell);
    void ExitCell(Cell*) {}
    void OverCell(Cell*) {}
    void End();
    std::vector<Cell*> CollectCells(const std::function<bool(Cell*)>& predicate = {}) const;
    bool ContainsFinisherPowerup() const;

    // The board whose cards the chain dims; the board sets itself here.
    void SetField(CellField* field);
    CellField* Field() const { return field_.get(); }
    // The line kit's line as last drawn (segments between the chain's cards).
    const LineKit::Line& LineShape() const { return line_; }

    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    bool Contains(const Cell* cell) const;
    void AddCell(Cell* cell);
    void RemoveCell(Cell* cell);
    void UpdateDisplay();
    int ChainItemID() const;
    void PlayChangeHaptics() const;
    void ShowLine(bool show);

    LineKit::Line line_;
    Engine::Ref<CellField> field_;
};

} // namespace Belmaro
