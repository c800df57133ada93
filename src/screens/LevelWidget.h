#pragma once
// The in-level stage indicator: one dot per enemy of the level, the boss dot last, an arrow over
// the enemy being fought, and a bounce of the dot when an enemy or the player falls.
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Widget.h"

#include <array>
#include <vector>

namespace Belmaro {

class Character;
class MainManager;

class LevelWidget : public Keel::UI::Widget {
public:
    enum class LevelStates { NotCompleted = 0, Current = 1, Completed = 2, Boss = 3, CompletedBoss = 4 };

    static inline Engine::Ref<LevelWidget> Inst;

    Engine::Ref<Engine::RectTransform> Indicator;      // the arrow
    std::array<Engine::SpritePtr, 5> LevelImages;      // by LevelStates
    std::vector<Engine::Ref<Engine::Image>> WidgetsGO; // the dots; the last is the boss slot
    int TotalLevels = 0;
    int CurrentLevels = 0;
    bool IsBoss = false;
    std::vector<Engine::Ref<Engine::Image>> ActiveWidgets;
    // When above 0, the dots in use are laid out in a centred row this far apart, so a level of
    // three enemies reads as well as one of seven.
    float Spacing = 0;

    void SubscribeToManager(MainManager* main);
    void SubscribeToCharacter(Character* character);
    void CreateWidget(int levelCount, bool isBoss);
    void ResetAllWidgets();
    void MoveIndicatorToCurrent();
    void OnArrivedEnemy(int currentLevel);
    void OnEnemyDefeated();
    void OnPlayerDefeated();

    // Which picture a dot shows (NotCompleted for an unknown picture).
    LevelStates StateOf(const Engine::Image* dot) const;
    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ConstructWidget() override;
    void DestructWidget() override;

private:
    Engine::Image* CurrentDot() const;
    void Bounce(Engine::Image* dot, float scale);
};

// The number of the level in play.
class WidgetStage : public Keel::UI::Widget {
public:
    Engine::Ref<Engine::Text> Stage;
    void UpdateView() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
