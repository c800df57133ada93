#pragma once
// The easing functions a tween can use, by name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tweening {

enum class Ease : uint8_t {
    Unset, // the default ease of the tween kind
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// "InOutQuad", "in-out-quad", "in_out_quad" and "inoutquad" all name the same ease (designer data).
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);
bool IsFlashEase(Ease ease);

} // namespace Tweening
