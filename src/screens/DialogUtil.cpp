/*
 * Separates two questions about a dialog: whether it is in the active list, and whether its object
 * is active. Null is accepted and answers no to both.
 */
#include "screens/DialogUtil.h"

#include "engine/core/GameObject.h"

namespace Belmaro {

bool IsOpen(const Keel::UI::Dialog* dialog) {
    if (!dialog) return false;
    for (auto& open : Keel::UI::Dialog::ActiveDialogs())
        if (open.get() == dialog) return true;
    return false;
}

void CloseIfOpen(Keel::UI::Dialog* dialog, int result) {
    if (IsOpen(dialog)) dialog->Close(result);
}

bool IsShown(const Keel::UI::Dialog* dialog) {
    return dialog && dialog->gameObject()->activeInHierarchy();
}

} // namespace Belmaro
