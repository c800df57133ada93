/*
 * Keeps a material's float and colour values in two small lists keyed by property id, over a
 * shader that supplies the defaults. Setters replace the entry with the same id or append one, so
 * an id appears at most once per list. Getters search the list, then the shader's defaults, then
 * give a fixed fallback. ApplyTo reads through the same getters, so a changed value or shader
 * shows the next time it is called.
 */
#include "engine/render/Material.h"

#include "engine/core/Debug.h"
#include "engine/render/Shader.h"
#include "engine/render/SoftwareRasterizer.h"

namespace Engine {

namespace {
struct Ids {
    int color = Shader::PropertyToID("_Color");
    int effect = Shader::PropertyToID("_EffectAmount");
    int silhouette = Shader::PropertyToID("_Silhouette");
    int silColor = Shader::PropertyToID("_SilhouetteColor");
    int shineWidth = Shader::PropertyToID("_ShineWidth");
    int shineColor = Shader::PropertyToID("_ShineColor");
    int shineTime = Shader::PropertyToID("_ShineTime");
};
const Ids& I() {
    static Ids ids;
    return ids;
}
} // namespace

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) Debug::LogWarning("Shader not found: " + std::string(shaderName));
    auto m = std::make_shared<Material>(s);
    m->name = std::string(shaderName);
    return m;
}

int Material::PropertyID(std::string_view name) {
    return Shader::PropertyToID(name);
}

// The material's own values stay in the lists; the rest now fall back to the new shader's
// defaults.
void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : Shader::Default();
}

Color Material::color() const {
    return GetColor(I().color);
}
void Material::SetColor(Color c) {
    SetColor(I().color, c);
}

void Material::SetFloat(int id, float value) {
    for (auto& [k, v] : floats_)
        if (k == id) {
            v = value;
            return;
        }
    floats_.emplace_back(id, value);
}

float Material::GetFloat(int id) const {
    for (auto& [k, v] : floats_)
        if (k == id) return v;
    for (auto& d : shader_->floatDefaults())
        if (d.id == id) return d.value;
    return 0.0f;
}

void Material::SetColor(int id, Color value) {
    for (auto& [k, v] : colors_)
        if (k == id) {
            v = value;
            return;
        }
    colors_.emplace_back(id, value);
}

Color Material::GetColor(int id) const {
    for (auto& [k, v] : colors_)
        if (k == id) return v;
    for (auto& d : shader_->colorDefaults())
        if (d.id == id) return d.value;
    return Color::white();
}

bool Material::HasProperty(std::string_view property) const {
    int id = PropertyID(property);
    // GetColor answers white for the main colour even when nothing set it, so it counts as present
    // without a search.
    if (id == I().color) return true;
    for (auto& [k, v] : floats_)
        if (k == id) return true;
    for (auto& [k, v] : colors_)
        if (k == id) return true;
    for (auto& d : shader_->floatDefaults())
        if (d.id == id) return true;
    for (auto& d : shader_->colorDefaults())
        if (d.id == id) return true;
    return false;
}

void Material::ApplyTo(Paint& paint) const {
    const Ids& ids = I();
    paint.tint = paint.tint * color();
    paint.grey = Mathf::Clamp01(GetFloat(ids.effect));
    // The float acts as a switch, on above 0.5. When off, a silhouette already in the paint stays
    // as it was.
    if (GetFloat(ids.silhouette) > 0.5f) {
        paint.silhouette = true;
        paint.silhouetteColor = GetColor(ids.silColor);
    }
    float width = GetFloat(ids.shineWidth);
    if (width > 0) {
        paint.shineWidth = width;
        bool own = false;
        // A time set on this material wins, otherwise the shared global time drives the shine. The
        // list is searched directly because GetFloat cannot tell a set value from a default.
        for (auto& [k, v] : floats_)
            own |= k == ids.shineTime;
        paint.shinePosition = own ? GetFloat(ids.shineTime) : Shader::GetGlobalFloat("ShineTime");
        paint.shineColor = GetColor(ids.shineColor);
    }
}

} // namespace Engine
