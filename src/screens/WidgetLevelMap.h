#pragma once
// The start screen's level map: one stick per level of the current run of levels in one
// environment, sized and coloured by whether the level is behind, at or ahead of the player,
// with a badge over upgrade, vault and boss levels, and the pictures of the current and the
// next environment.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Widget.h"
#include "game/LevelType.h"

#include <vector>

namespace Belmaro {

struct Stick {
    int LevelId = 0; // index in the active levels array
    int EnvironmentId = 0;
    LevelType type = LevelType::Simple;
};

// One stick slot of the scene.
struct StickVisual {
    Engine::Ref<Engine::GameObject> LevelSticksObj;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Image> HeaderImage; // the badge: the slot's first child
    Engine::Ref<Engine::Image> Image;       // the stick
};

struct EnvironmentMap {
    Engine::SpritePtr map;
};

class WidgetLevelMap : public Keel::UI::Widget {
public:
    static constexpr Engine::Color PastColor{114 / 255.0f, 196 / 255.0f, 101 / 255.0f, 1};
    static constexpr Engine::Color CurrentColor{1, 1, 1, 1};
    static constexpr Engine::Color FutureColor{0.5f, 0.5f, 0.5f, 1};

    Engine::Ref<Engine::Image> CurrentMapImage, NextMapImage;
    Engine::Ref<Engine::GameObject> LevelStickHolder;
    Engine::SpritePtr BossHeaderImage, UpgradeHeaderImage, GiftHeaderImage, CompleteHeaderImage;
    std::vector<std::vector<Stick>> environmentLevels; // the levels grouped by environment
    std::vector<StickVisual> LevelSticksInfo;          // in slot order
    std::vector<EnvironmentMap> EnvironmentMaps;       // by environment id

    static bool OldSystemEnabled();

    // Groups the active levels into runs of one environment.
    void GetAllLevelsInfo();
    // Picks the group of the current level and draws it.
    void UpgradeMapInfo();
    void SetMapVisuals(int nextEnvironmentId);
    void SetStickVisuals();
    // Authoring: fills LevelSticksInfo from the children of LevelStickHolder.
    void GetSticksInfoInScene();

    const std::vector<Stick>& CurrentSticks() const { return currentSticks; }
    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ConstructWidget() override;

private:
    std::vector<Stick> currentSticks;
};

} // namespace Belmaro
