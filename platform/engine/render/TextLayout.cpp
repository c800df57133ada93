/*
 * Turns marked-up text into positioned runs of one style, measured in pixels. LayoutText has Parse
 * resolve the markup into spans, cuts the spans into words, spaces and line breaks, and fills
 * lines with them against the box width. It then stacks the lines, drops those that pass the box
 * height, and joins neighbouring pieces of one span into runs placed by the alignment. Line widths
 * are measured over whole runs, so the breaks agree with what is drawn. BestFitSize repeats the
 * layout at different sizes and reads its fits flag, while StripRichText needs just the parsing
 * step.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

namespace {

// A stretch of text with its markup already resolved to a final style, pixel size and colour.
// Pieces refer to it by index, so the span list must not be reordered once pieces exist.
struct Span {
    std::string text;
    FontStyle style;
    int pixelSize;
    bool hasColor;
    Color color;
};

// Matches the exact lower-case name: Red with a capital is not found, and out is then left
// untouched.
bool NamedColor(std::string_view n, Color& out) {
    static const std::pair<const char*, const char*> names[] = {
        {"red", "#FF0000"},    {"green", "#008000"},  {"blue", "#0000FF"},  {"white", "#FFFFFF"},
        {"black", "#000000"},  {"yellow", "#FFFF00"}, {"cyan", "#00FFFF"},  {"magenta", "#FF00FF"},
        {"orange", "#FFA500"}, {"grey", "#808080"},   {"gray", "#808080"},  {"purple", "#800080"},
        {"brown", "#A52A2A"},  {"lime", "#00FF00"},   {"navy", "#000080"},  {"silver", "#C0C0C0"},
        {"teal", "#008080"},   {"maroon", "#800000"}, {"olive", "#808000"}, {"aqua", "#00FFFF"},
    };
    for (auto& [name, hex] : names)
        if (n == name) return Color::TryParseHtml(hex, out);
    return false;
}

// Strips one pair of matching quotes, single or double. The length test keeps a lone quote from
// serving as both the opening and the closing mark.
std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Splits markup into spans of one style; unknown or malformed tags stay as text.
std::vector<Span> Parse(std::string_view text, const TextLayoutSettings& s) {
    std::vector<Span> spans;
    // Counters rather than flags, so nested tags work: with two b tags open, one closing tag
    // leaves the text bold. The base style counts as one open tag, which a closing tag can also
    // end.
    int bold = (static_cast<int>(s.style) & 1) ? 1 : 0, italic = (static_cast<int>(s.style) & 2) ? 1 : 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::string cur;
    // Ends the current span with the style in force so far. It must run before a tag changes the
    // counters or stacks, or the text ahead of the tag would take on the new style. Tags with no
    // text between them make no empty span.
    auto flush = [&] {
        if (cur.empty()) return;
        spans.push_back({cur, CombineStyle(bold > 0, italic > 0), sizes.empty() ? s.pixelSize : sizes.back(),
                         !colors.empty(), colors.empty() ? Color::white() : colors.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    // Held at zero so that a stray closing tag does not cancel a later opening
                    // one.
                    bold = std::max(0, bold - 1);
                } else if (tag == "i") {
                    flush();
                    ++italic;
                } else if (tag == "/i") {
                    flush();
                    italic = std::max(0, italic - 1);
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "/size") {
                    flush();
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    std::string v = Unquote(tag.substr(6));
                    Color c;
                    if (Color::TryParseHtml(v, c) || NamedColor(v, c)) {
                        flush();
                        colors.push_back(c);
                    } else
                        handled = false;
                } else if (tag.substr(0, 5) == "size=") {
                    std::string v = Unquote(tag.substr(5));
                    char* end = nullptr;
                    double n = std::strtod(v.c_str(), &end);
                    // The whole value must read as a positive number: 20 passes, while 20px or 0
                    // leaves the tag as text.
                    if (!v.empty() && end && *end == '\0' && n > 0) {
                        flush();
                        // Sizes in markup are in the caller's units: 20 at a sizeScale of 1.5
                        // gives 30 pixels.
                        sizes.push_back(std::max(1, static_cast<int>(std::lround(n * s.sizeScale))));
                    } else {
                        handled = false;
                    }
                } else {
                    handled = false;
                }
                // A refused tag loses nothing: its opening bracket is copied below as text and
                // scanning goes on right after it, so a valid tag that starts inside the refused
                // stretch is still found.
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur += text[i++];
    }
    flush();
    return spans;
}

enum class PieceKind { Word, Space, Newline };
struct Piece {
    std::string text;
    size_t span;
    PieceKind kind;
    float width = 0;
};

// Gives the index after the character at i by skipping UTF-8 continuation bytes (10xxxxxx): for a
// two-byte letter at 0 it gives 2. It advances by at least one byte, so loops built on it end even
// on malformed text.
size_t Utf8Next(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
};

} // namespace

// Works without a font, since parsing measures nothing; the default settings have rich text on.
// Tags that Parse refuses remain in the result.
std::string StripRichText(std::string_view text) {
    TextLayoutSettings s;
    std::string out;
    for (auto& span : Parse(text, s))
        out += span.text;
    return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& s) {
    TextLayoutResult result;
    // Without a font there are no lines or runs, and fits keeps its default of true.
    if (!s.font) return result;
    std::vector<Span> spans = Parse(text, s);
    const bool wrap = s.wrap && s.box.x > 0;

    // Words, runs of spaces and line breaks, each measured in its span's style.
    std::vector<Piece> pieces;
    // A piece stays inside one span, so a word in two styles becomes two pieces. A run of spaces
    // is one piece, but each line break is its own, so two breaks in a row leave an empty line
    // between them.
    for (size_t si = 0; si < spans.size(); ++si) {
        const std::string& t = spans[si].text;
        size_t i = 0;
        while (i < t.size()) {
            PieceKind kind =
                t[i] == '\n' ? PieceKind::Newline : (t[i] == ' ' ? PieceKind::Space : PieceKind::Word);
            size_t j = i + 1;
            if (kind != PieceKind::Newline)
                while (j < t.size() && t[j] != '\n' && ((t[j] == ' ') == (kind == PieceKind::Space)))
                    ++j;
            pieces.push_back({t.substr(i, j - i), si, kind});
            i = j;
        }
    }
    for (Piece& p : pieces)
        if (p.kind != PieceKind::Newline)
            p.width =
                static_cast<float>(s.font->Measure(p.text, spans[p.span].pixelSize, spans[p.span].style));

    std::vector<Line> lines(1);
    auto hasWord = [](const Line& l) {
        return std::any_of(l.pieces.begin(), l.pieces.end(),
                           [](const Piece& p) { return p.kind == PieceKind::Word; });
    };
    // A line's width as it renders: each run of one span measured whole (kerning and rounding
    // across words included), not the sum of its words.
    auto exactWidth = [&](const std::vector<Piece>& ps, const Piece* extra) {
        float w = 0;
        std::string run;
        // Stands for no span yet: the first piece differs from it, and close() does not index with
        // it because run is still empty.
        size_t span = static_cast<size_t>(-1);
        auto close = [&] {
            if (!run.empty())
                w += static_cast<float>(s.font->Measure(run, spans[span].pixelSize, spans[span].style));
            run.clear();
        };
        auto add = [&](const Piece& p) {
            if (p.span != span) {
                close();
                span = p.span;
            }
            run += p.text;
        };
        for (const Piece& p : ps)
            add(p);
        if (extra) add(*extra);
        close();
        return w;
    };
    for (Piece& p : pieces) {
        Line* line = &lines.back();
        if (p.kind == PieceKind::Newline) {
            lines.emplace_back();
            continue;
        }
        // Spaces join the line without a width check; those left at its end are trimmed further
        // down.
        if (p.kind == PieceKind::Space) {
            line->pieces.push_back(p);
            continue;
        }
        // The word is measured together with the line before joining it. The line must already
        // hold a word, or breaking would leave a line with nothing to show. Half a pixel of slack
        // is allowed: in a box of 100, a line of 100.5 stays and one of 101 breaks.
        if (wrap && hasWord(*line) && exactWidth(line->pieces, &p) > s.box.x + 0.5f) {
            lines.emplace_back();
            line = &lines.back();
        }
        if (wrap && p.width > s.box.x + 0.5f) {
            // A word longer than the box is cut between characters.
            result.fits = false;
            const Span& sp = spans[p.span];
            size_t start = 0;
            while (start < p.text.size()) {
                // Grows the chunk by one character at a time, measuring it whole. The first
                // character is taken even when it is wider than the box, or the loop would not
                // advance.
                size_t end = Utf8Next(p.text, start), best = end;
                while (end < p.text.size()) {
                    size_t next = Utf8Next(p.text, end);
                    if (s.font->Measure(std::string_view(p.text).substr(start, next - start), sp.pixelSize,
                                        sp.style) > s.box.x + 0.5f)
                        break;
                    best = end = next;
                }
                Piece chunk{p.text.substr(start, best - start), p.span, PieceKind::Word};
                chunk.width = static_cast<float>(s.font->Measure(chunk.text, sp.pixelSize, sp.style));
                if (hasWord(*line)) {
                    lines.emplace_back();
                    line = &lines.back();
                }
                line->pieces.push_back(chunk);
                start = best;
            }
            continue;
        }
        line->pieces.push_back(p);
    }

    // Spaces where a line was wrapped are not shown (a line broken by the text keeps its own).
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        while (!l.pieces.empty() && l.pieces.back().kind == PieceKind::Space)
            l.pieces.pop_back();
        // Measured after the trimming, so spaces at the end do not shift centred or right-aligned
        // lines.
        l.width = exactWidth(l.pieces, nullptr);
    }

    const Font::LineMetrics base = s.font->Metrics(s.pixelSize, s.style);
    struct Placed {
        float top, height, glyphHeight;
    };
    std::vector<Placed> placed;
    float y = 0, blockHeight = 0;
    for (const Line& l : lines) {
        // The base size is the floor: small markup does not shrink a line, while a larger span
        // raises the line it is on.
        int px = s.pixelSize;
        for (const Piece& p : l.pieces)
            px = std::max(px, spans[p.span].pixelSize);
        Font::LineMetrics m = px == s.pixelSize ? base : s.font->Metrics(px, s.style);
        float h = static_cast<float>(m.lineSkip) * s.lineSpacing;
        placed.push_back({y, h, static_cast<float>(m.height)});
        // The block ends at the last line's glyphs, without the spacing below them: with a glyph
        // height of 16 and a skip of 20, two lines give 20 + 16 = 36.
        blockHeight = y + static_cast<float>(m.height);
        y += h;
    }
    size_t kept = lines.size();
    if (s.truncate && s.box.y > 0) {
        kept = 0;
        // Stops at the first line that does not fit, so a shorter one further down is not shown
        // either. With the skip of 20 and glyph height of 16, a box of 50 keeps two lines, as the
        // third would end at 56.
        while (kept < lines.size() && placed[kept].top + placed[kept].glyphHeight <= s.box.y + 0.5f)
            ++kept;
        if (kept < lines.size()) result.fits = false;
        blockHeight = kept ? placed[kept - 1].top + placed[kept - 1].glyphHeight : 0;
    }

    // Relies on the order of TextAnchor, three columns by three rows: MiddleRight is 5, so column
    // 2 and row 1, giving factors of 1 and 0.5. Reordering the enum would break this.
    const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    const float fx = col * 0.5f, fy = row * 0.5f;
    const float offsetY = (s.box.y - blockHeight) * fy;
    for (size_t li = 0; li < kept; ++li) {
        const Line& l = lines[li];
        result.width = std::max(result.width, l.width);
        if (!wrap && s.box.x > 0 && l.width > s.box.x + 0.5f) result.fits = false;
        float x = (s.box.x - l.width) * fx;
        for (size_t pi = 0; pi < l.pieces.size();) {
            const Piece& first = l.pieces[pi];
            const Span& sp = spans[first.span];
            TextRun run;
            run.style = sp.style;
            run.pixelSize = sp.pixelSize;
            run.hasColor = sp.hasColor;
            run.color = sp.color;
            run.x = x;
            run.top = offsetY + placed[li].top;
            // Pieces in the same span draw as one run.
            while (pi < l.pieces.size() && l.pieces[pi].span == first.span)
                run.text += l.pieces[pi++].text;
            run.width = static_cast<float>(s.font->Measure(run.text, run.pixelSize, run.style));
            x += run.width;
            // A run of spaces alone moves the pen but needs no drawing.
            if (run.text.find_first_not_of(' ') != std::string::npos) result.runs.push_back(std::move(run));
        }
    }
    result.height = blockHeight;
    result.lineCount = static_cast<int>(kept);
    return result;
}

// Binary search, which takes it that when one size fits, smaller ones do too. In 10 to 20 with 13
// the largest that fits, it tries 15, 12, 13 and 14 and returns 13. Sizes set by markup follow
// sizeScale and stay the same throughout, and height counts against a size only while truncate is
// on.
int BestFitSize(std::string_view text, TextLayoutSettings s, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        s.pixelSize = mid;
        if (LayoutText(text, s).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace Engine
