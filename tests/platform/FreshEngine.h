#pragma once
// The engine as a test starts it: no objects, time and input at rest, the screen at its default,
// no tweens, a known random stream, and data and content read from the source tree.
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tween/Tweens.h"

#include <cstdint>
#include <filesystem>

inline void FreshEngine(uint64_t seed) {
    Engine::World::Reset();
    Engine::Time::Reset();
    Engine::Screen::Reset();
    Engine::Input::Reset();
    Tweening::Tweens::Clear();
    Engine::Random::InitState(seed);
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
}
