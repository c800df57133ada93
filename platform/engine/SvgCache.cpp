/*
 * Turns picture files into textures at the size a caller asks for. Each file is read once into a
 * Source; raster pictures become one bitmap that every request shares, while SVG files keep their
 * bytes and are rasterised per requested size. Those rasterised textures sit in a
 * least-recently-used list held under a byte budget. NativeSize and Get both go through SourceOf,
 * so whichever comes first loads the file, and failures are remembered there too. All state lives
 * in a single Cache object until Clear empties it.
 */
#include "engine/SvgCache.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <list>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

struct Source {
    // Stays false after a failed load, and Get turns it false when a picture whose header gave a
    // size cannot be rasterised.
    bool ok = false;
    bool vector = false;
    std::vector<char> bytes; // the file (vector pictures are parsed from it per size)
    TexturePtr bitmap;       // raster pictures, at their own size
    Vector2 size;
};

struct Entry {
    std::string key;
    TexturePtr texture;
};

// lru and index describe the same entries and must change together: index holds iterators into
// lru, keyed by the string stored in the entry.
struct Cache {
    std::unordered_map<std::string, Source> sources;
    std::list<Entry> lru; // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    // Counts only the rasterised SVG textures in lru; raster bitmaps and file bytes held in
    // sources are outside the budget.
    size_t bytes = 0;
    size_t budget = 192u << 20;
    size_t rasters = 0;
};

Cache& C() {
    static Cache c;
    return c;
}

// Takes over s and frees it on every path, so callers must not touch it afterwards. Null passes
// through, which lets a loader's result be handed in unchecked.
TexturePtr FromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    // The pitch goes along because surface rows may be padded beyond width * 4 bytes.
    auto t = Texture::FromRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

bool LooksLikeSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    // "Logo.SVG" ends up matching as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".svg";
}

// The returned reference survives later insertions, since unordered_map does not move its elements
// on a rehash; it dies with Clear.
Source& SourceOf(const std::filesystem::path& file) {
    Cache& c = C();
    std::string key = file.string();
    auto it = c.sources.find(key);
    if (it != c.sources.end()) return it->second;
    // Inserted before any check, so a failed file leaves an entry with ok false and later calls
    // return it without touching the disk or logging again.
    Source& src = c.sources[key];
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > Resources::MaxFileSize) {
        Debug::LogError("Picture not found or unreadable: " + key);
        return src;
    }
    std::ifstream in(file, std::ios::binary);
    src.bytes.resize(static_cast<size_t>(size));
    if (!in.read(src.bytes.data(), static_cast<std::streamsize>(size))) {
        Debug::LogError("Picture not found or unreadable: " + key);
        src.bytes.clear();
        return src;
    }
    src.vector = LooksLikeSvg(file);
    if (src.vector) {
        // The size is in the root element: reading it there spares a full rasterisation per
        // picture at start-up (most of the first frame's time before).
        if (auto size = SvgCache::SvgHeaderSize(std::string_view(src.bytes.data(), src.bytes.size()))) {
            src.size = *size;
            src.ok = true;
            return src;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    // Zero for both sides asks for the SVG's own size. This path runs only when the header gave no
    // plain pixel size.
    SDL_Surface* s = src.vector ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        Debug::LogError("Picture could not be decoded: " + key);
        src.bytes.clear();
        return src;
    }
    src.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    if (src.vector)
        SDL_FreeSurface(s);
    else {
        // The decoded bitmap replaces the file bytes, whereas an SVG must keep them for later
        // sizes.
        src.bitmap = FromSurface(s);
        src.bytes.clear();
        src.bytes.shrink_to_fit();
    }
    src.ok = true;
    return src;
}

// The same picture with its root element set to width x height and its aspect let go, so a
// stretched draw is rasterised sharp at its own size rather than scaled afterwards.
std::string Stretched(const Source& src, int width, int height) {
    std::string text(src.bytes.begin(), src.bytes.end());
    size_t open = text.find("<svg");
    if (open == std::string::npos) return text;
    size_t close = text.find('>', open);
    if (close == std::string::npos) return text;
    std::string tag = text.substr(open, close - open);
    // The leading \s keeps attributes such as stroke-width intact, because there a hyphen precedes
    // "width".
    static const std::regex drop(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
    tag = std::regex_replace(tag, drop, "");
    // Without a viewBox, new width and height would alter the canvas but not scale the drawing, so
    // the native size is written in as its coordinate system.
    if (tag.find("viewBox") == std::string::npos)
        tag += " viewBox=\"0 0 " + std::to_string(src.size.x) + " " + std::to_string(src.size.y) + "\"";
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    return text.substr(0, open) + tag + text.substr(close);
}

void Evict(Cache& c) {
    // The newest entry always stays, even when it alone exceeds the budget, so the texture Get has
    // just added is not dropped at once.
    while (c.bytes > c.budget && c.lru.size() > 1) {
        Entry& e = c.lru.back();
        c.bytes -= e.texture->ByteSize();
        // The index entry goes first because e refers to the list node that pop_back destroys.
        c.index.erase(e.key);
        c.lru.pop_back();
    }
}

} // namespace

std::optional<Vector2> SvgCache::SvgHeaderSize(std::string_view text) {
    size_t open = text.find("<svg");
    // Skips longer names that merely begin with "<svg"; whitespace must follow.
    while (open != std::string_view::npos && open + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[open + 4])))
        open = text.find("<svg", open + 4);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    // A whole number of pixels, optionally with "px"; anything else (units, percentages,
    // fractions, a missing attribute) is left to the rasteriser, which knows every rule.
    auto attribute = [&](std::string_view name) -> int {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // Rejects the tail of a longer name such as stroke-width. The tag starts with "<svg",
            // so a match is never at position 0.
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t i = at + name.size();
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            if (i >= tag.size() || tag[i] != '=') continue;
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return -1;
            const char quote = tag[i++];
            const size_t end = tag.find(quote, i);
            if (end == std::string_view::npos) return -1;
            std::string_view v = tag.substr(i, end - i);
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
            // Five digits at most keeps n within 99999, so it cannot overflow. "120px" has become
            // "120" by now and gives 120, while "12.5" fails at the dot.
            if (v.empty() || v.size() > 5) return -1;
            int n = 0;
            for (char ch : v) {
                if (ch < '0' || ch > '9') return -1;
                n = n * 10 + (ch - '0');
            }
            return n > 0 ? n : -1;
        }
        return -1;
    };
    const int w = attribute("width"), h = attribute("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

bool SvgCache::IsVector(const std::filesystem::path& file) {
    return LooksLikeSvg(file);
}

std::optional<Vector2> SvgCache::NativeSize(const std::filesystem::path& file) {
    const Source& s = SourceOf(file);
    if (!s.ok) return std::nullopt;
    return s.size;
}

TexturePtr SvgCache::Get(const std::filesystem::path& file, int width, int height) {
    Source& src = SourceOf(file);
    if (!src.ok) return nullptr;
    if (!src.vector) return src.bitmap;
    // Clamping precedes the key, so oversized requests share one entry, and a height of 0 becomes
    // 1 before the division below.
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    Cache& c = C();
    std::string key = file.string() + '#' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = c.index.find(key); it != c.index.end()) {
        // splice relinks the node without invalidating its iterator, so index needs no update.
        c.lru.splice(c.lru.begin(), c.lru, it->second);
        return it->second->texture;
    }
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float native = src.size.x / src.size.y;
    SDL_RWops* rw;
    // Declared out here because the SDL stream reads this memory without copying it; the string
    // must live until SDL_RWclose.
    std::string stretched;
    // Differences within 1% count as rounding. For a 100x50 picture, 201x100 gives 2.01 / 2 - 1 =
    // 0.005 and uses the file as is; 300x100 gives 0.5 and is stretched.
    if (std::fabs(aspect / native - 1.0f) > 0.01f) {
        stretched = Stretched(src, width, height);
        rw = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()));
    } else {
        rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    }
    TexturePtr t = FromSurface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    // Counts attempts, including those that fail; cache hits never get here.
    ++c.rasters;
    if (!t) {
        // The header read fine but the picture does not: said once, then the picture is gone.
        Debug::LogError("Picture could not be decoded: " + file.string());
        // From here on every size of this picture returns null, even those already cached, because
        // Get tests ok before the index.
        src.ok = false;
        return nullptr;
    }
    c.lru.push_front({key, t});
    c.index[key] = c.lru.begin();
    c.bytes += t->ByteSize();
    Evict(c);
    return t;
}

// Trims at once; a budget of 0 still leaves one entry.
void SvgCache::SetBudget(size_t bytes) {
    C().budget = bytes;
    Evict(C());
}
size_t SvgCache::budget() {
    return C().budget;
}
size_t SvgCache::bytesUsed() {
    return C().bytes;
}
size_t SvgCache::rasterCount() {
    return C().rasters;
}

// Drops remembered failures too, so such files are tried again. The budget and the raster count
// are kept.
void SvgCache::Clear() {
    Cache& c = C();
    c.lru.clear();
    c.index.clear();
    c.sources.clear();
    c.bytes = 0;
}

} // namespace Engine
