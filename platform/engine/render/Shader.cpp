/*
 * Keeps the built-in shaders, the numbers given to property names and the global values in one
 * registry. The shaders are built at the first Find, and their defaults use the same property
 * numbers that PropertyToID hands to callers and to the global setters and getters.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <unordered_map>

namespace Engine {

namespace {
// Shaders are held by unique_ptr so that the pointers Find returns stay valid when the vector
// grows.
struct Registry {
    std::unordered_map<std::string, int> ids;
    std::vector<std::unique_ptr<Shader>> shaders;
    std::unordered_map<int, float> globalFloats;
    std::unordered_map<int, Color> globalColors;
};
Registry& R() {
    static Registry r;
    return r;
}
void BuildShaders() {
    Registry& r = R();
    // A filled list means the work is done, so every Find can call this first at little cost.
    if (!r.shaders.empty()) return;
    int effect = Shader::PropertyToID("_EffectAmount");
    int silhouette = Shader::PropertyToID("_Silhouette");
    int silColor = Shader::PropertyToID("_SilhouetteColor");
    int shineWidth = Shader::PropertyToID("_ShineWidth");
    int shineColor = Shader::PropertyToID("_ShineColor");
    r.shaders.push_back(std::make_unique<Shader>("Sprites/Default", std::vector<Shader::FloatDefault>{},
                                                 std::vector<Shader::ColorDefault>{}));
    r.shaders.push_back(std::make_unique<Shader>("UI/Default", std::vector<Shader::FloatDefault>{},
                                                 std::vector<Shader::ColorDefault>{}));
    r.shaders.push_back(std::make_unique<Shader>("Game/Grayscale",
                                                 std::vector<Shader::FloatDefault>{{effect, 0}},
                                                 std::vector<Shader::ColorDefault>{}));
    r.shaders.push_back(std::make_unique<Shader>(
        "Game/Locked", std::vector<Shader::FloatDefault>{{silhouette, 1}},
        std::vector<Shader::ColorDefault>{{silColor, Color(0.11f, 0.11f, 0.16f, 1)}}));
    r.shaders.push_back(
        std::make_unique<Shader>("Game/Shine", std::vector<Shader::FloatDefault>{{shineWidth, 0.12f}},
                                 std::vector<Shader::ColorDefault>{{shineColor, Color(1, 1, 1, 0.75f)}}));
}
} // namespace

const Shader* Shader::Find(std::string_view name) {
    BuildShaders();
    // A linear, case-sensitive search, short enough for a handful of shaders; keep the result
    // rather than searching for each draw.
    for (auto& s : R().shaders)
        if (s->name() == name) return s.get();
    return nullptr;
}

const Shader* Shader::Default() {
    return Find("Sprites/Default");
}

// The same name gives the same number for the whole run, but numbers follow the order of first
// use, so they must not be saved or written into code as constants.
int Shader::PropertyToID(std::string_view name) {
    Registry& r = R();
    auto it = r.ids.find(std::string(name));
    if (it != r.ids.end()) return it->second;
    // Names are never removed, so the count is also the highest number in use: with two names
    // known, the third gets 3. Numbering from 1 leaves 0 unused.
    int id = static_cast<int>(r.ids.size()) + 1;
    r.ids.emplace(std::string(name), id);
    return id;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    R().globalFloats[PropertyToID(name)] = value;
}
float Shader::GetGlobalFloat(std::string_view name) {
    auto& m = R().globalFloats;
    // Even a name that was never set gets a number here, but no value is stored for it.
    auto it = m.find(PropertyToID(name));
    return it == m.end() ? 0.0f : it->second;
}
void Shader::SetGlobalColor(std::string_view name, Color value) {
    R().globalColors[PropertyToID(name)] = value;
}
Color Shader::GetGlobalColor(std::string_view name) {
    auto& m = R().globalColors;
    auto it = m.find(PropertyToID(name));
    return it == m.end() ? Color::clear() : it->second;
}
// Drops the values only; property numbers and shaders stay, so numbers already held elsewhere keep
// their meaning.
void Shader::ResetGlobals() {
    R().globalFloats.clear();
    R().globalColors.clear();
}

} // namespace Engine
