/*
 * Draws the level map from the active levels set. GetAllLevelsInfo must run first, since
 * UpgradeMapInfo copies one of its groups into currentSticks and then has SetMapVisuals and
 * SetStickVisuals draw the pictures and the sticks. The scene slots they fill come from
 * GetSticksInfoInScene. Sticks and slots are matched by position, and whatever has no partner is
 * left out.
 */
#include "screens/WidgetLevelMap.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"

namespace Belmaro {

namespace {

const LevelsSet& ActiveLevels() {
    return GameDatabase::Global().ActiveLevelsSet;
}

// The index in the active levels array of the level in play (its override, when one applies).
int CurrentLevelIndex() {
    const LevelsSet& set = ActiveLevels();
    if (MainManager* main = MainManager::Inst.get()) {
        const Level* level = main->CurrentLevelData();
        // Subtracting pointers gives an index only within one array, so a level stored outside
        // this set falls through to the lookup by number below.
        if (level && !set.Levels.empty() && level >= set.Levels.data() &&
            level < set.Levels.data() + set.Levels.size())
            return static_cast<int>(level - set.Levels.data());
    }
    // An override of -1 means none applies, and the player's own level number is used.
    const int overrideIndex = Balance::Config.GetLevelOverrideIndex(Game::CurrentLevel);
    const int index =
        set.GetSequentialAccessLevelDataIndex(overrideIndex != -1 ? overrideIndex : Game::CurrentLevel);
    return index < 0 ? 0 : index;
}

int CurrentEnvironmentId() {
    // With an empty set the index is 0, which the bounds check rejects, so the answer is
    // environment 0.
    const LevelsSet& set = ActiveLevels();
    const int index = CurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(set.Levels.size())) return 0;
    return set.Levels[static_cast<size_t>(index)].EnvironmentId;
}

} // namespace

bool WidgetLevelMap::OldSystemEnabled() {
    return Balance::Config.OldSystemEnabled == 1;
}

void WidgetLevelMap::ConstructWidget() {
    if (OldSystemEnabled()) gameObject()->SetActive(false);
}

void WidgetLevelMap::GetAllLevelsInfo() {
    environmentLevels.clear();
    const LevelsSet& set = ActiveLevels();
    for (size_t i = 0; i < set.Levels.size(); ++i) {
        const Level& level = set.Levels[i];
        // A new group starts at each change of environment, so ids 0, 0, 1, 1, 0 make three
        // groups, not two. LevelId stays the index in the whole array, which SetStickVisuals
        // compares with the current level.
        if (i == 0 || level.EnvironmentId != set.Levels[i - 1].EnvironmentId)
            environmentLevels.emplace_back();
        environmentLevels.back().push_back({static_cast<int>(i), level.EnvironmentId, level.LevelType});
    }
}

void WidgetLevelMap::UpgradeMapInfo() {
    const int env = CurrentEnvironmentId();
    const int groups = static_cast<int>(environmentLevels.size());
    for (int k = 0; k < groups; ++k) {
        const auto& group = environmentLevels[static_cast<size_t>(k)];
        if (group.empty() || group.front().EnvironmentId != env) continue;
        // This is a copy, so SetStickVisuals can change stick types without touching
        // environmentLevels. If no group matches, the sticks of the last call stay.
        currentSticks = group;
        // After the last group the next picture wraps to the first: of three groups, k = 2 passes
        // 0.
        SetMapVisuals(k + 1 < groups ? k + 1 : 0);
        break;
    }
    // Slots beyond the stick count are switched off: with 7 sticks and 10 slots, slots 7 to 9
    // disappear.
    for (size_t j = 0; j < LevelSticksInfo.size(); ++j)
        if (Engine::GameObject* slot = LevelSticksInfo[j].LevelSticksObj.get())
            slot->SetActive(j < currentSticks.size());
    SetStickVisuals();
}

void WidgetLevelMap::SetMapVisuals(int nextEnvironmentId) {
    if (environmentLevels.empty() || EnvironmentMaps.empty()) return;
    const int env = CurrentEnvironmentId();
    const int groups = static_cast<int>(environmentLevels.size());
    // The argument is a position in environmentLevels, not an environment id, and is translated
    // here through the group's first level. The fallback of -1 equals no i below, so the next
    // picture then stays as it is.
    const int next = nextEnvironmentId >= 0 && nextEnvironmentId < groups &&
                             !environmentLevels[static_cast<size_t>(nextEnvironmentId)].empty()
                         ? environmentLevels[static_cast<size_t>(nextEnvironmentId)].front().EnvironmentId
                         : -1;
    for (int i = 0; i < groups; ++i) {
        // An environment without a picture keeps what is shown.
        if (i >= static_cast<int>(EnvironmentMaps.size())) break;
        const Engine::SpritePtr& picture = EnvironmentMaps[static_cast<size_t>(i)].map;
        if (i == env && CurrentMapImage) CurrentMapImage->sprite = picture;
        if (i == next && NextMapImage) NextMapImage->sprite = picture;
    }
}

void WidgetLevelMap::SetStickVisuals() {
    // Level 0 shows no map. Under the old system the object stays as ConstructWidget left it,
    // switched off.
    if (!OldSystemEnabled()) gameObject()->SetActive(Game::CurrentLevel != 0);
    if (EnvironmentMaps.empty()) return;
    const int current = CurrentLevelIndex();
    const bool vaultsShown = Game::UsePresetChestRoomsInLevels() && !Game::AreAllFightersUnlocked();
    for (size_t a = 0; a < currentSticks.size() && a < LevelSticksInfo.size(); ++a) {
        Stick& stick = currentSticks[a];
        // The stick is a reference, so the change to Simple stays in currentSticks until
        // UpgradeMapInfo copies the group afresh.
        if (stick.type == LevelType::Vault && !vaultsShown) stick.type = LevelType::Simple;
        const StickVisual& slot = LevelSticksInfo[a];
        // With current = 12, stick 11 is past, 12 is now and 13 is neither, which makes it a
        // future one.
        const bool past = stick.LevelId < current;
        const bool now = stick.LevelId == current;
        Engine::Vector2 size;
        Engine::SpritePtr badge;
        if (stick.type == LevelType::Simple) {
            size = past ? Engine::Vector2{18, 50} : now ? Engine::Vector2{16, 55} : Engine::Vector2{16, 50};
        } else {
            size = now ? Engine::Vector2{18, 70} : Engine::Vector2{18, 65};
            if (stick.type == LevelType::Upgrade) badge = UpgradeHeaderImage;
            if (stick.type == LevelType::Boss) badge = BossHeaderImage;
            if (stick.type == LevelType::Vault) badge = past ? CompleteHeaderImage : GiftHeaderImage;
        }
        if (slot.rect) slot.rect->SetSizeDelta(size);
        if (slot.Image) slot.Image->color = past ? PastColor : now ? CurrentColor : FutureColor;
        if (Engine::Image* header = slot.HeaderImage.get()) {
            header->gameObject()->SetActive(stick.type != LevelType::Simple);
            // A stick type with no badge picked here, or whose picture is not set, keeps the
            // sprite the header already has.
            if (badge) header->sprite = badge;
        }
    }
}

void WidgetLevelMap::GetSticksInfoInScene() {
    // Clearing comes before the holder check, so a missing holder leaves an empty list rather than
    // old slots.
    LevelSticksInfo.clear();
    if (!LevelStickHolder) return;
    for (Engine::Transform* child : LevelStickHolder->transform()->children()) {
        StickVisual visual;
        visual.LevelSticksObj.Reset(child->gameObject());
        // The cast is unchecked, so each child of the holder must have a RectTransform. The order
        // of the children becomes the slot order.
        visual.rect.Reset(static_cast<Engine::RectTransform*>(child));
        visual.Image.Reset(child->gameObject()->GetComponent<Engine::Image>());
        if (!child->children().empty())
            visual.HeaderImage.Reset(child->children().front()->gameObject()->GetComponent<Engine::Image>());
        LevelSticksInfo.push_back(visual);
    }
    Engine::Debug::Log("Map data set!", this);
}

void WidgetLevelMap::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("CurrentMapImage", CurrentMapImage);
    group.Field("NextMapImage", NextMapImage);
    group.Field("LevelStickHolder", LevelStickHolder);
    group.Heading("Data");
    group.Value("LevelSticksInfo");
    group.Value("EnvironmentMaps");
}

} // namespace Belmaro
