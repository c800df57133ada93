/*
 * Makes the board's random choices: the side a card slides to, the card drawn from a list of
 * candidates, and the shuffle. The shuffle draws each card's destination among the cells still
 * free, using a Fenwick tree that counts free positions. All draws go through Engine::Random, so
 * adding, dropping or reordering one changes what the later draws return.
 */
#include "board/BoardRules.h"

#include "engine/Random.h"

#include <algorithm>

namespace Belmaro {

DropStep BoardRules::RandomSide() {
    return Engine::Random::Range(0, 2) == 0 ? DropStep::LeftDown : DropStep::RightDown;
}

// Rows count upwards, so the smaller row is the deeper one: 2 on the left beats 4 on the right.
// The -1 of a missing run must be sorted out first, or it would win as the smallest.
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
    if (count == 0) return Engine::Random::Range(0, static_cast<int>(templates));
    return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(count)))];
}

int BoardRules::PickTemplateIndex(const std::vector<int>& templateIds, const std::vector<int>& limitIds,
                                  const std::vector<int>& maxAmounts, const std::vector<int>& counts) {
    struct Entry {
        int id, maxAmount;
    };
    std::vector<Entry> limits;
    // Entries pair up by position, and the surplus of the longer list is ignored.
    for (size_t i = 0; i < std::min(limitIds.size(), maxAmounts.size()); ++i)
        limits.push_back({limitIds[i], maxAmounts[i]});
    return PickTemplateIndex(templateIds, limits, counts);
}

namespace {

// Free positions 0 .. n-1 with rank queries in O(log n).
class FreeSlots {
public:
    explicit FreeSlots(int n)
        : n_(n), tree_(static_cast<size_t>(n) + 1, 0), free_(static_cast<size_t>(n), 1) {
        // Builds the tree in one pass, each entry handing its finished sum to its parent; four
        // free slots give 1, 2, 1, 4.
        for (int i = 1; i <= n; ++i) {
            tree_[static_cast<size_t>(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= n) tree_[static_cast<size_t>(parent)] += tree_[static_cast<size_t>(i)];
        }
        // Stops at the largest power of two not above n, the first stride of Select: 4 for n = 6.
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
        // Descends by halving strides, skipping a block when all its free slots lie before the
        // wanted one. With slot 1 of four taken, Select(1) skips the first two slots and returns
        // 2. k must be below the number of free slots.
        int pos = 0;
        for (int step = step_; step > 0; step /= 2) {
            const int next = pos + step;
            if (next <= n_ && tree_[static_cast<size_t>(next)] <= k) {
                pos = next;
                k -= tree_[static_cast<size_t>(next)];
            }
        }
        return pos; // 0-based: the (pos+1)-th tree entry
    }
    // Call it only for a free slot, since a second call would lower the counts again.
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

std::vector<int> BoardRules::ShuffleAssignment(int count) {
    std::vector<int> result(static_cast<size_t>(std::max(count, 0)));
    if (count <= 0) return result;
    FreeSlots slots(count);
    int freeCount = count;
    // Each round takes exactly one free cell, so the result is a permutation and at least one cell
    // is free at the start of every round.
    for (int card = 0; card < count; ++card) {
        const bool ownFree = slots.IsFree(card);
        const int candidates = freeCount - (ownFree ? 1 : 0);
        int target = card;
        if (candidates > 0) {
            // For card 1 of four with nothing taken, k is 0 to 2; a k of 1 becomes 2 and selects
            // cell 2, past the card's own.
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

} // namespace Belmaro
