#pragma once
// A card without a kind (Id -1). The chain recognises power-ups by this type.
#include "board/CellItem.h"

namespace Belmaro {

class CellPowerup : public CellItem {};

} // namespace Belmaro
