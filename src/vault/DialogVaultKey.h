#pragma once
// Shown in a level when an enemy that carried a key falls: one holder per key the vault needs,
// the keys collected so far in them, the newest one popping in as the dialog opens (with a
// special opening on the last key). Closing it lets the level go on.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

#include <vector>

namespace Belmaro {

class DialogVaultKey : public Keel::UI::Dialog {
public:
    static constexpr const char* ShowOpenedClipName = "ShowOpened";

    std::vector<Engine::Ref<Engine::GameObject>> KeysHolders;
    std::vector<Engine::Ref<Engine::RectTransform>> Keys;
    // A burst played where the new key shows up (its "Burst" clip).
    Engine::Ref<Engine::RectTransform> KeyGainEffect;
    // Spacing of the shown holders, centred on the dialog; 0 leaves them where they stand.
    float HolderSpacing = 0;
    // Optional: the line under the title, which tells how far the set is.
    Engine::Ref<Engine::Text> HintText;
    static constexpr const char* HintCollecting = "Collect every key to open the vault";
    static constexpr const char* HintComplete = "All keys! The vault opens after this level";

    // Used instead of Dialog::Open: lays the keys out and opens with "Show", or "ShowOpened" on
    // the last key.
    void Open();
    // From the opening clip: the newest key pops in.
    void ShowKeys();
    // The dialog's button.
    void CloseVaultDialog() { Close(0); }
    // The clip the last Open used.
    const std::string& OpenedWith() const { return openedWith_; }

    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnCloseOver() override;

private:
    void LayoutKeys();
    std::string openedWith_;
};

} // namespace Belmaro
