#pragma once
// Small helpers over the dialog list shared by the screens.
#include "framework/ui/Dialog.h"

namespace Belmaro {

// In Dialog::ActiveDialogs (open, or handed over to another dialog).
bool IsOpen(const Keel::UI::Dialog* dialog);
// Closes the dialog only when it is open: closing a hidden one would call its old close
// callback a second time.
void CloseIfOpen(Keel::UI::Dialog* dialog, int result);
// Its object is active: on screen, opening, closing or faded out by a clip.
bool IsShown(const Keel::UI::Dialog* dialog);

} // namespace Belmaro
