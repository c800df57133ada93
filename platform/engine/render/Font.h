#pragma once
// TrueType fonts by name, from Debian's font packages (or files registered by content).
// Text is rendered in runs of one style at an exact pixel size into coverage textures that
// are cached, so a static label costs one blit per run.
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

inline FontStyle CombineStyle(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

class Font {
public:
    // "Game" (the heavy rounded look of the game: Lato Black), "Lato", "DejaVu Sans", and
    // "Comic Neue" when its package is installed; also any name given to Register. Null with a
    // warning for an unknown name.
    static std::shared_ptr<Font> Get(std::string_view name);
    // "Game", or the first font that could be found.
    static std::shared_ptr<Font> Default();
    // Files for the four styles; a missing style is synthesised from the regular face.
    // False when the regular file does not exist.
    static bool Register(const std::string& name, const std::string& regular, const std::string& bold = {},
                         const std::string& italic = {}, const std::string& boldItalic = {});
    static std::vector<std::string> Names();
    // Drops rendered runs and open faces (tests, memory pressure).
    static void ClearCaches();

    const std::string& name() const { return name_; }

    struct LineMetrics {
        int ascent = 0;   // pixels above the baseline
        int descent = 0;  // pixels below it (positive)
        int height = 0;   // ascent + descent
        int lineSkip = 0; // baseline to baseline
    };
    LineMetrics Metrics(int pixelSize, FontStyle style = FontStyle::Normal) const;
    // Width in pixels of a run of UTF-8 text.
    int Measure(std::string_view text, int pixelSize, FontStyle style = FontStyle::Normal) const;
    // Coverage of the run, its top at the line's top (ascent above the baseline).
    TexturePtr Render(std::string_view text, int pixelSize, FontStyle style = FontStyle::Normal) const;
    // How far left of the pen the rendered run starts (its first glyph's overhang).
    int LeftOverhang(std::string_view text, int pixelSize, FontStyle style = FontStyle::Normal) const;

    Font(std::string name, std::vector<std::string> files)
        : name_(std::move(name)), files_(std::move(files)) {}

    struct Face; // an open face at one size (opaque)

private:
    Face* FaceFor(int pixelSize, FontStyle style) const;
    std::string name_;
    std::vector<std::string> files_; // by style: normal, bold, italic, bold italic (empty: synthesise)
};

using FontPtr = std::shared_ptr<Font>;

} // namespace Engine
