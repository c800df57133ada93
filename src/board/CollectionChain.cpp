/*
 * Builds the chain as the finger enters cells. Begin empties it, EnterCell decides whether a cell
 * joins, steps back or is ignored, and AddCell and RemoveCell change the list before refreshing
 * highlights, line and haptics. After each accepted or refused entry the chain's kind is worked
 * out again and passed to the board, which accents its cards by it. End switches off the looks but
 * keeps the cells, so CollectCells can still read them until Reset or Begin.
 */
#include "board/CollectionChain.h"

#include "audio/Haptics.h"
#include "board/BoardSounds.h"
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"

#include <algorithm>

namespace Belmaro {

void CollectionChain::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Line", Line);
    g.Heading("Effects");
    g.Field("LowFinisherReadyEffect", LowFinisherReadyEffect);
    g.Field("MedFinisherReadyEffect", MedFinisherReadyEffect);
    g.Field("HighFinisherReadyEffect", HighFinisherReadyEffect);
}

void CollectionChain::SetField(CellField* field) {
    field_.Reset(field);
}

bool CollectionChain::Contains(const Cell* cell) const {
    return std::any_of(Cells.begin(), Cells.end(),
                       [cell](const Engine::Ref<Cell>& c) { return c.get() == cell; });
}

void CollectionChain::Reset() {
    // Highlights are not touched here; End has to switch them off while the cells are still
    // listed.
    Cells.clear();
    UpdateDisplay();
}

void CollectionChain::Begin(Cell* startingCell) {
    Reset();
    EnterCell(startingCell);
}

void CollectionChain::EnterCell(Cell* cell) {
    if (!cell || !cell->Collectible()) return;
    if (Cells.empty()) {
        // Raised before the cell is added, so a listener that looks at the chain finds it empty.
        OnChainBegin.Invoke(cell);
        AddCell(cell);
        ShowLine(true);
        ChainItemId = ChainItemID();
        BoardSounds::chainStart(1.0f);
    } else if (Contains(cell)) {
        // Back onto the previous card removes the last one; older cards are ignored, so a
        // chain never crosses itself.
        if (Cells.size() >= 2 && Cells[Cells.size() - 2].get() == cell) RemoveCell(Cells.back().get());
    } else if (cell->IsNeighbour(Cells.back().get())) {
        const bool hasPowerup = ContainsFinisherPowerup();
        if (hasPowerup) BoardSounds::finisherPowerUpCellAdd(1.0f);
        CellItem* card = cell->Item();
        // A finisher joins a chain of any kind, but only while the chain holds no power-up. A
        // chain of a power-up alone has kind -1 and takes any card: after a card of kind 3 joins,
        // one of kind 5 is refused.
        if (dynamic_cast<CellPowerupFinisher*>(card)) {
            if (!hasPowerup) AddCell(cell);
        } else if (ChainItemId == -1 || card->Id == ChainItemId) {
            AddCell(cell);
        }
    }
    // Stepping back can change the kind too: power-up, then kind 3, then back to the power-up
    // gives -1 again, and the chain is open to every kind.
    ChainItemId = ChainItemID();
    if (CellField* f = field_.get()) f->AccentItems(ChainItemId);
}

void CollectionChain::AddCell(Cell* cell) {
    if (Contains(cell)) return;
    Cells.emplace_back(cell);
    // All cards are called again, not just the new one, because the longer chain may have reached
    // another finisher power and each card picks its effect from the current length.
    for (auto& c : Cells)
        if (c && c->Item()) c->Item()->Highlight(true);
    UpdateDisplay();
    BoardSounds::chainAddCell(1.0f);
    PlayChangeHaptics();

    // A chain that holds a power-up gives no finisher-ready feedback.
    if (ContainsFinisherPowerup()) return;
    const OrvexGameConfig& config = Balance::Config;
    const int length = CurrentChainLength();
    struct Ready {
        int length;
        Engine::ParticleSystem* effect;
        const SoundCue* sound;
        float dipOut;
    };
    const Ready levels[] = {
        {config.LowFinisherChainCount, LowFinisherReadyEffect.get(), &BoardSounds::finisherChainLow, 0.35f},
        {config.MedFinisherChainCount, MedFinisherReadyEffect.get(), &BoardSounds::finisherChainMed, 0.5f},
        {config.HighFinisherChainCount, HighFinisherReadyEffect.get(), &BoardSounds::finisherChainHigh,
         0.75f},
    };
    for (const Ready& r : levels) {
        // Equality, not "at least", so a level is announced on the step that reaches it. With a
        // count of 5, the fifth card triggers it and the sixth does not; stepping back to 4 and
        // adding one triggers it again.
        if (length != r.length) continue;
        if (r.effect) {
            r.effect->transform()->SetPosition(cell->GetItemPosition());
            r.effect->Play();
        }
        (*r.sound)(1.0f);
        BoardSounds::RunFinisherChainSeq(0.05f, r.dipOut);
    }
}

void CollectionChain::RemoveCell(Cell* cell) {
    auto it = std::find_if(Cells.begin(), Cells.end(),
                           [cell](const Engine::Ref<Cell>& c) { return c.get() == cell; });
    if (it == Cells.end()) return;
    // Erased before the highlights are refreshed, so the remaining cards read the shorter length
    // and can fall back to a lower finisher effect.
    Cells.erase(it);
    if (cell->Item()) cell->Item()->Highlight(false);
    for (auto& c : Cells)
        if (c && c->Item()) c->Item()->Highlight(true);
    UpdateDisplay();
    PlayChangeHaptics();
    BoardSounds::chainRemoveCell(1.0f);
}

void CollectionChain::End() {
    for (auto& c : Cells)
        if (c && c->Item()) c->Item()->Highlight(false);
    ShowLine(false);
    BoardSounds::chainEnd(1.0f);
}

std::vector<Cell*> CollectionChain::CollectCells(const std::function<bool(Cell*)>& predicate) const {
    std::vector<Cell*> out;
    out.reserve(Cells.size());
    // Keeps the order in which the chain was drawn, skips cells that no longer exist, and takes
    // all the rest when the predicate is empty.
    for (const auto& c : Cells)
        if (Cell* cell = c.get(); cell && (!predicate || predicate(cell))) out.push_back(cell);
    return out;
}

bool CollectionChain::ContainsFinisherPowerup() const {
    // Tests for the base type, so any CellPowerup counts, not only a finisher. An empty cell gives
    // a null cast and does not count.
    return std::any_of(Cells.begin(), Cells.end(),
                       [](const Engine::Ref<Cell>& c) { return c && dynamic_cast<CellPowerup*>(c->Item()); });
}

int CollectionChain::ChainItemID() const {
    // The first card with a kind speaks for the whole chain, since EnterCell lets only one kind
    // in; power-ups are passed over.
    for (const auto& c : Cells)
        if (c && c->Item() && c->Item()->Id != -1) return c->Item()->Id;
    return -1;
}

void CollectionChain::PlayChangeHaptics() const {
    // Callers change the list first, so the new length picks between soft and hard.
    const bool soft = CurrentChainLength() < GameDatabase::Global().SoftHapticsChainLength;
    const auto& list = soft ? HapticsSoft : HapticsHard;
    if (list.empty()) return;
    Haptics::PlayEffect(list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))]);
}

void CollectionChain::ShowLine(bool show) {
    if (Line) Line->gameObject()->SetActive(show);
}

Engine::Color CollectionChain::LineColor() const {
    const int kind = ChainItemID();
    // The kind is used as an index, so both ends are checked: -1 and, with four entries, kind 4
    // both take the fallback below.
    if (kind >= 0 && kind < static_cast<int>(KindLineColors.size()))
        return KindLineColors[static_cast<size_t>(kind)];
    return Line ? Line->startColor : Engine::Color::white();
}

void CollectionChain::UpdateDisplay() {
    line_.Clear();
    // One segment per neighbouring pair, so four cells give three. Written as i + 1 < size()
    // because size() - 1 would wrap round on an empty chain.
    for (size_t i = 0; i + 1 < Cells.size(); ++i) {
        const Cell* a = Cells[i].get();
        const Cell* b = Cells[i + 1].get();
        if (!a || !b) continue;
        // The card's own position is preferred, as it can differ from the cell's; the cell stands
        // in when it holds no card.
        const Engine::Vector3 from = a->Item() ? a->Item()->transform()->position() : a->GetItemPosition();
        const Engine::Vector3 to = b->Item() ? b->Item()->transform()->position() : b->GetItemPosition();
        line_.AddSegment(from, to, LineRadius, true);
    }
    line_.color = LineColor();
    line_.Apply();
    // Checked only now, so line_ is up to date for LineShape even when there is no renderer.
    if (!Line) return;
    const LineKit::LineMesh& mesh = line_.Mesh();
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Color> colors;
    positions.reserve(mesh.vertices.size());
    colors.reserve(mesh.vertices.size());
    // Copied in vertex order, one position and one colour each, so that mesh.indices fits both
    // lists unchanged.
    for (const LineKit::LineVertex& v : mesh.vertices) {
        positions.push_back(v.position);
        colors.push_back(v.color);
    }
    Line->SetMesh(std::move(positions), std::move(colors), mesh.indices);
}

} // namespace Belmaro
