/*
 * Turns text into cached coverage textures through SDL_ttf. A name leads to a Font holding up to
 * four file paths; FaceFor picks the file for a style and opens it at the wanted size, and the
 * measuring and rendering methods work on that face. All fonts share one state with two
 * least-recently-used caches, one of open faces limited by count and one of rendered runs limited
 * by bytes. The state has no locking, so calls must not overlap across threads. When a face cannot
 * be opened, the methods return zeros or null instead of throwing.
 */
#include "engine/render/Font.h"

#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

namespace Engine {

// Owns the SDL_ttf handle. Copying is disabled because two owners would close the same font twice.
struct Font::Face {
    TTF_Font* font = nullptr;
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

constexpr int kMaxPixelSize = 512;
constexpr size_t kOpenFaces = 16;

// The synthesised style is part of the key because one file can serve several styles, such as a
// regular face used both plain and with artificial bold.
struct FaceKey {
    std::string file;
    int size;
    int synth;
    bool operator<(const FaceKey& o) const {
        return std::tie(file, size, synth) < std::tie(o.file, o.size, o.synth);
    }
};

struct RunEntry {
    std::string key;
    TexturePtr texture;
};

// Each map stores iterators into its list, so an entry must be added to or removed from both
// together. The file bytes are declared before the faces and thus destroyed after them, which
// matters because open faces read from that memory.
struct State {
    std::map<std::string, FontPtr> fonts;
    bool builtins = false;
    std::unordered_map<std::string, std::vector<char>> bytes; // file contents, kept for the faces
    std::list<FaceKey> faceOrder;                             // least recently used first
    std::map<FaceKey, std::pair<std::unique_ptr<Font::Face>, std::list<FaceKey>::iterator>> faces;
    std::list<RunEntry> runs; // most recent first
    std::unordered_map<std::string, std::list<RunEntry>::iterator> runIndex;
    size_t runBytes = 0;
    size_t runBudget = 32u << 20;
};

State& S() {
    static State s;
    return s;
}

bool Exists(const std::string& f) {
    // With an error code the check reports false on a file system error instead of throwing.
    std::error_code ec;
    return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

void RegisterBuiltins() {
    State& s = S();
    if (s.builtins) return;
    // Fonts whose regular file is absent are left out, as the result of Register is ignored; the
    // flag stops later calls from looking again.
    s.builtins = true;
    const std::string lato = "/usr/share/fonts/truetype/lato/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string comic = "/usr/share/fonts/opentype/comic-neue/";
    // Black is already the heaviest cut: bold text keeps it rather than smearing it further.
    Font::Register("Game", lato + "Lato-Black.ttf", lato + "Lato-Black.ttf", lato + "Lato-BlackItalic.ttf",
                   lato + "Lato-BlackItalic.ttf");
    Font::Register("Lato", lato + "Lato-Regular.ttf", lato + "Lato-Bold.ttf", lato + "Lato-Italic.ttf",
                   lato + "Lato-BoldItalic.ttf");
    Font::Register("DejaVu Sans", dejavu + "DejaVuSans.ttf", dejavu + "DejaVuSans-Bold.ttf",
                   dejavu + "DejaVuSans-Oblique.ttf", dejavu + "DejaVuSans-BoldOblique.ttf");
    Font::Register("Comic Neue", comic + "ComicNeue-Regular.otf", comic + "ComicNeue-Bold.otf",
                   comic + "ComicNeue-Italic.otf", comic + "ComicNeue-BoldItalic.otf");
}

const std::vector<char>* BytesOf(const std::string& file) {
    State& s = S();
    auto it = s.bytes.find(file);
    // Pointers to values in an unordered_map survive rehashing, so faces can keep using these
    // bytes as more files are loaded. A file that fails to open is not remembered and is tried
    // again next time.
    if (it != s.bytes.end()) return &it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return &s.bytes.emplace(file, std::move(data)).first->second;
}

} // namespace

bool Font::Register(const std::string& name, const std::string& regular, const std::string& bold,
                    const std::string& italic, const std::string& boldItalic) {
    if (!Exists(regular)) return false;
    // An absent style file becomes an empty path, which tells FaceFor to synthesise. The order of
    // the four paths must match the FontStyle values 0 to 3.
    auto pick = [](const std::string& f) { return Exists(f) ? f : std::string(); };
    S().fonts[name] = std::make_shared<Font>(
        name, std::vector<std::string>{regular, pick(bold), pick(italic), pick(boldItalic)});
    return true;
}

FontPtr Font::Get(std::string_view name) {
    RegisterBuiltins();
    auto it = S().fonts.find(std::string(name));
    if (it != S().fonts.end()) return it->second;
    Debug::LogWarning("Font not found: " + std::string(name));
    return nullptr;
}

FontPtr Font::Default() {
    RegisterBuiltins();
    auto& f = S().fonts;
    if (auto it = f.find("Game"); it != f.end()) return it->second;
    // The map is sorted by name, so the fallback is the alphabetically first font.
    return f.empty() ? nullptr : f.begin()->second;
}

std::vector<std::string> Font::Names() {
    RegisterBuiltins();
    std::vector<std::string> out;
    for (auto& [n, f] : S().fonts)
        out.push_back(n);
    return out;
}

// Registered fonts and loaded file bytes are kept, so the next request reopens faces without
// reading the disk. Face pointers obtained earlier become invalid.
void Font::ClearCaches() {
    State& s = S();
    s.runs.clear();
    s.runIndex.clear();
    s.runBytes = 0;
    s.faces.clear();
    s.faceOrder.clear();
}

// The pointer lasts only until a later call evicts the face or ClearCaches runs, so use it at
// once. A face that failed to open is cached too, with a null font, which avoids logging the error
// on each call; callers must check both pointers.
Font::Face* Font::FaceFor(int pixelSize, FontStyle style) const {
    State& s = S();
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    int st = static_cast<int>(style);
    // The nearest real face for the style; what it lacks is synthesised.
    std::string file = files_[static_cast<size_t>(st)];
    int synth = 0;
    if (file.empty()) {
        // Bold italic prefers a real bold face with artificial slant, then a real italic with
        // artificial weight. With just a regular file, style 3 sets both synthetic bits.
        if (st == 3 && !files_[1].empty())
            file = files_[1], synth = TTF_STYLE_ITALIC;
        else if (st == 3 && !files_[2].empty())
            file = files_[2], synth = TTF_STYLE_BOLD;
        else {
            file = files_[0];
            synth = ((st & 1) ? TTF_STYLE_BOLD : 0) | ((st & 2) ? TTF_STYLE_ITALIC : 0);
        }
    }
    FaceKey key{file, pixelSize, synth};
    if (auto it = s.faces.find(key); it != s.faces.end()) {
        // Splicing moves the entry to the recently used end without invalidating the iterator
        // stored in the map.
        s.faceOrder.splice(s.faceOrder.end(), s.faceOrder, it->second.second);
        return it->second.first.get();
    }
    const std::vector<char>* data = BytesOf(file);
    auto face = std::make_unique<Face>();
    if (data && !data->empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        // The 1 hands the stream to SDL_ttf, which closes it even on failure. The bytes themselves
        // are not copied and must outlive the face.
        face->font = TTF_OpenFontRW(rw, 1, pixelSize);
        if (face->font) TTF_SetFontStyle(face->font, synth);
    }
    if (!face->font) Debug::LogError("Font file could not be opened: " + file);
    // The sizes used lately stay open (an open face with its shaping tables is about 200 KB;
    // text already drawn is kept as pictures, so a face is needed only for new text).
    while (s.faceOrder.size() >= kOpenFaces) {
        // The map entry goes first because the key passed here lives in the list node that is then
        // removed.
        s.faces.erase(s.faceOrder.front());
        s.faceOrder.pop_front();
    }
    s.faceOrder.push_back(key);
    return s.faces.emplace(key, std::make_pair(std::move(face), std::prev(s.faceOrder.end())))
        .first->second.first.get();
}

Font::LineMetrics Font::Metrics(int pixelSize, FontStyle style) const {
    LineMetrics m;
    Face* f = FaceFor(pixelSize, style);
    if (!f || !f->font) return m;
    m.ascent = TTF_FontAscent(f->font);
    // SDL_ttf reports descent as a negative number: ascent 19 and descent -4 become 19, 4 and a
    // height of 23.
    m.descent = -TTF_FontDescent(f->font);
    m.height = m.ascent + m.descent;
    m.lineSkip = TTF_FontLineSkip(f->font);
    return m;
}

int Font::Measure(std::string_view text, int pixelSize, FontStyle style) const {
    if (text.empty()) return 0;
    Face* f = FaceFor(pixelSize, style);
    if (!f || !f->font) return 0;
    int w = 0, h = 0;
    // A string_view need not end in a null byte, which the C function requires.
    std::string t(text);
    TTF_SizeUTF8(f->font, t.c_str(), &w, &h);
    return w;
}

int Font::LeftOverhang(std::string_view text, int pixelSize, FontStyle style) const {
    if (text.empty()) return 0;
    Face* f = FaceFor(pixelSize, style);
    if (!f || !f->font) return 0;
    // First code point of the UTF-8 run.
    auto c = static_cast<unsigned char>(text[0]);
    uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The shifted mask strips the length bits of the lead byte. For C3 A9, extra is 1, C3 & 1F
    // gives 3, and (3 << 6) | 29 hex gives E9 hex, the code point of é.
    if (extra) cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra && i < static_cast<int>(text.size()); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[static_cast<size_t>(i)]) & 0x3F);
    int minx = 0, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(f->font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
    // A glyph starting 2 pixels left of the pen has minx = -2 and returns 2; one starting to the
    // right returns 0.
    return std::max(0, -minx);
}

TexturePtr Font::Render(std::string_view text, int pixelSize, FontStyle style) const {
    if (text.empty()) return nullptr;
    State& s = S();
    // The separators keep fields apart: without them, size 1, style 2, text "1x" and size 12,
    // style 1, text "x" would both end in "121x".
    std::string key = name_ + '\x1f' + std::to_string(pixelSize) + '\x1f' +
                      std::to_string(static_cast<int>(style)) + '\x1f' + std::string(text);
    if (auto it = s.runIndex.find(key); it != s.runIndex.end()) {
        s.runs.splice(s.runs.begin(), s.runs, it->second);
        return it->second->texture;
    }
    Face* f = FaceFor(pixelSize, style);
    if (!f || !f->font) return nullptr;
    std::string t(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f->font, t.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    // A fixed pixel format puts alpha in the top byte whatever SDL_ttf returned. The text is drawn
    // white, so alpha alone carries its shape.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    if (!argb) return nullptr;
    std::vector<uint8_t> alpha(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, in bytes, since a surface may pad them beyond its width.
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    TexturePtr tex = Texture::FromAlpha(alpha.data(), argb->w, argb->h, argb->w);
    SDL_FreeSurface(argb);
    s.runs.push_front({key, tex});
    s.runIndex[key] = s.runs.begin();
    s.runBytes += tex->ByteSize();
    // The newest run always stays, even when it alone exceeds the budget of 32 MiB.
    while (s.runBytes > s.runBudget && s.runs.size() > 1) {
        s.runBytes -= s.runs.back().texture->ByteSize();
        s.runIndex.erase(s.runs.back().key);
        s.runs.pop_back();
    }
    return tex;
}

} // namespace Engine
