#pragma once
// A modal panel opened and closed as a unit. Open dialogs are held in one global list; a
// dialog can hand over to another and be shown again when that one has closed.
#include "audio/SoundEffect.h"
#include "framework/ui/Widget.h"

#include <functional>
#include <vector>

namespace Keel::UI {

class Dialog : public Widget {
public:
    static constexpr const char* DefaultShowTransitionClipName = "Show";
    static constexpr const char* DefaultHideTransitionClipName = "Close";

    Belmaro::SoundEffectPtr DialogShowSfx;
    Belmaro::SoundEffectPtr DialogCloseSfx;
    int Result = 0;
    Engine::Ref<Dialog> ReturnDialog;
    std::function<void(int)> OnDialogClose;

    // The dialogs that are open, in the order they were opened.
    static std::vector<Engine::Ref<Dialog>>& ActiveDialogs();
    static std::vector<Dialog*> OpenDialogs(); // the live ones

    void Open(const std::string& transitionClip, std::function<void()> onComplete,
              std::function<void(int)> onClose);
    void Close(int result, const std::string& transitionClip, std::function<void()> onComplete);
    void Close(int result) { Close(result, DefaultHideTransitionClipName, nullptr); }
    void Forward(Dialog* dialog, Dialog* returnDialog, std::function<void(int)> onClose);
    void Forward(Dialog* dialog) { Forward(dialog, nullptr, nullptr); }
    static void AnimateTransitionAll(const std::string& clipName, WidgetAction onComplete);

protected:
    virtual void OnOpen() {}
    virtual void OnOpenOver() {}
    virtual void OnClose() {}
    virtual void OnCloseOver() {}
    void ConstructWidget() override {}

private:
    void Show(const std::string& transitionClip, WidgetAction onComplete);
    void Hide(const std::string& transitionClip, WidgetAction onComplete);
    static void AddDialog(Dialog* dialog);
    static void RemoveDialog(Dialog* dialog);
};

} // namespace Keel::UI
