#pragma once
// The hint finger over the board of the first levels, with a path per level that draws a chain
// of the designed cards of that level's board.
#include "board/CellField.h"
#include "flow/MainManager.h"
#include "flow/TutorialManager.h"

#include <vector>

namespace MainContent {

// The paths by level number (step 0 each); a level without designed cards has none.
const std::vector<Belmaro::TutorialLevel>& FirstLevelsHints();

// The finger over `field`; it shows the current level's path while that level has one.
Belmaro::TutorialManager* BuildTutorial(Belmaro::CellField* field, Belmaro::MainManager* manager);

} // namespace MainContent
