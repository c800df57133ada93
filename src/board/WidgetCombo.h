#pragma once
// The level's card objectives above the board: one tile per objective with the kind's picture
// and the remaining count. When every objective is done the player's next combo ends in a
// finisher and the objectives start over. The objectives also set the board's per-kind limits.
#include "board/WidgetComboItems.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "framework/ui/Widget.h"
#include "game/Level.h"

#include <optional>
#include <vector>

namespace Belmaro {

class CellField;
class Environment;
class PlayerHuman;

class WidgetCombo : public Keel::UI::Widget {
public:
    static Engine::Ref<WidgetCombo> Inst; // none while the feature is off
    std::vector<Engine::SpritePtr> EnvironmentSprites;
    std::vector<WidgetComboItems> WidgetItems;
    float MinY = -1.0f;
    float MaxY = -0.289f;
    float xPos = 1.0f;
    float CompleteScale = 0.871884f;
    std::optional<Level> LevelStash;
    int ActiveTweens = 0;
    // The board whose limits the objectives set when there is no main scene manager to ask.
    Engine::Ref<CellField> Field;

    // Every objective is done: the player's next combo ends in a finisher (read and cleared there).
    static bool IsFinisher() { return isFinisher; }
    static void SetIsFinisher(bool value) { isFinisher = value; }

    void Build(const Level& level);
    // Counts one collected card; true when it completed an objective.
    bool CollectCombo(int id);
    void CreateEnvironmentVisual(int environmentID);

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ConstructWidget() override;
    void DestructWidget() override;
    void ProcessWidget() override;

private:
    static bool isFinisher;
    CellField* Board() const;
    void Rebuild(); // for the current level
    void TweenWidgets(int index);
    void Wire();
    Engine::Ref<CellField> wiredBoard_;
    Engine::Ref<PlayerHuman> wiredHuman_;
    Engine::Ref<Environment> wiredArena_;
    Engine::ScopedSubscription fieldGenerated_, environmentChanged_;
};

} // namespace Belmaro
