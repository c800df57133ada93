#pragma once
// Shaders of the software renderer: named sets of default material values for one shared
// per-pixel program (tint, a blend toward grey, a silhouette, a shine sweep), and the global
// shader values every material can read ("ShineTime").
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Shader {
public:
    // "Sprites/Default", "UI/Default", "Game/Grayscale" (reads "_EffectAmount"),
    // "Game/Locked" (a silhouette in "_SilhouetteColor"), "Game/Shine" (a band placed by the
    // global "ShineTime", "_ShineWidth" wide, in "_ShineColor"). Unknown names give null.
    static const Shader* Find(std::string_view name);
    static const Shader* Default();

    // Property names as small integers, so per-draw lookups compare numbers.
    static int PropertyToID(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name); // 0 when never set
    static void SetGlobalColor(std::string_view name, Color value);
    static Color GetGlobalColor(std::string_view name); // clear when never set
    static void ResetGlobals();

    const std::string& name() const { return name_; }
    struct FloatDefault {
        int id;
        float value;
    };
    struct ColorDefault {
        int id;
        Color value;
    };
    const std::vector<FloatDefault>& floatDefaults() const { return floats_; }
    const std::vector<ColorDefault>& colorDefaults() const { return colors_; }

    Shader(std::string name, std::vector<FloatDefault> floats, std::vector<ColorDefault> colors)
        : name_(std::move(name)), floats_(std::move(floats)), colors_(std::move(colors)) {}

private:
    std::string name_;
    std::vector<FloatDefault> floats_;
    std::vector<ColorDefault> colors_;
};

} // namespace Engine
