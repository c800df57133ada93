/*
 * Plays a hint on the board: a finger travels along a stored path of cells while the board
 * receives the matching press, enter and release calls. Update counts the idle time and calls
 * StartShowHint, PlayHintPath checks the path and turns it into the queue steps_, and Advance
 * works through that queue from cursor_, handing untimed steps to Do. A touch hides the finger
 * through StopShowingHint, which runs the remaining board calls at once so that a drag already
 * begun still gets its release.
 */
#include "flow/TutorialManager.h"

#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tween/TransformTweens.h"

#include <string>

namespace Belmaro {

// Null for a level or step outside the table and for an empty path, so callers can read element 0
// unchecked.
const std::vector<Coordinates>* TutorialManager::Path(int level, int step) const {
    if (level < 0 || static_cast<size_t>(level) >= TutorialLevel.size()) return nullptr;
    const auto& steps = TutorialLevel[static_cast<size_t>(level)].Steps;
    if (step < 0 || static_cast<size_t>(step) >= steps.size()) return nullptr;
    const auto& path = steps[static_cast<size_t>(step)].Coordinates;
    return path.empty() ? nullptr : &path;
}

void TutorialManager::Awake() {
    // A cursor at the end of the queue means nothing is left to play.
    cursor_ = steps_.size();
}

void TutorialManager::Start() {
    if (!FingerSR) FingerSR.Reset(GetComponentInChildren<Engine::SpriteRenderer>(true));
    ShowFinger(false, FingerIdle);
}

void TutorialManager::OnEnable() {
    // Ahead of the UI and the cells' picking, so a touch that hides the finger reaches a board
    // the demonstration has already let go of.
    Engine::Ref<TutorialManager> self(this);
    hook_ = Engine::Loop::AddHook(
        Engine::FramePhase::Picking,
        [self] {
            if (self) self->BeforeTouches();
        },
        -500);
}

void TutorialManager::OnDisable() {
    if (hook_ >= 0) Engine::Loop::RemoveHook(hook_);
    hook_ = -1;
    Cancel();
}

void TutorialManager::BeforeTouches() {
    if (!isActiveAndEnabled()) return;
    if (Engine::Input::GetMouseButton(0)) StopShowingHint();
}

void TutorialManager::Update() {
    if (Engine::Input::GetMouseButton(0)) StopShowingHint();
    if (Demonstrating()) {
        Advance(Engine::Time::deltaTime);
        return;
    }
    // The wait runs on the player's turn only, while no chain is being drawn.
    if (!ShowHint || ShowingHint || !BoardFree()) return;
    // A busy board only pauses this count. It goes back to zero even if StartShowHint finds no
    // path, so the next try comes a full HintInterval later.
    HintTimer += Engine::Time::deltaTime;
    if (HintTimer >= HintInterval) {
        HintTimer = 0;
        StartShowHint(Level);
    }
}

bool TutorialManager::BoardFree() const {
    const Belmaro::CellField* field = CellField.get();
    return field && field->IsReceptive() && !field->CollectionActive;
}

void TutorialManager::StartShowHint(int level) {
    const std::vector<Coordinates>* path = Path(level, Step);
    Belmaro::CellField* field = CellField.get();
    if (!path || !field) return;
    Cell* first = field->GetCell((*path)[0].x, (*path)[0].y);
    if (!first) return;
    transform()->SetPosition(first->transform()->position());
    ShowHint = true;
    PlayHintPath(level, Step);
}

// The whole path is checked before steps_ is touched, so a rejected path leaves the queue as it
// was.
void TutorialManager::PlayHintPath(int level, int step) {
    const std::vector<Coordinates>* path = Path(level, step);
    Belmaro::CellField* field = CellField.get();
    if (!path || !field) return;
    std::vector<Engine::Ref<Cell>> cells;
    int kind = -1;
    for (const Coordinates& c : *path) {
        Cell* cell = field->GetCell(c.x, c.y);
        if (!cell) {
            Engine::Debug::LogWarning("The hint of level " + std::to_string(level + 1) + ", step " +
                                          std::to_string(step) + " names the cell (" + std::to_string(c.x) +
                                          ", " + std::to_string(c.y) + "), which the board does not have",
                                      this);
            return;
        }
        // A path that no longer holds one kind of card would show a chain the board refuses.
        const CellItem* item = cell->Item();
        if (!item) return;
        // A negative Id fits any kind: Ids 2, -1, 2 pass, while 2, -1, 3 end the hint here.
        if (item->Id >= 0) {
            if (kind >= 0 && item->Id != kind) return;
            kind = item->Id;
        }
        cells.emplace_back(cell);
    }

    // Speed scales the timed steps except the opening Wait: two cells take 8.8 seconds at speed 1
    // and 4.9 at speed 2.
    const float s = HintShowSpeed > 0 ? HintShowSpeed : 1.0f;
    steps_.clear();
    auto add = [&](Op op, float seconds = 0, Cell* cell = nullptr) {
        steps_.push_back({op, seconds, Engine::Ref<Cell>(cell)});
    };
    add(Op::Wait, 1.0f);
    add(Op::Show);
    const size_t n = cells.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            add(Op::Pause, 0.5f / s);
            add(Op::Move, 1.0f / s, cells[i].get());
            add(Op::Press, 0, cells[i].get());
            add(Op::Clicked);
        } else {
            add(Op::Move, 1.0f / s, cells[i].get());
            add(Op::Pause, 1.0f / s);
            add(Op::Enter, 0, cells[i].get());
        }
        add(Op::Pause, 0.5f / s);
    }
    // Walks back to the first cell: with three cells k is 1, then 0, so the board gets press 0,
    // enter 1, 2, 1, 0, release. One cell skips the loop, and Path returning no empty path keeps n
    // - 1 from wrapping.
    for (size_t k = n - 1; k-- > 0;) {
        add(Op::Move, 1.0f / s, cells[k].get());
        add(Op::Pause, 1.0f / s);
        add(Op::Enter, 0, cells[k].get());
        add(Op::Pause, k > 0 ? 0.6f / s : 0.5f / s);
    }
    // A single card lets go after its press too; the chain of one collects nothing.
    add(Op::Idle);
    add(Op::Release);
    add(Op::Pause, 0.8f / s);
    add(Op::Stop);
    cursor_ = 0;
    // A flush skips timed steps without clearing elapsed_ and begun_, so each new queue must start
    // them afresh.
    elapsed_ = 0;
    begun_ = false;
}

void TutorialManager::Advance(float dt) {
    float budget = dt;
    while (cursor_ < steps_.size()) {
        const Action a = steps_[cursor_];
        const bool timed = a.op == Op::Wait || a.op == Op::Pause || a.op == Op::Move;
        if (!timed) {
            // Moved on before the step runs, because Stop calls StopShowingHint, which flushes
            // from wherever the cursor points.
            ++cursor_;
            Do(a);
            continue;
        }
        if (a.op == Op::Wait) {
            // Nothing has reached the board yet: a touch or a busy board calls the hint off.
            if (Engine::Input::GetMouseButton(0) || !BoardFree()) {
                Cancel();
                return;
            }
        } else if (!ShowingHint) {
            ++cursor_; // hidden: no pause, and the finger need not travel
            continue;
        }
        if (!begun_) {
            begun_ = true;
            if (a.op == Op::Move && a.cell)
                move_ = Tweening::DOMove(transform(), a.cell->transform()->position(), a.seconds);
        }
        elapsed_ += budget;
        if (elapsed_ < a.seconds) return;
        // Time left over flows into the next step: with 0.45 of a 0.5 second pause done, a 0.1
        // second frame passes on 0.05.
        budget = elapsed_ - a.seconds;
        elapsed_ = 0;
        begun_ = false;
        ++cursor_;
    }
}

void TutorialManager::Do(const Action& a) {
    Belmaro::CellField* field = CellField.get();
    // Wait, Pause and Move do not arrive here, as Advance times them itself.
    switch (a.op) {
    case Op::Show:
        ShowingHint = true;
        ShowFinger(true, FingerIdle);
        break;
    case Op::Press:
        if (field && a.cell) field->NotifyCellMouseDown(a.cell.get());
        break;
    case Op::Enter:
        if (field && a.cell) field->NotifyMouseEnter(a.cell.get());
        break;
    case Op::Release:
        if (field) field->NotifyCellMouseUp();
        break;
    case Op::Idle:
        if (FingerSR) FingerSR->sprite = FingerIdle;
        break;
    case Op::Clicked:
        if (FingerSR) FingerSR->sprite = FingerClicked;
        break;
    case Op::Stop:
        StopShowingHint();
        break;
    default:
        break;
    }
}

void TutorialManager::StopShowingHint() {
    if (!ShowingHint) return;
    // Must be false before the flush: Advance then skips the timed steps, and the Stop at the
    // queue's end returns at the guard above.
    ShowingHint = false;
    ShowFinger(false, FingerIdle);
    HintTimer = 0;
    move_.Kill();
    // The rest of the drag, the drag back and the release go to the board now.
    if (!flushing_ && Demonstrating()) {
        flushing_ = true;
        Advance(0);
        flushing_ = false;
    }
}

void TutorialManager::Cancel() {
    // Switched off mid-drag, the board is let go of all the same.
    StopShowingHint();
    // Only after the stop above: moving the cursor first would leave nothing to flush, and the
    // board would miss its release.
    cursor_ = steps_.size();
    elapsed_ = 0;
    begun_ = false;
    move_.Kill();
    HintTimer = 0;
}

void TutorialManager::ShowFinger(bool on, const Engine::SpritePtr& sprite) {
    if (Engine::SpriteRenderer* finger = FingerSR.get()) {
        finger->SetEnabled(on);
        finger->sprite = sprite;
    }
}

} // namespace Belmaro
