/*
 * Draws strings in two cached steps. LayOut parses the rich text, measures its words with the font
 * and places them as segments on lines; Render turns a segment's text into a white texture, which
 * Draw aligns, tints and copies to the renderer. Measure needs the layout step alone. Both steps
 * get their font from Font, which keeps one per size and weight until destruction, whereas
 * textures and layouts can be dropped and made again at any time.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/ui/RichText.h"

namespace platform {

namespace {
constexpr size_t kMaxCached = 1500;
constexpr int kMaxPixelSize = 512;

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold)
    : _renderer(renderer), _regular(std::move(regular)), _bold(std::move(bold)) {}

SdlText::~SdlText() {
    for (auto& [key, piece] : _pieces) SDL_DestroyTexture(piece.texture);
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
}

std::filesystem::path SdlText::DefaultRegularFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::filesystem::path SdlText::DefaultBoldFont() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// Bold falls back to the regular face when its own file cannot be opened.
TTF_Font* SdlText::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::pair{pixelSize, bold};
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? _bold : _regular).c_str(), pixelSize);
    if (!font && bold) font = TTF_OpenFont(_regular.c_str(), pixelSize);
    if (!font && !_warned) {
        _warned = true;
        LogWarning(std::string("Text: no font (") + TTF_GetError() + "), labels are not drawn");
    }
    // A failed open is stored as null too, so the same size and weight does not go back to the
    // disk on each call.
    _fonts[key] = font;
    return font;
}

// Either cache passing the bound empties both. Callers trim before inserting, so the entry they
// return is not the one dropped.
void SdlText::TrimCaches() {
    if (_pieces.size() <= kMaxCached && _layouts.size() <= kMaxCached) return;
    for (auto& [key, piece] : _pieces) SDL_DestroyTexture(piece.texture);
    _pieces.clear();
    _layouts.clear();
}

const SdlText::Piece* SdlText::Render(const std::string& text, int pixelSize, bool bold) {
    PieceKey key{text, pixelSize, bold};
    if (auto it = _pieces.find(key); it != _pieces.end()) return &it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TrimCaches();
    Piece piece;
    // White lets the colour modulation in Draw, which multiplies, give exactly the wanted colour.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        piece.texture = SDL_CreateTextureFromSurface(_renderer, s);
        piece.w = s->w;
        piece.h = s->h;
        SDL_FreeSurface(s);
        if (piece.texture) SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed rendering is cached with a null texture; Draw skips such pieces.
    return &(_pieces[key] = piece);
}

// Returns null only when there is no font. A wrapWidth of 0 turns wrapping off, and it is part of
// the key because the same text breaks differently at another width.
const SdlText::Layout* SdlText::LayOut(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    LayoutKey key{std::string(text), pixelSize, bold, wrapWidth};
    if (auto it = _layouts.find(key); it != _layouts.end()) return &it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TrimCaches();
    Layout layout;
    layout.lineHeight = TTF_FontLineSkip(font);
    auto width = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    int line = 0;
    for (const TextLine& logical : ParseRichText(text)) {
        // Words keep their leading spaces so that joined pieces measure as they will render.
        struct Word {
            std::string text;
            std::optional<Color> color;
        };
        std::vector<Word> words;
        for (const TextRun& run : logical) {
            size_t start = 0;
            while (start < run.text.size()) {
                // Skips leading spaces first, then looks for the space after the word: "a  b"
                // splits into "a" and "  b". When only spaces remain, both searches find nothing
                // and the rest becomes one word.
                size_t next = run.text.find(' ', run.text.find_first_not_of(' ', start));
                if (next == std::string::npos) next = run.text.size();
                words.push_back({run.text.substr(start, next - start), run.color});
                start = next;
            }
        }
        int x = 0;
        std::vector<Segment> current;
        // Closes the line under construction. Each call adds exactly one width, so a segment's
        // line number is also its index in lineWidths.
        auto endLine = [&] {
            for (auto& s : current) layout.segments.push_back(std::move(s));
            current.clear();
            layout.lineWidths.push_back(x);
            ++line;
            x = 0;
        };
        for (Word& w : words) {
            // Neighbouring words of one colour merge into one segment, measured as a whole because
            // the width of joined text need not equal the sum of its parts.
            bool sameColour = !current.empty() && current.back().color == w.color;
            std::string joined = sameColour ? current.back().text + w.text : w.text;
            int joinedWidth = width(joined);
            int start = sameColour ? current.back().x : x;
            // With wrapWidth 100, a segment "ab" at 0 that would grow to 110 with " cd" ends the
            // line, and "cd" starts the next at 0. A width of exactly 100 still fits. The first
            // word on a line is never wrapped, so one wider than the limit overhangs.
            if (wrapWidth > 0 && !current.empty() && start + joinedWidth > wrapWidth) {
                endLine();
                size_t first = w.text.find_first_not_of(' ');
                w.text = first == std::string::npos ? "" : w.text.substr(first);
                // Spaces alone at a break are dropped, leaving the new line empty for the next
                // word.
                if (w.text.empty()) continue;
                current.push_back({w.text, w.color, 0, width(w.text), line});
                x = current.back().w;
                continue;
            }
            if (sameColour) {
                current.back().text = std::move(joined);
                current.back().w = joinedWidth;
            } else {
                current.push_back({w.text, w.color, x, joinedWidth, line});
            }
            x = current.back().x + current.back().w;
        }
        // Runs even when nothing was placed, so a blank line still takes up height.
        endLine();
    }
    return &(_layouts[key] = std::move(layout));
}

Vec2 SdlText::Measure(std::string_view text, int pixelSize, bool bold) {
    const Layout* layout = LayOut(text, pixelSize, bold, 0);
    if (!layout) return {};
    int w = 0;
    // The widest line decides the width.
    for (int lw : layout->lineWidths) w = std::max(w, lw);
    return {static_cast<float>(w), static_cast<float>(layout->lineHeight * layout->lineWidths.size())};
}

void SdlText::Draw(std::string_view text, SDL_FRect box, Align align, int pixelSize, bool bold, Color color,
                   bool wrap) {
    if (text.empty() || pixelSize <= 0 || color.a <= 0) return;
    // The same cap as in Font, applied here so that larger sizes share one cache entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const Layout* layout = LayOut(text, pixelSize, bold, wrap ? static_cast<int>(box.w) : 0);
    if (!layout || layout->lineWidths.empty()) return;
    float total = static_cast<float>(layout->lineHeight * layout->lineWidths.size());
    // Two lines of 30 in a box 100 high start 20 down when centred. Text taller than the box gives
    // a negative offset and sticks out equally above and below.
    float top = box.y + (align.vertical == 0 ? 0 : align.vertical == 1 ? (box.h - total) / 2 : box.h - total);
    for (const Segment& s : layout->segments) {
        const Piece* piece = Render(s.text, pixelSize, bold);
        if (!piece || !piece->texture) continue;
        float lineWidth = static_cast<float>(layout->lineWidths[s.line]);
        // Each line is aligned by its own width, not by that of the whole block.
        float left = box.x + (align.horizontal == 0   ? 0
                              : align.horizontal == 1 ? (box.w - lineWidth) / 2
                                                      : box.w - lineWidth);
        Color c = s.color.value_or(color);
        // The texture is shared by all labels with this text, size and weight and keeps its last
        // tint, so colour and alpha are set before every copy.
        SDL_SetTextureColorMod(piece->texture, Byte(c.r), Byte(c.g), Byte(c.b));
        // A tag's alpha multiplies the label's, so fading a label fades its coloured parts too:
        // 0.5 times 0.5 gives 64.
        SDL_SetTextureAlphaMod(piece->texture, Byte((s.color ? s.color->a : 1.0f) * color.a));
        SDL_Rect dst{static_cast<int>(std::lround(left + s.x)),
                     static_cast<int>(std::lround(top + s.line * layout->lineHeight)), piece->w, piece->h};
        SDL_RenderCopy(_renderer, piece->texture, nullptr, &dst);
    }
}

}  // namespace platform
