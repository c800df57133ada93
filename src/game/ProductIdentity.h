#pragma once
// The game's name, store identifier and data folder, in one place: the app hands them to the
// engine at start-up, and the tests that check a store link or a saved file's folder read them here.
#include "engine/core/Application.h"

namespace Belmaro {

inline constexpr const char* ProductName = "Snack Brawl";
inline constexpr const char* ProductIdentifier = "com.orvex.snackbrawl";
inline constexpr const char* DataFolderName = "snackbrawl";

inline Engine::ApplicationIdentity ProductIdentity() {
    return {ProductName, ProductIdentifier, DataFolderName};
}

} // namespace Belmaro
