#pragma once
// The board's decisions that need no scene: which way a card steps down, which card kind is
// generated next, whether any chain can be drawn, and where the shuffle sends each card.
// The components (Cell, CellField) gather the facts and call these; every random draw comes
// from the engine's one generator, in the order the rules describe.
#include "board/FieldDirection.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Belmaro {

// One cell step of gravity.
enum class DropStep { None, Down, LeftDown, RightDown };

// What a card looks at before it steps down. A missing neighbour reads as not available,
// not vacant, not blocking and without a card.
struct DropSurroundings {
    bool hasDown = false; // false on the bottom row
    bool downVacant = false;
    bool downBlocking = false;
    bool leftDownAvailable = false; // exists and vacant
    bool rightDownAvailable = false;
    bool leftHasItem = false;
    bool leftBlocking = false;
    bool rightHasItem = false;
    bool rightBlocking = false;
    // Row of the furthest vacant cell straight below the diagonal cell, -1 when even the first
    // step down from it is impossible. Asked only when both diagonals are open.
    int leftDepthRow = -1;
    int rightDepthRow = -1;
};

class BoardRules {
public:
    // The step of a card whose cell has these surroundings. `depth` is called at most once, and
    // only when both diagonals are open and the deeper side decides; it fills the depth rows.
    template <class DepthFn>
    static DropStep ChooseDropStep(DropSurroundings s, bool flowToTheDeepestAdjacentCell, DepthFn&& depth) {
        if (!s.hasDown) return DropStep::None;
        if (s.downVacant) return DropStep::Down;
        if (!s.leftDownAvailable && !s.rightDownAvailable) return DropStep::None;
        const bool left = s.leftDownAvailable && !s.leftHasItem && !(s.leftBlocking && s.downBlocking);
        const bool right = s.rightDownAvailable && !s.rightHasItem && !(s.rightBlocking && s.downBlocking);
        if (left && right) {
            if (!flowToTheDeepestAdjacentCell) return RandomSide();
            depth(s);
            return DeeperSide(s.leftDepthRow, s.rightDepthRow);
        }
        if (left) return DropStep::LeftDown;
        if (right) return DropStep::RightDown;
        return DropStep::None;
    }
    static DropStep ChooseDropStep(const DropSurroundings& s, bool flowToTheDeepestAdjacentCell) {
        return ChooseDropStep(s, flowToTheDeepestAdjacentCell, [](DropSurroundings&) {});
    }
    // Both diagonals open: the side whose vacant run reaches lower, else a coin toss.
    static DropStep DeeperSide(int leftDepthRow, int rightDepthRow);
    // A random integer in [0, 2): 0 picks the left diagonal, 1 the right one.
    static DropStep RandomSide();

    // The template index of the next generated card. `templateIds` are the Ids of the card
    // templates in database order; limit entry i (with `id` and `maxAmount`) stops kind i
    // (`counts[i]`, the cards of that kind on the board) by removing the value `id` from the
    // candidates. With no candidate left any template may be chosen. One random draw; no
    // allocation or copy for up to MaxKindsOnStack templates.
    static constexpr size_t MaxKindsOnStack = 32;
    // For each id, the templates (as bits, up to MaxKindsOnStack) that carry it; a board builds it
    // once for its templates, so a card's choice looks no id up.
    struct TemplateIdMasks {
        static constexpr int DirectIds = 32;
        std::array<uint32_t, DirectIds> byId{};
        static TemplateIdMasks Of(const std::vector<int>& templateIds) {
            TemplateIdMasks m;
            for (size_t j = 0; j < templateIds.size() && j < MaxKindsOnStack; ++j)
                if (templateIds[j] >= 0 && templateIds[j] < DirectIds)
                    m.byId[static_cast<size_t>(templateIds[j])] |= uint32_t{1} << j;
            return m;
        }
        uint32_t Find(int id, const std::vector<int>& templateIds) const {
            return id >= 0 && id < DirectIds ? byId[static_cast<size_t>(id)] : Scan(id, templateIds);
        }
        static uint32_t Scan(int id, const std::vector<int>& templateIds) {
            uint32_t bits = 0;
            for (size_t j = 0; j < templateIds.size() && j < MaxKindsOnStack; ++j)
                if (templateIds[j] == id) bits |= uint32_t{1} << j;
            return bits;
        }
    };
    // `masks`, when given, must be TemplateIdMasks::Of(templateIds).
    template <class Entry>
    static int PickTemplateIndex(const std::vector<int>& templateIds, const std::vector<Entry>& limits,
                                 const std::vector<int>& counts, const TemplateIdMasks* masks = nullptr) {
        if (templateIds.size() > MaxKindsOnStack) return PickTemplateIndexLarge(templateIds, limits, counts);
        // The candidates are the templates in order, as bits; a kind at its limit clears the first
        // candidate left with its id. A board fill asks this once a card, so no list is copied.
        // Once no candidate is left nothing more is cleared, so they are counted at the end.
        const size_t size = templateIds.size();
        uint32_t left = size == 32 ? ~0u : (uint32_t{1} << size) - 1;
        const Entry* limit = limits.data();
        const int* count = counts.data();
        const size_t limited = limits.size(), counted = counts.size();
        for (size_t i = 0; i < limited; ++i) {
            if ((i < counted ? count[i] : 0) < limit[i].maxAmount) continue;
            const int id = limit[i].id;
            const uint32_t m =
                left & (masks ? masks->Find(id, templateIds) : TemplateIdMasks::Scan(id, templateIds));
            left &= ~(m & (~m + 1)); // the first of them
        }
        return DrawLeft(templateIds, left, static_cast<size_t>(std::popcount(left)));
    }
    // The same with the limits as two lists.
    static int PickTemplateIndex(const std::vector<int>& templateIds, const std::vector<int>& limitIds,
                                 const std::vector<int>& maxAmounts, const std::vector<int>& counts);

    // Whether a chain of `length` cards can be drawn: cards adjacent in the eight directions, of
    // one kind plus at most one power-up (kind Powerup), never crossing itself, as a finger may
    // draw it. `idAt(x, y)` gives the kind of the collectible card in the live cell (x, y), or
    // NoCard. Rows 0 .. liveRows - 1 are live; the row above them (the spawn row) is never read.
    // Every cell is read once.
    static constexpr int NoCard = -2;
    static constexpr int Powerup = -1;
    template <class IdAt> static bool ChainsPresent(int width, int liveRows, int length, IdAt&& idAt) {
        std::vector<int> kinds(static_cast<size_t>(std::max(0, width * liveRows)), NoCard);
        for (int y = 0; y < liveRows; ++y)
            for (int x = 0; x < width; ++x)
                kinds[static_cast<size_t>(x + y * width)] = idAt(x, y);
        return FindChain(kinds, width, liveRows, length, nullptr);
    }
    // The same on a grid of kinds (x + y * width); `path`, when given, receives the chain's cells
    // in drawing order. A chain of one card is any card; a length below 1 asks for none.
    static bool FindChain(const std::vector<int>& kinds, int width, int rows, int length,
                          std::vector<int>* path, int firstStart = 0);

    // The shuffle's destinations: result[i] is the position (in the same list) of the cell card i
    // moves to. Card by card, among the cells not yet taken, those other than the card's own are
    // candidates in list order and one is drawn uniformly; only when the card's own cell is the one
    // left does it stay. O(n log n): the taken cells live in a Fenwick tree, so the k-th free cell
    // is found without walking the list.
    static std::vector<int> ShuffleAssignment(int count);
    // The shuffle for a board: `cells` are the grid cells (x + y * width, rows 0 .. rows - 1) that
    // hold the cards of `kinds`, in the same order; every other grid cell holds no card. Drawn as
    // ShuffleAssignment, drawn again a few times when the result has no chain of `length`, then
    // mended by swapping destinations so that such a chain lies on the board whenever its cards
    // and cells allow one. A board that cannot hold one keeps the last draw.
    static std::vector<int> ShuffleAssignmentWithChain(int width, int rows, int length,
                                                       const std::vector<int>& cells,
                                                       const std::vector<int>& kinds);
    static constexpr int ShuffleRedraws = 4;

    // The candidate drawn uniformly among the `count` ids whose bits are set in `left`, or any
    // template index when there is none.
    static int DrawLeft(const std::vector<int>& ids, uint32_t left, size_t count) {
        if (count == 0) return Engine::Random::Range(0, static_cast<int>(ids.size()));
        int k = Engine::Random::Range(0, static_cast<int>(count));
        for (uint32_t m = left;; m &= m - 1)
            if (k-- == 0) return ids[static_cast<size_t>(std::countr_zero(m))];
    }

private:
    // A candidate drawn uniformly, or any template index when there is no candidate.
    static int Draw(const int* candidates, size_t count, size_t templates);
    template <class Entry>
    static int PickTemplateIndexLarge(const std::vector<int>& templateIds, const std::vector<Entry>& limits,
                                      const std::vector<int>& counts) {
        std::vector<int> candidates = templateIds;
        for (size_t i = 0; i < limits.size(); ++i) {
            const int count = i < counts.size() ? counts[i] : 0;
            if (count < limits[i].maxAmount) continue;
            auto it = std::find(candidates.begin(), candidates.end(), limits[i].id);
            if (it != candidates.end()) candidates.erase(it);
        }
        return Draw(candidates.data(), candidates.size(), templateIds.size());
    }
};

} // namespace Belmaro
