#pragma once
// Marks the object the store screenshots are framed on; it does nothing by itself.
#include "engine/core/Component.h"

namespace Hollin {

class ScreenshotMaker : public Engine::Component {};

} // namespace Hollin
