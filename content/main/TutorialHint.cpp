#include "main/TutorialHint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Game.h"

namespace MainContent {

using Belmaro::Coordinates;
using Belmaro::Steps;
using Belmaro::TutorialLevel;

const std::vector<TutorialLevel>& FirstLevelsHints() {
    // Cells as the board counts them: x from the left, y from the bottom row.
    static const std::vector<TutorialLevel> hints{
        // "first_chain": the three pizzas along the bottom.
        TutorialLevel{{Steps{{{1, 0}, {2, 0}, {3, 0}}}}},
        // "finisher_lesson": four donuts down and round the corner, long enough for a finisher.
        TutorialLevel{{Steps{{{2, 2}, {2, 1}, {2, 0}, {3, 0}}}}},
        // "open": nothing designed to show.
        TutorialLevel{},
        // "hotdog_stand": three hot dogs zig-zagging, diagonals count.
        TutorialLevel{{Steps{{{1, 1}, {2, 0}, {3, 1}}}}},
    };
    return hints;
}

Belmaro::TutorialManager* BuildTutorial(Belmaro::CellField* field, Belmaro::MainManager* manager) {
    Engine::GameObject* go = Engine::GameObject::Create("Tutorial");
    go->SetActive(false);
    auto* finger = go->AddComponent<Engine::SpriteRenderer>();
    finger->SetSortingLayerName("Foreground");
    // The fingertip is the picture's pivot.
    const Engine::Vector2 tip{40.0f / 120.0f, 1.0f - 18.0f / 160.0f};
    auto* tutorial = go->AddComponent<Belmaro::TutorialManager>();
    tutorial->FingerIdle = Engine::Sprite::Create("board/tutorial/finger_idle.svg", tip, 130.0f);
    tutorial->FingerClicked = Engine::Sprite::Create("board/tutorial/finger_clicked.svg", tip, 130.0f);
    tutorial->FingerSR.Reset(finger);
    tutorial->CellField.Reset(field);
    tutorial->TutorialLevel = FirstLevelsHints();
    // Each level starts with its own path, the first hint 4 s into the fight.
    Engine::Ref<Belmaro::TutorialManager> self(tutorial);
    if (manager)
        manager->OnFirstEnemy.Subscribe(tutorial, [self](int, bool) {
            if (!self) return;
            self->StopShowingHint();
            self->Level = Belmaro::Game::CurrentLevel;
            self->ShowHint = self->Path(self->Level, self->Step) != nullptr;
            self->HintTimer = 1.0f;
        });
    go->SetActive(true);
    return tutorial;
}

} // namespace MainContent
