/*
 * Fills and moves the two food tabs of the boss's bar. ShowAffixes sets the pictures and starts
 * the slides, while ResetAffixes stops any slide and puts the tabs back. The slides change only
 * the height, so the sideways place set by ResetAffixes is kept.
 */
#include "fight/BossHealthBar.h"

#include "board/BoardArt.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GameDatabase.h"
#include "tween/Tweening.h"

#include <string>

namespace Belmaro {

namespace {

// The food's small icon; its card picture while the icon art is missing.
void ShowFood(Engine::RectTransform* tab, int itemId) {
    // The picture is looked for on the tab's first child, so a tab without children is left as it
    // is.
    if (!tab || tab->childCount() == 0) return;
    auto* image = tab->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
    if (!image) return;
    const auto& objects = GameDatabase::Global().Objects;
    // The item number is used directly as an index: with 40 foods, 0 to 39 are accepted, and -1 or
    // 40 keeps the old picture and logs a warning.
    if (itemId < 0 || itemId >= static_cast<int>(objects.size())) {
        Engine::Debug::LogWarning("The boss affix food " + std::to_string(itemId) + " is not one of the " +
                                  std::to_string(objects.size()) + " foods of the game database");
        return;
    }
    const ObjectInformation& food = objects[static_cast<size_t>(itemId)];
    Engine::SpritePtr sprite = BoardArt::Load(food.ObjectIconography);
    if (!sprite) sprite = BoardArt::Load(food.ObjectIcon);
    if (sprite) image->sprite = sprite;
}

void SlideY(Engine::RectTransform* tab, float y, float delay) {
    if (!tab) return;
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(tab, y, Tweening::Axis::Y, 0.2f)
        .SetEase(Tweening::Ease::OutBack)
        .SetDelay(delay);
}

void Tuck(Engine::RectTransform* tab, Engine::Vector2 at) {
    if (!tab) return;
    // A slide still running or waiting on its delay would move the tab out again after it was
    // tucked away.
    Tweening::DOKill(tab);
    tab->SetAnchoredPosition(at);
}

} // namespace

void BossHealthBar::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ResistRect", ResistRect);
    group.Field("DamageRect", DamageRect);
    HealthBar::DeclareFields(group);
}

void BossHealthBar::ShowAffixes(int resistanceItemID, int extraDamageItemID) {
    ShowFood(DamageRect.get(), extraDamageItemID);
    ShowFood(ResistRect.get(), resistanceItemID);
    // With 0.2 seconds of travel, the damage tab moves from 0.2 to 0.4 seconds and the resistance
    // tab from 0.3 to 0.5, so they overlap slightly.
    SlideY(DamageRect.get(), DamageRectShownY, 0.2f);
    SlideY(ResistRect.get(), ResistRectShownY, 0.3f);
}

void BossHealthBar::ResetAffixes() {
    Tuck(DamageRect.get(), DamageRectHidden);
    Tuck(ResistRect.get(), ResistRectHidden);
}

} // namespace Belmaro
