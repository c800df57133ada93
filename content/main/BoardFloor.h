#pragma once
// The ground the board lies on: a panel in the board camera's view from the bottom of the screen
// up to the board's top edge, in the street colour of the environment, so that no sky shows below
// the arena whatever the board's size.
#include "board/CellField.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "scenery/Environment.h"

#include <vector>

namespace MainContent {

class BoardFloor : public Engine::Component {
public:
    Engine::Ref<Belmaro::CellField> Field;
    Engine::Ref<Belmaro::Environment> Arena;
    Engine::Ref<Engine::SpriteRenderer> Floor, Edge;
    std::vector<Engine::Color> Colors; // by environment number
    float Margin = 0.55f;              // above the board's top row

    // Fits the panel to the board as it is now.
    void Fit();

    void Awake() override;

private:
    Engine::ScopedSubscription generated_, environment_;
};

// The floor, inactive, for `field` in `arena`.
BoardFloor* BuildBoardFloor(Belmaro::CellField* field, Belmaro::Environment* arena);

} // namespace MainContent
