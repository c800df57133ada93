#pragma once
// A material: a shader and its named values ("_Color", "_EffectAmount", ...). Renderers share
// one (sharedMaterial) or take their own copy (material()), as tweens of material values need.
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Shader;
struct Paint;

class Material {
public:
    explicit Material(const Shader* shader = nullptr); // null: the default sprite shader
    // A material of the named shader; an unknown name gives the default one, with a warning.
    static std::shared_ptr<Material> Create(std::string_view shaderName);

    std::string name = "Material";
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);

    // The main colour ("_Color"), white unless set.
    Color color() const;
    void SetColor(Color c);

    void SetFloat(std::string_view property, float value) { SetFloat(PropertyID(property), value); }
    float GetFloat(std::string_view property) const { return GetFloat(PropertyID(property)); }
    void SetColor(std::string_view property, Color value) { SetColor(PropertyID(property), value); }
    Color GetColor(std::string_view property) const { return GetColor(PropertyID(property)); }
    void SetFloat(int id, float value);
    float GetFloat(int id) const; // the material's value, else the shader's default, else 0
    void SetColor(int id, Color value);
    Color GetColor(int id) const; // the material's value, else the shader's default, else white
    bool HasProperty(std::string_view property) const;

    // The effects of this material applied to a draw's paint (its tint is multiplied by the colour).
    void ApplyTo(Paint& paint) const;

private:
    static int PropertyID(std::string_view name);
    const Shader* shader_;
    std::vector<std::pair<int, float>> floats_;
    std::vector<std::pair<int, Color>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine
