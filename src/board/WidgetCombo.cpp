/*
 * Shows the level's objectives as a row of tiles and counts them down as cards are collected. Wire
 * connects the widget to the board, the human player and the arena. A generated board, or a combo
 * that ends with no objective open, leads through Rebuild to Build, which resets the tiles, the
 * board's item limits and ActiveTweens. CollectCombo lowers a tile's count, and completing the
 * last open tile raises the static isFinisher flag.
 */
#include "board/WidgetCombo.h"

#include "board/BoardArt.h"
#include "board/CellField.h"
#include "engine/core/GameObject.h"
#include "fight/Character.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

Engine::Ref<WidgetCombo> WidgetCombo::Inst;
bool WidgetCombo::isFinisher = false;

using Tweening::Ease;

void WidgetCombo::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Layout");
    g.Value("WidgetItems");
    Widget::DeclareFields(g);
}

// Inst is cleared only while it still points here, so a widget that has since taken its place
// stays reachable.
void WidgetCombo::DestructWidget() {
    if (Inst.get() == this) Inst.Reset();
}

CellField* WidgetCombo::Board() const {
    if (MainManager* main = MainManager::Inst.get(); main && main->Field) return main->Field.get();
    return Field.get();
}

void WidgetCombo::ConstructWidget() {
    // With the feature off the widget leaves before Inst is set, so code that looks for it through
    // Inst is not handed a switched-off one.
    if (Balance::Config.ObjectiveCardsInField == 0) {
        gameObject()->SetActive(false);
        return;
    }
    Inst.Reset(this);
    Wire();
}

void WidgetCombo::ProcessWidget() {
    Wire();
}

// The board, the human player and the arena may come to life before or after the widget (in
// the main scene the manager's FirstAwake comes later), so the widget connects to whatever is
// there now and again whenever one of them changes.
void WidgetCombo::Wire() {
    // Each callback below captures this reference and tests it when it runs, because it may be
    // called when the widget is gone.
    Engine::Ref<WidgetCombo> self(this);
    CellField* board = Board();
    // Comparing with the board wired last makes repeated calls harmless: the subscription is
    // renewed only when the board differs, and dropped when there is none.
    if (board != wiredBoard_.get()) {
        wiredBoard_.Reset(board);
        fieldGenerated_.Reset();
        if (board)
            fieldGenerated_ = board->OnFieldGenerated.Subscribe(this, [self] {
                if (WidgetCombo* widget = self.get()) widget->Rebuild();
            });
    }
    MainManager* main = MainManager::Inst.get();
    PlayerHuman* human = main ? main->PlayerHuman.get() : nullptr;
    if (human != wiredHuman_.get()) {
        wiredHuman_.Reset(human);
        // Once every objective is done, the next combo starts a new set.
        if (human)
            human->OnComboEndAction = [self] {
                if (WidgetCombo* widget = self.get(); widget && widget->ActiveTweens <= 0) widget->Rebuild();
            };
    }
    Environment* arena = main ? main->Environment.get() : nullptr;
    if (arena != wiredArena_.get()) {
        wiredArena_.Reset(arena);
        environmentChanged_.Reset();
        if (arena) {
            environmentChanged_ = arena->OnEnvironmentChange.Subscribe(this, [self](int id) {
                if (WidgetCombo* widget = self.get()) widget->CreateEnvironmentVisual(id);
            });
            // Applies the environment already in use; otherwise the tiles would wait for the next
            // change event.
            CreateEnvironmentVisual(arena->activeEnvironment);
        }
    }
}

void WidgetCombo::Rebuild() {
    const MainManager* main = MainManager::Inst.get();
    if (const Level* level = main ? main->CurrentLevelData() : nullptr) {
        Build(*level);
    } else if (LevelStash) {
        // Build assigns its argument to LevelStash, so it gets a copy and not a reference to the
        // very member it overwrites.
        Build(Level(*LevelStash));
    }
}

void WidgetCombo::Build(const Level& level) {
    for (WidgetComboItems& tile : WidgetItems) {
        // A hidden tile is out of play, so a card of its old kind can no longer count for it.
        tile.IsActive = false;
        if (!tile.WidgeContent) continue;
        Tweening::DOKill(tile.WidgeContent.get());
        tile.WidgeContent->gameObject()->SetActive(false);
    }
    ActiveTweens = 0;
    LevelStash = level;
    if (CellField* board = Board()) board->SetItemLimits(level);

    const GameDatabase& db = GameDatabase::Global();
    // The shorter list sets the limit: with four objectives and three tiles the fourth is neither
    // shown nor counted, and spare tiles stay hidden.
    for (size_t i = 0; i < level.ComboItems.size() && i < WidgetItems.size(); ++i) {
        const ComboItems& objective = level.ComboItems[i];
        WidgetComboItems& tile = WidgetItems[i];
        // Despite its name this counts open objectives, not running tweens; CollectCombo takes one
        // off per completed tile.
        ++ActiveTweens;
        tile.IsActive = true;
        tile.Count = objective.Count;
        tile.ItemId = objective.Item;
        if (!tile.WidgeContent) continue;
        tile.WidgeContent->gameObject()->SetActive(true);
        if (tile.Tick) tile.Tick->gameObject()->SetActive(false);
        const size_t kind = static_cast<size_t>(objective.Item);
        if (kind < db.Objects.size()) {
            if (tile.Icon) tile.Icon->sprite = BoardArt::Load(db.Objects[kind].ObjectIcon, tile.Icon->sprite);
            if (tile.Shadow)
                tile.Shadow->sprite = BoardArt::Load(db.Objects[kind].ObjectShadow, tile.Shadow->sprite);
        }
        Engine::Transform* t = tile.WidgeContent.get();
        t->SetLocalScale(Engine::Vector3::one());
        // With xPos at 1 the tiles start at x 0, 1, 2 and rise from MinY to MaxY, each 0.1 s after
        // its left neighbour. The count stays hidden until its tile has arrived.
        t->SetLocalPosition({xPos * static_cast<float>(i), MinY, 0});
        Engine::Ref<Engine::TextMesh> text = tile.CountText;
        if (text) {
            text->text = "x" + std::to_string(objective.Count);
            Tweening::DOKill(text->transform());
            text->transform()->SetLocalScale(Engine::Vector3::zero());
            text->gameObject()->SetActive(false);
        }
        Tweening::DOLocalMoveY(t, MaxY, 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.1f * static_cast<float>(i))
            .OnComplete([text] {
                if (!text) return;
                text->gameObject()->SetActive(true);
                Tweening::DOScale(text->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack);
            });
    }
}

// Only the first open tile of the kind is served, so two objectives for one kind are worked off in
// turn. A count of 3 goes to 2, then 1, both returning false; the third card completes the tile
// and returns true.
bool WidgetCombo::CollectCombo(int id) {
    for (size_t i = 0; i < WidgetItems.size(); ++i) {
        WidgetComboItems& tile = WidgetItems[i];
        if (static_cast<int>(tile.ItemId) != id || !tile.IsActive || tile.Count <= 0) continue;
        // Finished rather than dropped: a tile still rising shows its count, one still sliding
        // closes its gap.
        if (tile.WidgeContent) Tweening::DOComplete(tile.WidgeContent.get());
        if (tile.Count < 2) {
            if (tile.CountText) tile.CountText->gameObject()->SetActive(false);
            if (tile.Tick) tile.Tick->gameObject()->SetActive(true);
            tile.IsActive = false;
            if (Character* fighter = Character::PlayerCharacter.get()) fighter->PlayFinisherBurst();
            // Lowered before TweenWidgets runs, which reads it to decide whether the row still has
            // to close up.
            --ActiveTweens;
            TweenWidgets(static_cast<int>(i));
            if (ActiveTweens <= 0) isFinisher = true;
            return true;
        }
        --tile.Count;
        if (tile.CountText) tile.CountText->text = "x" + std::to_string(tile.Count);
        if (Engine::Transform* t = tile.WidgeContent.get()) {
            Engine::Vector3 p = t->localPosition();
            // Lifts the tile 0.1 above its resting height and drops it back at once, a short hop
            // for each counted card.
            p.y = MaxY + 0.1f;
            t->SetLocalPosition(p);
            Tweening::DOLocalMoveY(t, MaxY, 0.01f).SetEase(Ease::InBack);
        }
        return false;
    }
    return false;
}

void WidgetCombo::TweenWidgets(int index) {
    WidgetComboItems& done = WidgetItems[static_cast<size_t>(index)];
    if (Engine::Transform* t = done.WidgeContent.get()) {
        t->SetLocalScale(Engine::Vector3::one() * CompleteScale);
        Tweening::DOScale(t, 0.69f, 0.2f).SetEase(Ease::Linear);
        Tweening::DOLocalMoveY(t, MinY, 0.5f).SetEase(Ease::InBack);
    }
    // After the last objective the row keeps its places until the next Build lays it out again.
    if (ActiveTweens <= 0) return;
    for (size_t j = static_cast<size_t>(index) + 1; j < WidgetItems.size(); ++j) {
        Engine::Transform* t = WidgetItems[j].WidgeContent.get();
        if (!t || !t->gameObject()->activeSelf()) continue;
        // The move is relative, so a tile at x 2 goes to 1. It waits 0.5 s, the time the finished
        // tile takes to sink.
        Tweening::DOLocalMoveX(t, -xPos, 0.5f).SetRelative(true).SetDelay(0.5f);
    }
}

void WidgetCombo::CreateEnvironmentVisual(int environmentID) {
    if (environmentID < 0 || environmentID >= static_cast<int>(EnvironmentSprites.size())) return;
    for (WidgetComboItems& tile : WidgetItems) {
        Engine::Transform* t = tile.WidgeContent.get();
        // Only the tile's first child is considered as the environment picture; tiles without
        // children are passed over.
        if (!t || t->childCount() == 0) continue;
        if (auto* sprite = t->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>())
            sprite->sprite = EnvironmentSprites[static_cast<size_t>(environmentID)];
    }
}

} // namespace Belmaro
