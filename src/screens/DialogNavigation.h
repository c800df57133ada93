#pragma once
// The navigation bar under the start screen. Its fighters button opens the fighters dialog;
// the other buttons only move the selection. A badge shows while new outfits wait to be seen.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "framework/ui/Dialog.h"

#include <functional>
#include <vector>

namespace Belmaro {

class DialogNavigation : public Keel::UI::Dialog {
public:
    static constexpr Engine::Vector2 IdleSize{178, 236.8f};
    static constexpr Engine::Vector2 SelectedSize{198, 236.8f};
    static constexpr float SelectedScale = 1.08f;
    static constexpr int SelectedSibling = 4; // drawn over its neighbours

    std::vector<Engine::Ref<Engine::GameObject>> NavigationButtons; // in bar order
    Engine::SpritePtr IdleImage, SelectedImage;
    int SelectedIndex = 2;
    Engine::Ref<Engine::GameObject> NewOutfitIndicator; // the badge
    // Redraws the equipped fighter's page of the fighters dialog; bound by the scene.
    std::function<void()> RefreshEquippedFighterPage;

    void FightersButtonPressed(int index);
    void Zero_ButtonPressed(int index) { SetButtonsSelection(index); }
    void One_ButtonPressed(int index) { SetButtonsSelection(index); }
    void Three_ButtonPressed(int index) { SetButtonsSelection(index); }
    void Four_ButtonPressed(int index) { SetButtonsSelection(index); }
    // -1 selects nothing.
    void SetButtonsSelection(int index);
    void SetNewOutfitsIndicator();
    // Any unlocked fighter has an unlocked outfit not yet viewed.
    static bool NewOutfitsWaiting();

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ConstructWidget() override;
    void Start() override;
    void OnOpen() override;

private:
    void Select(Engine::GameObject* button, bool selected);
};

} // namespace Belmaro
