/*
 * Shows a level's enemies as a row of dots with an arrow over the current one. The manager's
 * events build the row and mark each arrival; the character's events mark a defeat. CurrentLevels
 * is the zero-based enemy index into ActiveWidgets, the dots in use. A dot's state is not stored
 * separately but read back from its sprite, so LevelImages must follow the order of LevelStates.
 */
#include "screens/LevelWidget.h"

#include "fight/Character.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <algorithm>

namespace Belmaro {

void LevelWidget::ConstructWidget() {
    Inst.Reset(this);
}

void LevelWidget::DestructWidget() {
    // Clears the shared pointer only if it still names this widget, so a replacement constructed
    // earlier keeps its registration.
    if (Inst.get() == this) Inst.Reset();
}

void LevelWidget::SubscribeToManager(MainManager* main) {
    if (!main) return;
    main->OnFirstEnemy.Subscribe(this,
                                 [this](int levelCount, bool isBoss) { CreateWidget(levelCount, isBoss); });
    main->EnemyArrived.Subscribe(this, [this](int index) { OnArrivedEnemy(index); });
}

void LevelWidget::SubscribeToCharacter(Character* character) {
    if (!character) return;
    character->OnEnemyDefeated.Subscribe(this, [this] { OnEnemyDefeated(); });
    character->OnPlayerDefeated.Subscribe(this, [this] { OnPlayerDefeated(); });
}

// With 5 slots, 4 enemies and a boss, slots 0 to 2 become plain dots and slot 4 the boss, so enemy
// 3 maps to the boss dot in ActiveWidgets. With more enemies than slots, the surplus gets no dot.
void LevelWidget::CreateWidget(int levelCount, bool isBoss) {
    IsBoss = isBoss;
    TotalLevels = levelCount;
    // Has to come first: it empties ActiveWidgets, which the loops below append to.
    ResetAllWidgets();
    const int slots = static_cast<int>(WidgetsGO.size());
    // The boss dot has its own slot at the end; the plain dots never reach into it.
    const int plain = std::min(levelCount - (isBoss ? 1 : 0), isBoss ? slots - 1 : slots);
    for (int i = 0; i < plain; ++i) {
        Engine::Image* dot = WidgetsGO[static_cast<size_t>(i)].get();
        if (!dot) continue;
        dot->gameObject()->SetActive(true);
        ActiveWidgets.push_back(WidgetsGO[static_cast<size_t>(i)]);
    }
    if (isBoss && slots > 0) {
        if (Engine::Image* boss = WidgetsGO.back().get()) {
            boss->gameObject()->SetActive(true);
            boss->sprite = LevelImages[static_cast<size_t>(LevelStates::Boss)];
            ActiveWidgets.push_back(WidgetsGO.back());
        }
    }
    // Centres the row on x = 0: 4 dots with a spacing of 40 sit at -60, -20, 20 and 60. Without a
    // positive spacing the dots stay where they are.
    if (Spacing > 0 && !ActiveWidgets.empty()) {
        const float first = -Spacing * static_cast<float>(ActiveWidgets.size() - 1) / 2.0f;
        for (size_t i = 0; i < ActiveWidgets.size(); ++i)
            if (Engine::Image* dot = ActiveWidgets[i].get())
                static_cast<Engine::RectTransform*>(dot->transform())
                    ->SetAnchoredPosition({first + Spacing * static_cast<float>(i), 0});
    }
}

void LevelWidget::ResetAllWidgets() {
    CurrentLevels = 0;
    for (auto& ref : WidgetsGO) {
        Engine::Image* dot = ref.get();
        if (!dot) continue;
        dot->gameObject()->SetActive(false);
        dot->sprite = LevelImages[static_cast<size_t>(LevelStates::NotCompleted)];
        // Stops a running bounce, which would otherwise overwrite the scale set next.
        Tweening::Tweens::Kill(dot->transform());
        dot->transform()->SetLocalScale(Engine::Vector3::one());
    }
    if (Indicator) {
        Tweening::Tweens::Kill(Indicator.get());
        // Zero scale hides the arrow until its first move ends.
        Indicator->SetLocalScale(Engine::Vector3::zero());
    }
    ActiveWidgets.clear();
}

Engine::Image* LevelWidget::CurrentDot() const {
    if (CurrentLevels < 0 || CurrentLevels >= static_cast<int>(ActiveWidgets.size())) return nullptr;
    return ActiveWidgets[static_cast<size_t>(CurrentLevels)].get();
}

// The first matching picture wins. Unset pictures are skipped, so a dot without a sprite is not
// matched to one of them.
LevelWidget::LevelStates LevelWidget::StateOf(const Engine::Image* dot) const {
    if (!dot) return LevelStates::NotCompleted;
    for (size_t i = 0; i < LevelImages.size(); ++i)
        if (LevelImages[i] && dot->sprite == LevelImages[i]) return static_cast<LevelStates>(i);
    return LevelStates::NotCompleted;
}

void LevelWidget::OnArrivedEnemy(int currentLevel) {
    CurrentLevels = currentLevel;
    Engine::Image* dot = CurrentDot();
    if (!dot) return; // an enemy the bar has no dot for
    // The boss dot keeps its picture, because StateOf needs it to recognise the boss when the
    // arrow's height is chosen.
    if (StateOf(dot) != LevelStates::Boss)
        dot->sprite = LevelImages[static_cast<size_t>(LevelStates::Current)];
    MoveIndicatorToCurrent();
}

// The arrow goes 8 to the right of the dot and 120 above it, or 140 for the boss. On the first
// arrival it travels at zero scale and appears only when the move ends.
void LevelWidget::MoveIndicatorToCurrent() {
    Engine::RectTransform* arrow = Indicator.get();
    Engine::Image* dot = CurrentDot();
    if (!arrow || !dot) return;
    Tweening::Tweens::Kill(arrow);
    const auto* dotRect = static_cast<const Engine::RectTransform*>(dot->transform());
    const Engine::Vector2 lift =
        StateOf(dot) == LevelStates::Boss ? Engine::Vector2{8, 140} : Engine::Vector2{8, 120};
    // The callback runs after the tween, when the arrow may be gone, so it holds a reference it
    // can test.
    Engine::Ref<Engine::RectTransform> target(arrow);
    Tweening::ToProperty<&Engine::RectTransform::anchoredPosition,
                         &Engine::RectTransform::SetAnchoredPosition>(
        arrow, dotRect->anchoredPosition() + lift, 0.2f)
        .OnComplete([target] {
            if (target) target->SetLocalScale(Engine::Vector3::one());
        });
}

// Jumps to the larger scale and eases back to 1. Ending at a fixed 1 keeps repeated bounces from
// adding up. The dot must not be null.
void LevelWidget::Bounce(Engine::Image* dot, float scale) {
    Engine::Transform* t = dot->transform();
    Tweening::Tweens::Kill(t);
    t->SetLocalScale(Engine::Vector3::one() * scale);
    Tweening::DOScale(t, 1.0f, 0.15f).SetEase(Tweening::Ease::InQuad);
}

void LevelWidget::OnEnemyDefeated() {
    Engine::Image* dot = CurrentDot();
    if (!dot) return;
    // The index is zero-based: with 4 enemies the boss has index 3, and 3 + 1 equals the total.
    // The index itself moves on only when the next enemy arrives.
    const bool bossFell = IsBoss && TotalLevels == CurrentLevels + 1;
    dot->sprite =
        LevelImages[static_cast<size_t>(bossFell ? LevelStates::CompletedBoss : LevelStates::Completed)];
    Bounce(dot, 1.2f);
}

// The dot bounces but keeps its picture, since the enemy was not beaten.
void LevelWidget::OnPlayerDefeated() {
    if (Engine::Image* dot = CurrentDot()) Bounce(dot, 1.3f);
}

void LevelWidget::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Indicator", Indicator);
    group.Heading("Dots");
    group.Value("LevelImages");
    group.Value("WidgetsGO");
}

void WidgetStage::UpdateView() {
    // Levels count from 0 in the save and from 1 on screen, so level 0 reads 1. The value is
    // widened before the 1 is added.
    if (Stage) Stage->text = std::to_string(static_cast<long long>(Game::CurrentLevel) + 1);
}

void WidgetStage::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Stage", Stage);
}

} // namespace Belmaro
