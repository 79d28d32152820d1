// SdlText: labels drawn with SDL2_ttf — rich text (colour tags, line breaks), word wrap,
// nine-way alignment — with the rendered strings and layouts cached.
//
// Strings are rendered once in white at their pixel size and tinted per draw, so a label whose
// colour or alpha is tweened costs no new rendering. Caches are keyed by text, size and weight
// and are dropped whole when they grow past a bound (labels that count up every frame).
// Assumes: TTF_Init has been called and the renderer outlives this object.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Math.h"

namespace platform {

class SdlText {
public:
    // Horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 middle, 2 bottom.
    struct Align {
        int horizontal = 1, vertical = 1;
    };

    SdlText(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // The DejaVu fonts of fonts-dejavu-core.
    static std::filesystem::path DefaultRegularFont();
    static std::filesystem::path DefaultBoldFont();

    // Draws text in a box of output pixels. With wrap, lines break at spaces to fit the width.
    void Draw(std::string_view text, SDL_FRect box, Align align, int pixelSize, bool bold, Color color, bool wrap);
    // Width and height the text takes unwrapped, in output pixels.
    Vec2 Measure(std::string_view text, int pixelSize, bool bold);
    size_t CachedStrings() const { return _pieces.size(); }

private:
    struct Piece {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    struct Segment {
        std::string text;
        std::optional<Color> color;
        int x = 0, w = 0, line = 0;
    };
    struct Layout {
        std::vector<Segment> segments;
        std::vector<int> lineWidths;
        int lineHeight = 0;
    };
    using PieceKey = std::tuple<std::string, int, bool>;
    using LayoutKey = std::tuple<std::string, int, bool, int>;

    TTF_Font* Font(int pixelSize, bool bold);
    const Piece* Render(const std::string& text, int pixelSize, bool bold);
    const Layout* LayOut(std::string_view text, int pixelSize, bool bold, int wrapWidth);
    void TrimCaches();

    SDL_Renderer* _renderer;
    std::filesystem::path _regular, _bold;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::map<PieceKey, Piece> _pieces;
    std::map<LayoutKey, Layout> _layouts;
    bool _warned = false;
};

}  // namespace platform
