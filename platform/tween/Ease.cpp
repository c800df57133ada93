/*
 * Converts between Ease values and their names through one table indexed by the enum's numeric
 * value. Parsing scans the table with a comparison that ignores case and separators, while naming
 * indexes it directly.
 */
#include "tween/Ease.h"

#include <array>
#include <cctype>

namespace Tweening {

namespace {
// Entry i must name the enumerator whose value is i, because both lookups cast between index and
// Ease.
constexpr std::array<std::string_view, EaseCount> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

// Lower case letters only, so separators and case do not matter.
bool SameName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    auto skip = [](std::string_view s, size_t& k) {
        while (k < s.size() && !std::isalnum(static_cast<unsigned char>(s[k])))
            ++k;
    };
    for (;;) {
        skip(a, i);
        skip(b, j);
        // Trailing separators are already skipped here, so "InQuad-" matches "InQuad", but "In"
        // fails against "InSine" because letters remain on one side.
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[j])))
            return false;
        ++i;
        ++j;
    }
}
} // namespace

std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < EaseCount; ++i)
        if (SameName(name, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    // An out-of-range value gets the name of the curve that Easing::Evaluate falls back to.
    return i >= 0 && i < EaseCount ? kNames[i] : std::string_view("OutQuad");
}

bool IsFlashEase(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

} // namespace Tweening
