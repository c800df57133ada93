/*
 * Works out card placement on plain integers: which side a drop takes, which template is drawn,
 * how a board is reshuffled and whether a grid holds a chain. ShuffleAssignmentWithChain ties the
 * shuffle code together: it draws with ShuffleAssignment, tests with FindChain and, when its
 * redraws are used up, swaps cards to build a chain where it can. Randomness comes from
 * Engine::Random, so adding or reordering a draw shifts the results of later ones.
 */
#include "board/BoardRules.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <map>

namespace Belmaro {

DropStep BoardRules::RandomSide() {
    return Engine::Random::Range(0, 2) == 0 ? DropStep::LeftDown : DropStep::RightDown;
}

// A negative row rules its side out, and otherwise the smaller row wins: 1 against 3 goes left. A
// random draw is made only on a tie or when both rows are negative.
DropStep BoardRules::DeeperSide(int leftDepthRow, int rightDepthRow) {
    const bool noLeft = leftDepthRow < 0, noRight = rightDepthRow < 0;
    if (noLeft && noRight) return RandomSide();
    if (noLeft) return DropStep::RightDown;
    if (noRight) return DropStep::LeftDown;
    if (leftDepthRow < rightDepthRow) return DropStep::LeftDown;
    if (rightDepthRow < leftDepthRow) return DropStep::RightDown;
    return RandomSide();
}

int BoardRules::Draw(const int* candidates, size_t count, size_t templates) {
    // Without candidates the draw covers all template indices and `candidates` is not read. Both
    // draws rely on Range leaving out its upper bound.
    if (count == 0) return Engine::Random::Range(0, static_cast<int>(templates));
    return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(count)))];
}

int BoardRules::PickTemplateIndex(const std::vector<int>& templateIds, const std::vector<int>& limitIds,
                                  const std::vector<int>& maxAmounts, const std::vector<int>& counts) {
    struct Entry {
        int id, maxAmount;
    };
    std::vector<Entry> limits;
    // The shorter list decides: ids {4, 7} with amounts {2} limit only id 4.
    for (size_t i = 0; i < std::min(limitIds.size(), maxAmounts.size()); ++i)
        limits.push_back({limitIds[i], maxAmounts[i]});
    return PickTemplateIndex(templateIds, limits, counts);
}

namespace {

// Free positions 0 .. n-1 with rank queries in O(log n).
class FreeSlots {
public:
    // A binary indexed tree: entry i sums the free flags of the i & -i positions ending at i.
    // Handing each sum on to its parent builds it in one pass; n = 5 gives 1, 2, 1, 4, 1.
    explicit FreeSlots(int n)
        : n_(n), tree_(static_cast<size_t>(n) + 1, 0), free_(static_cast<size_t>(n), 1) {
        for (int i = 1; i <= n; ++i) {
            tree_[static_cast<size_t>(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= n) tree_[static_cast<size_t>(parent)] += tree_[static_cast<size_t>(i)];
        }
        for (step_ = 1; step_ * 2 <= n; step_ *= 2) {
        }
    }
    bool IsFree(int i) const { return free_[static_cast<size_t>(i)] != 0; }
    // Free positions before i.
    int Rank(int i) const {
        int sum = 0;
        for (int k = i; k > 0; k -= k & -k)
            sum += tree_[static_cast<size_t>(k)];
        return sum;
    }
    // The free position with `k` free positions before it.
    int Select(int k) const {
        int pos = 0;
        // Strides halve from the largest power of two within n. With n = 5 and position 1 taken,
        // Select(2) refuses 4 (sum 3 > 2), steps to 2 (sum 1, k becomes 1), steps to 3 (sum 1, k
        // becomes 0) and returns 3. `k` must be below the number of free positions.
        for (int step = step_; step > 0; step /= 2) {
            const int next = pos + step;
            if (next <= n_ && tree_[static_cast<size_t>(next)] <= k) {
                pos = next;
                k -= tree_[static_cast<size_t>(next)];
            }
        }
        return pos; // 0-based: the (pos+1)-th tree entry
    }
    // Call once per position; a second call would subtract it from the sums again.
    void Take(int i) {
        free_[static_cast<size_t>(i)] = 0;
        for (int k = i + 1; k <= n_; k += k & -k)
            tree_[static_cast<size_t>(k)] -= 1;
    }

private:
    int n_;
    int step_ = 0;
    std::vector<int> tree_;
    std::vector<char> free_;
};

} // namespace

// Returns a permutation: result[card] is the cell the card moves to. Cards choose in index order
// among free cells other than their own, so only the last can be stuck at home: with three cards,
// 0 to 1 and 1 to 0 leave card 2 in place.
std::vector<int> BoardRules::ShuffleAssignment(int count) {
    std::vector<int> result(static_cast<size_t>(std::max(count, 0)));
    if (count <= 0) return result;
    FreeSlots slots(count);
    int freeCount = count;
    for (int card = 0; card < count; ++card) {
        const bool ownFree = slots.IsFree(card);
        const int candidates = freeCount - (ownFree ? 1 : 0);
        int target = card;
        if (candidates > 0) {
            // With four cards and card 0 sent to cell 2, card 1 finds 0, 1 and 3 free. A draw of k
            // = 1 means the second candidate, cell 3; Rank(1) is 1, so k becomes 2 and Select(2)
            // returns 3.
            int k = Engine::Random::Range(0, candidates);
            // The candidate list skips the card's own cell.
            if (ownFree && k >= slots.Rank(card)) ++k;
            target = slots.Select(k);
        }
        if (slots.IsFree(target)) {
            slots.Take(target);
            --freeCount;
        }
        result[static_cast<size_t>(card)] = target;
    }
    return result;
}

namespace {

// Depth-first walk of the chains a finger could draw from one card, as far as `length` cards.
struct ChainWalk {
    const std::vector<int>& kinds;
    int width, rows, length;
    std::vector<char> used;
    std::vector<int> path;

    // `kind` is the chain's kind so far (Powerup while it has none).
    bool Extend(int at, int kind, bool hasPowerup) {
        // Success leaves marks and path standing, so `path` holds the chain; failure restores both
        // to their state on entry.
        if (static_cast<int>(path.size()) >= length) return true;
        const int x = at % width, y = at / width;
        for (int d = 0; d < FieldDirectionCount; ++d) {
            const int nx = x + FieldDirectionDX[static_cast<size_t>(d)];
            const int ny = y + FieldDirectionDY[static_cast<size_t>(d)];
            // Testing x and y separately stops a step off the right edge from wrapping into the
            // next row.
            if (nx < 0 || ny < 0 || nx >= width || ny >= rows) continue;
            const int next = nx + ny * width;
            const int k = kinds[static_cast<size_t>(next)];
            if (k == BoardRules::NoCard || used[static_cast<size_t>(next)]) continue;
            int nextKind = kind;
            bool nextPowerup = hasPowerup;
            if (k == BoardRules::Powerup) {
                if (hasPowerup) continue; // a chain takes one power-up
                nextPowerup = true;
            } else if (kind != BoardRules::Powerup && k != kind) {
                continue;
            } else {
                nextKind = k;
            }
            used[static_cast<size_t>(next)] = 1;
            path.push_back(next);
            if (Extend(next, nextKind, nextPowerup)) return true;
            path.pop_back();
            used[static_cast<size_t>(next)] = 0;
        }
        return false;
    }
};

} // namespace

// `path` is written only on success, with exactly `length` cards (one if `length` is below 1).
bool BoardRules::FindChain(const std::vector<int>& kinds, int width, int rows, int length,
                           std::vector<int>* path, int firstStart) {
    const int cells = std::max(0, width * rows);
    if (cells == 0 || static_cast<int>(kinds.size()) < cells) return false;
    ChainWalk walk{kinds, width, rows, std::max(length, 1), std::vector<char>(static_cast<size_t>(cells), 0),
                   {}};
    walk.path.reserve(static_cast<size_t>(walk.length));
    // Folds negative starts into range: -3 on 10 cells becomes 7.
    firstStart = ((firstStart % cells) + cells) % cells;
    for (int i = 0; i < cells; ++i) {
        const int start = (firstStart + i) % cells;
        const int k = kinds[static_cast<size_t>(start)];
        if (k == NoCard) continue;
        walk.used[static_cast<size_t>(start)] = 1;
        walk.path.assign(1, start);
        if (walk.Extend(start, k, k == Powerup)) {
            if (path) *path = walk.path;
            return true;
        }
        walk.used[static_cast<size_t>(start)] = 0;
    }
    return false;
}

// `cells` maps list positions to grid cells, `kinds` holds the kind of card i, and the result maps
// card i to a list position. A chain is not guaranteed: without a long enough run of cells, or
// enough cards of one kind, the last plain shuffle comes back. Entries of `cells` must be distinct
// and inside the grid.
std::vector<int> BoardRules::ShuffleAssignmentWithChain(int width, int rows, int length,
                                                        const std::vector<int>& cells,
                                                        const std::vector<int>& kinds) {
    const int n = static_cast<int>(std::min(cells.size(), kinds.size()));
    const int gridSize = std::max(0, width * rows);
    std::vector<int> grid(static_cast<size_t>(gridSize), NoCard);
    std::vector<int> a;
    for (int draw = 0; draw <= ShuffleRedraws; ++draw) {
        a = ShuffleAssignment(n);
        // A permutation covers all listed cells, so a redraw overwrites the last one without
        // clearing. If a[0] is 2 and cells[2] is 7, card 0 lands at grid[7].
        for (int i = 0; i < n; ++i)
            grid[static_cast<size_t>(cells[static_cast<size_t>(a[static_cast<size_t>(i)])])] =
                kinds[static_cast<size_t>(i)];
        if (FindChain(grid, width, rows, length, nullptr)) return a;
    }

    // Mending: a run of `length` cells that hold cards, whatever their kinds, started from a
    // random card so the chain is not always in the same corner...
    std::vector<int> occupied(static_cast<size_t>(gridSize), NoCard);
    std::vector<int> listIndex(static_cast<size_t>(gridSize), -1);
    for (int i = 0; i < n; ++i) {
        // One shared value makes all occupied cells match, leaving only adjacency to the walk.
        // This needs 0 to be neither NoCard nor Powerup.
        occupied[static_cast<size_t>(cells[static_cast<size_t>(i)])] = 0;
        listIndex[static_cast<size_t>(cells[static_cast<size_t>(i)])] = i;
    }
    if (n == 0) return a;
    std::vector<int> path;
    const int first = cells[static_cast<size_t>(Engine::Random::Range(0, n))];
    if (!FindChain(occupied, width, rows, length, &path, first)) return a;

    // ...then the most plentiful kind moved onto it, with a power-up standing in for one card
    // when that kind is one short.
    std::map<int, int> counts;
    int powerups = 0;
    for (int i = 0; i < n; ++i) {
        const int k = kinds[static_cast<size_t>(i)];
        if (k == Powerup)
            ++powerups;
        else if (k != NoCard)
            ++counts[k];
    }
    int kind = NoCard, most = 0;
    // Kinds come in ascending order and only a larger count wins, so a tie goes to the lowest
    // kind.
    for (auto [k, c] : counts)
        if (c > most) kind = k, most = c;
    const int len = static_cast<int>(path.size());
    const bool usePowerup = most < len;
    // For a run of three, two of a kind plus a power-up pass; two without a power-up do not.
    if (kind == NoCard || most + (usePowerup && powerups > 0 ? 1 : 0) < len) return a;

    std::vector<int> cardAt(static_cast<size_t>(n), -1); // list cell -> card
    for (int i = 0; i < n; ++i)
        cardAt[static_cast<size_t>(a[static_cast<size_t>(i)])] = i;
    std::vector<int> want(static_cast<size_t>(len), kind);
    if (usePowerup) {
        // A power-up already on the run keeps its place; otherwise the last cell receives one.
        int slot = len - 1;
        for (int j = 0; j < len; ++j)
            if (kinds[static_cast<size_t>(cardAt[static_cast<size_t>(
                    listIndex[static_cast<size_t>(path[static_cast<size_t>(j)])])])] == Powerup)
                slot = j;
        want[static_cast<size_t>(slot)] = Powerup;
    }
    // Cards already right are fixed before any swap, so no donor is pulled out of a finished part
    // of the run.
    std::vector<char> fixed(static_cast<size_t>(n), 0);
    for (int j = 0; j < len; ++j) {
        const int card =
            cardAt[static_cast<size_t>(listIndex[static_cast<size_t>(path[static_cast<size_t>(j)])])];
        if (kinds[static_cast<size_t>(card)] == want[static_cast<size_t>(j)])
            fixed[static_cast<size_t>(card)] = 1;
    }
    for (int j = 0; j < len; ++j) {
        const int cell = listIndex[static_cast<size_t>(path[static_cast<size_t>(j)])];
        const int card = cardAt[static_cast<size_t>(cell)];
        if (fixed[static_cast<size_t>(card)]) continue;
        // A donor of the wanted kind; one whose swap leaves no card in its own cell if there is one.
        int donor = -1;
        for (int i = 0; i < n; ++i) {
            if (fixed[static_cast<size_t>(i)] ||
                kinds[static_cast<size_t>(i)] != want[static_cast<size_t>(j)])
                continue;
            // The swap sends `card` to a[i] and donor i to `cell`. Card i started in list position
            // i, so either equality would put a card back where it was.
            const bool staysHome = a[static_cast<size_t>(i)] == card || cell == i;
            if (donor < 0 || !staysHome) donor = i;
            if (!staysHome) break;
        }
        if (donor < 0) return a; // counted above, so not reached
        const int donorCell = a[static_cast<size_t>(donor)];
        // Both maps change together because later rounds read cardAt: card 5 on cell 2 and donor 7
        // on cell 4 give a[5] = 4, a[7] = 2, cardAt[4] = 5 and cardAt[2] = 7.
        a[static_cast<size_t>(card)] = donorCell;
        a[static_cast<size_t>(donor)] = cell;
        cardAt[static_cast<size_t>(donorCell)] = card;
        cardAt[static_cast<size_t>(cell)] = donor;
        fixed[static_cast<size_t>(donor)] = 1;
    }
    return a;
}

} // namespace Belmaro
