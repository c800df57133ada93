/*
 * Opens, closes and chains dialogs around their transition clips, with the open ones in one shared
 * list. Open adds a dialog before its show clip starts and Close removes it before its hide clip
 * starts, so the list follows the request, not what is still on screen. Forward hides one dialog
 * and opens the next, which remembers where to return when it closes.
 */
#include "framework/ui/Dialog.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Keel::UI {

std::vector<Engine::Ref<Dialog>>& Dialog::ActiveDialogs() {
    static std::vector<Engine::Ref<Dialog>> list;
    // Destroyed dialogs are dropped on every access. This changes the shared list, so do not call
    // it while looping over that list; OpenDialogs gives a separate copy.
    std::erase_if(list, [](const Engine::Ref<Dialog>& d) { return !d; });
    return list;
}

std::vector<Dialog*> Dialog::OpenDialogs() {
    std::vector<Dialog*> out;
    for (auto& d : ActiveDialogs())
        out.push_back(d.get());
    return out;
}

void Dialog::AddDialog(Dialog* dialog) {
    if (!dialog) return;
    auto& list = ActiveDialogs();
    // A dialog opened again while still listed keeps its one entry and its place.
    if (std::none_of(list.begin(), list.end(), [dialog](auto& d) { return d.get() == dialog; }))
        list.emplace_back(dialog);
}

void Dialog::RemoveDialog(Dialog* dialog) {
    if (!dialog) return;
    auto& list = ActiveDialogs();
    std::erase_if(list, [dialog](auto& d) { return d.get() == dialog; });
}

void Dialog::Show(const std::string& transitionClip, WidgetAction onComplete) {
    gameObject()->SetActive(true);
    AnimateTransition(transitionClip, std::move(onComplete));
}

void Dialog::Hide(const std::string& transitionClip, WidgetAction onComplete) {
    AnimateTransition(transitionClip, std::move(onComplete));
}

void Dialog::Open(const std::string& transitionClip, std::function<void()> onComplete,
                  std::function<void(int)> onClose) {
    OnDialogClose = std::move(onClose);
    OnOpen();
    Refresh(true, true);
    AddDialog(this);
    // The clip may end after the dialog is gone, so the callback holds a Ref it can test instead
    // of a bare this.
    Engine::Ref<Dialog> self(this);
    Show(transitionClip, [self, onComplete = std::move(onComplete)](Widget*) {
        if (!self) return;
        self->OnOpenOver();
        if (onComplete) onComplete();
    });
    if (DialogShowSfx) DialogShowSfx->Play(1, nullptr);
}

void Dialog::Close(int result, const std::string& transitionClip, std::function<void()> onComplete) {
    Result = result;
    OnClose();
    RemoveDialog(this);
    if (OnDialogClose) {
        // Running a copy lets the callback replace OnDialogClose, for example by opening this
        // dialog again, without destroying the function being run.
        auto callback = OnDialogClose; // stays set
        callback(Result);
    }
    Engine::Ref<Dialog> self(this);
    Hide(transitionClip, [self, onComplete = std::move(onComplete)](Widget*) {
        if (!self) return;
        self->gameObject()->SetActive(false);
        self->OnCloseOver();
        if (onComplete) onComplete();
        // Tested again because OnCloseOver or onComplete may have destroyed this dialog. Show is
        // used rather than Open, so the returning dialog's OnOpen and close callback are left
        // alone.
        if (self && self->ReturnDialog) {
            Dialog* back = self->ReturnDialog.get();
            back->Show(DefaultShowTransitionClipName, nullptr);
            self->ReturnDialog = nullptr;
        }
    });
    if (DialogCloseSfx) DialogCloseSfx->Play(1, nullptr);
}

void Dialog::Forward(Dialog* dialog, Dialog* returnDialog, std::function<void(int)> onClose) {
    if (!dialog) return;
    dialog->ReturnDialog = Engine::Ref<Dialog>(returnDialog ? returnDialog : this);
    Engine::Ref<Dialog> self(this), next(dialog);
    Hide(DefaultHideTransitionClipName, [self, next, onClose = std::move(onClose)](Widget*) {
        // Only hidden: OnClose does not run and the dialog stays in the open list, ready to be
        // shown again.
        if (self) self->gameObject()->SetActive(false);
        if (next) next->Open(DefaultShowTransitionClipName, nullptr, onClose);
    });
}

void Dialog::AnimateTransitionAll(const std::string& clipName, WidgetAction onComplete) {
    std::vector<Dialog*> list = OpenDialogs();
    if (list.empty()) return;
    // Only the dialog with the longest clip carries onComplete, so it is passed on once: with
    // lengths 0.3 and 0.5 the second gets it, and on a tie the one opened first. With no dialog
    // open it is not called.
    Dialog* longest = list.front();
    for (Dialog* d : list)
        if (d->TransitionLength(clipName) > longest->TransitionLength(clipName)) longest = d;
    for (Dialog* d : list)
        d->AnimateTransition(clipName, d == longest ? onComplete : WidgetAction{});
}

} // namespace Keel::UI
