/*
 * Keeps a process-wide table of named builders and makes floating effects from it: a template is
 * registered first, and Instantiate then builds, parents, names and activates a copy. The
 * remaining functions look up the main scene's layers, camera and coin targets through MainManager
 * on each call, so nothing is cached here, and turn world positions and canvas offsets into screen
 * terms. Without a manager they give null, and ScreenPoint and CanvasScale have fallbacks of their
 * own.
 */
#include "fight/FloatingText.h"

#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "flow/MainManager.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"

#include <map>
#include <set>

namespace Belmaro {

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation finds the map ready. The transparent std::less<> lets a string_view be looked up
// without making a string.
std::map<std::string, FloatingText::Builder, std::less<>>& Registry() {
    static std::map<std::string, FloatingText::Builder, std::less<>> all;
    return all;
}

} // namespace

void FloatingText::RegisterTemplate(std::string name, Builder build) {
    Registry().insert_or_assign(std::move(name), std::move(build));
}

bool FloatingText::HasTemplate(std::string_view name) {
    auto it = Registry().find(name);
    return it != Registry().end() && it->second;
}

Engine::GameObject* FloatingText::Instantiate(std::string_view templateName, Engine::Transform* parent,
                                              std::string name) {
    // An unknown name, an empty builder and a builder that returns null all end in the same null
    // result.
    auto it = Registry().find(templateName);
    Engine::GameObject* made = it != Registry().end() && it->second ? it->second() : nullptr;
    if (!made) {
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(templateName).second)
            Engine::Debug::LogError("The template <b>" + std::string(templateName) +
                                    "</b> named by the game database is not registered");
        return nullptr;
    }
    // Activation comes last, so the copy already has its parent and name when it goes active.
    made->transform()->SetParent(parent, false);
    made->SetName(std::move(name));
    made->SetActive(true);
    return made;
}

Engine::RectTransform* FloatingText::EffectLayer() {
    MainManager* m = MainManager::Inst.get();
    return m ? m->UIFxGroup.get() : nullptr;
}

Engine::RectTransform* FloatingText::UpperEffectLayer() {
    MainManager* m = MainManager::Inst.get();
    return m ? m->UIFxGroupUpperLayer.get() : nullptr;
}

Engine::Camera* FloatingText::MainCamera() {
    MainManager* m = MainManager::Inst.get();
    return m ? m->MainCamera.get() : nullptr;
}

CoinWidget* FloatingText::Counter() {
    MainManager* m = MainManager::Inst.get();
    return m ? m->CoinWidget.get() : nullptr;
}

CurrencyVFX* FloatingText::FlyingCoins() {
    MainManager* m = MainManager::Inst.get();
    return m ? m->CurrencyVFX.get() : nullptr;
}

float FloatingText::CanvasScale(const Engine::Transform* t) {
    const Engine::Canvas* canvas = t ? t->gameObject()->GetComponentInParent<Engine::Canvas>() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

Engine::Vector3 FloatingText::ScreenPoint(const Engine::Camera* camera, Engine::Vector3 worldPosition) {
    if (!camera) return worldPosition;
    Engine::Vector3 p = camera->WorldToScreenPoint(worldPosition);
    p.z = 0;
    return p;
}

} // namespace Belmaro
