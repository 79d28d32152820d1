// The motifs are drawn as text, one character a pixel: '.' clear, 'k' outline, 'w' white, 'a'
// to 'd' the app's four ink colours. The font covers what the app names need: A to Z, digits,
// space and a few signs; anything else draws as a space.
#include "MakerArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace makerservice {
namespace {

using platform::Color;
using platform::Picture;

using MotifRows = std::array<std::string_view, 16>;

// MakerApp::motif is an index into this table, so reordering the entries changes which picture an
// app gets. Every row must keep its 16 characters, because Canvas::Motif reads columns 0 to 15
// without a length check.
constexpr MotifRows kMotifs[] = {
    // A flower over pebbles.
    {"................", "......aaa.......", ".....aawaa......", ".....aaaaa......", "......aaa.......",
     ".......b........", "....b..b..b.....", ".....b.b.b......", "......bbb.......", ".......b........",
     ".......b........", "...cc..b..dd....", "..cccc.b.dddd...", "..cccc...dddd...", "kkkkkkkkkkkkkkkk",
     "................"},
    // A lantern on its post.
    {".......kk.......", "......k..k......", ".....kkkkkk.....", "....kaaaaaak....", "....kawwwwak....",
     "....kawbbwak....", "....kawbbwak....", "....kawwwwak....", "....kaaaaaak....", ".....kkkkkk.....",
     ".......kk.......", ".......cc.......", ".......cc.......", ".......cc.......", ".....dddddd.....",
     "................"},
    // A kite over a cloud.
    {"........a.......", ".......aaa......", "......aabaa.....", ".....aabbbaa....", "....aaabbbaaa...",
     ".....aabbbaa....", "......aabaa.....", ".......aaa......", "........a.......", "........c.......",
     ".......c........", "........c..www..", ".......c..wwwww.", "........wwwwwww.", ".......wwwwwwww.",
     "................"},
    // A beetle.
    {"................", "....k......k....", ".....k....k.....", "......kkkk......", ".....kaaaak.....",
     "....kaabbaak....", "...kaabbbbaak...", "..k.kaabbaak.k..", "...kaaaaaaaak...", "..k.kaabbaak.k..",
     "...kaacddcaak...", "....kaaaaaak....", "..k..kaaaak..k..", "......kkkk......", "................",
     "................"},
};

// Rows of 5 pixels, top first; '#' is ink.
const std::map<char, std::array<std::string_view, 7>>& Font() {
    // Built on the first call and shared afterwards. Letters are stored in upper case only, as
    // Text converts before it looks up, and each row needs its 5 characters because Text indexes
    // them directly.
    static const std::map<char, std::array<std::string_view, 7>> font = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    };
    return font;
}

// Linear blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not
// clamped here.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clamps before scaling, so an out-of-range channel saturates instead of wrapping; 0.45 becomes
// 114.75 and rounds to 115.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// An RGBA picture with its origin at the top left, 4 bytes a pixel, row after row. Every drawing
// method ends in Put, which clips and blends, so the order of calls is the order of layers:
// background first, Take last.
class Canvas {
public:
    Canvas(int w, int h) {
        _pic.width = w;
        _pic.height = h;
        // All zeros means transparent black. The cast comes first so that the product is computed
        // in size_t rather than int.
        _pic.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    }
    // Pixels outside the picture are dropped, which lets shapes and shadows run over an edge.
    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= _pic.width || y >= _pic.height) return;
        // On a 128-pixel-wide canvas, (3, 2) starts at byte (2 * 128 + 3) * 4 = 1036.
        uint8_t* p = &_pic.rgba[(static_cast<size_t>(y) * _pic.width + x) * 4];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        for (int i = 0; i < 3; ++i) {
            const float channel = i == 0 ? c.r : i == 1 ? c.g : c.b;
            // Weights the old channel by 1 - a and the new one by a: black at 0.25 over 200 leaves
            // 150.
            p[i] = Byte((p[i] / 255.0f) * (1 - a) + channel * a);
        }
        // Alpha keeps the larger of the two values, so a translucent shadow on an opaque
        // background leaves it opaque.
        p[3] = Byte(std::max(p[3] / 255.0f, a));
    }
    // The right and bottom edges are exclusive, and a zero or negative size draws nothing. A
    // translucent colour blends again wherever fills overlap.
    void Fill(int x, int y, int w, int h, Color c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    void Gradient(Color top, Color bottom) {
        // Dividing by height - 1 makes the last row reach `bottom` exactly (127 / 127 on the
        // icon); the canvas must therefore be at least 2 pixels high.
        for (int y = 0; y < _pic.height; ++y) Fill(0, y, _pic.width, 1, Mix(top, bottom, float(y) / (_pic.height - 1)));
    }
    // A frame of `width` pixels along the edges.
    void Border(int width, Color c) {
        // The four strips overlap in the corners, which does not show because the callers pass
        // opaque colours.
        Fill(0, 0, _pic.width, width, c);
        Fill(0, _pic.height - width, _pic.width, width, c);
        Fill(0, 0, width, _pic.height, c);
        Fill(_pic.width - width, 0, width, _pic.height, c);
    }
    void Motif(const MakerApp& app, int x, int y, int scale, bool shadow) {
        // The remainder keeps the index inside the table: with four motifs, 5 selects entry 1.
        const MotifRows& m = kMotifs[app.motif % std::size(kMotifs)];
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 16; ++col) {
                const char c = m[row][col];
                // Clear pixels are skipped, not painted, so the background stays visible through
                // the motif.
                if (c == '.') continue;
                // 'k' and 'w' are the same for all apps; other letters index the app's inks, 'c'
                // giving ink[2], and the clamp keeps a stray character within the four.
                Color ink = c == 'k'   ? Color{0.10f, 0.08f, 0.12f, 1}
                            : c == 'w' ? Color{0.98f, 0.97f, 0.92f, 1}
                                       : app.ink[std::clamp(c - 'a', 0, 3)];
                // The shadow sits half a motif pixel to the right and down (3 pixels at scale 7).
                // Pixels are drawn in reading order, so later ink covers a shadow that falls on it
                // and only the part over clear pixels remains.
                if (shadow)
                    Fill(x + col * scale + scale / 2, y + row * scale + scale / 2, scale, scale, {0, 0, 0, 0.25f});
                Fill(x + col * scale, y + row * scale, scale, scale, ink);
            }
    }
    // Text in the pixel font; returns the width drawn.
    int Text(std::string_view text, int x, int y, int scale, Color c, bool shadow = true) {
        int at = x;
        for (char ch : text) {
            // toupper is undefined for negative values other than EOF, so the character goes
            // through unsigned char first.
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            auto it = Font().find(upper);
            if (it != Font().end())
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (it->second[row][col] == '#') {
                            // Drawn before the glyph pixel, so that the letter's own ink lies over
                            // its shadow, as in Motif.
                            if (shadow)
                                Fill(at + col * scale + scale / 2, y + row * scale + scale / 2, scale, scale,
                                     {0, 0, 0, 0.35f});
                            Fill(at + col * scale, y + row * scale, scale, scale, c);
                        }
            // Five columns and one blank column per character. A character missing from the font
            // advances too, which is how a space is made.
            at += 6 * scale;
        }
        // Takes off the blank column after the last character: "AB" at scale 3 advances 36 and
        // returns 33.
        return at - x - scale;
    }
    // Gives the width before drawing, for centring. It must follow Text's advance of 6 columns a
    // character: "PLAY FREE" at scale 3 is 9 * 18 - 3 = 159.
    static int TextWidth(std::string_view text, int scale) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    Picture Take() { return std::move(_pic); }

private:
    Picture _pic;
};

// Splits at spaces so that each word can have its own line; leading, trailing and repeated spaces
// produce no empty words.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // The last word has no space after it to push it.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Scales the colour channels and keeps alpha, so a border made from an opaque sky colour stays
// opaque.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

const std::vector<MakerApp>& MakerApps() {
    // Created once and kept until the program ends, so the pointers from FindMakerApp stay valid.
    // The last number of each entry is its index in kMotifs.
    static const std::vector<MakerApp> apps = {
        {"pebble-garden",
         "Pebble Garden",
         "pebble-garden",
         "com.ironmoor.maker.pebblegarden",
         3,
         {Color{0.96f, 0.45f, 0.62f, 1}, Color{0.30f, 0.62f, 0.25f, 1}, Color{0.62f, 0.60f, 0.56f, 1},
          Color{0.45f, 0.43f, 0.40f, 1}},
         {0.55f, 0.82f, 0.62f, 1},
         {0.18f, 0.42f, 0.28f, 1},
         0},
        {"lantern-post",
         "Lantern Post",
         "lantern-post",
         "com.ironmoor.maker.lanternpost",
         1,
         {Color{0.95f, 0.62f, 0.16f, 1}, Color{1.00f, 0.88f, 0.35f, 1}, Color{0.36f, 0.27f, 0.22f, 1},
          Color{0.25f, 0.20f, 0.18f, 1}},
         {0.20f, 0.18f, 0.38f, 1},
         {0.06f, 0.05f, 0.14f, 1},
         1},
        {"cloud-kite",
         "Cloud Kite",
         "cloud-kite",
         "com.ironmoor.maker.cloudkite",
         2,
         {Color{0.90f, 0.22f, 0.24f, 1}, Color{1.00f, 0.80f, 0.22f, 1}, Color{0.30f, 0.30f, 0.36f, 1},
          Color{0.9f, 0.9f, 0.9f, 1}},
         {0.48f, 0.74f, 0.96f, 1},
         {0.20f, 0.44f, 0.80f, 1},
         2},
        {"brass-beetle",
         "Brass Beetle",
         "brass-beetle",
         "com.ironmoor.maker.brassbeetle",
         1,
         {Color{0.78f, 0.58f, 0.22f, 1}, Color{0.96f, 0.82f, 0.42f, 1}, Color{0.20f, 0.55f, 0.45f, 1},
          Color{0.35f, 0.80f, 0.65f, 1}},
         {0.38f, 0.26f, 0.18f, 1},
         {0.16f, 0.10f, 0.08f, 1},
         3},
    };
    return apps;
}

// The match is exact and case-sensitive.
const MakerApp* FindMakerApp(const std::string& id) {
    for (auto& app : MakerApps())
        if (app.id == id) return &app;
    return nullptr;
}

platform::Picture AppIcon(const MakerApp& app) {
    Canvas c(128, 128);
    c.Gradient(app.skyTop, app.skyBottom);
    c.Border(4, Darker(app.skyBottom, 0.6f));
    // 16 * 7 = 112 pixels from 8 to 120, centred. The 3-pixel shadow ends at 123, just short of
    // the border that starts at 124.
    c.Motif(app, 8, 8, 7, true);
    return c.Take();
}

platform::Picture AppPoster(const MakerApp& app) {
    Canvas c(640, 400);
    c.Gradient(app.skyTop, app.skyBottom);
    // A ground band and scattered motes, so the picture reads as a scene, not a flat card.
    c.Fill(0, 330, 640, 70, Darker(app.skyBottom, 0.7f));
    // The multipliers and remainders scatter the motes repeatably: i = 7 lands at (69, 81). The
    // lowest mote ends by 316, above the ground band at 330.
    for (int i = 0; i < 24; ++i) c.Fill((i * 97) % 620 + 10, (i * 53) % 300 + 10, 6, 6, {1, 1, 1, 0.18f});
    c.Motif(app, 40, 88, 14, true);
    const auto words = Words(app.name);
    int y = 110;
    for (auto& word : words) {
        c.Text(word, 290, y, 7, {1, 1, 1, 1});
        y += 64;
    }
    c.Fill(290, y + 12, 200, 44, app.ink[0]);
    c.Fill(290, y + 12, 200, 4, {1, 1, 1, 0.35f});
    // Centred in the 200-pixel button: (200 - 159) / 2 = 20, so the text starts at x = 310.
    c.Text("PLAY FREE", 290 + (200 - Canvas::TextWidth("PLAY FREE", 3)) / 2, y + 24, 3, {1, 1, 1, 1}, false);
    // Comes last so that it also frames the ground band.
    c.Border(6, Darker(app.skyBottom, 0.5f));
    return c.Take();
}

platform::Picture AppBanner(const MakerApp& app) {
    Canvas c(240, 96);
    c.Gradient(app.skyTop, app.skyBottom);
    c.Motif(app, 8, 8, 5, false);
    // Lines start at 20 and 50 and are 21 pixels high; a third would start at 80 and be cut off by
    // the 96-pixel edge.
    int y = 20;
    for (auto& word : Words(app.name)) {
        c.Text(word, 100, y, 3, {1, 1, 1, 1});
        y += 30;
    }
    c.Border(3, Darker(app.skyBottom, 0.55f));
    return c.Take();
}

platform::Picture AppTile(const MakerApp& app) {
    Canvas c(240, 240);
    c.Gradient(app.skyTop, app.skyBottom);
    // 160 pixels wide, so x = 40 centres it; it ends at y = 176, above the name strip at 186.
    c.Motif(app, 40, 16, 10, true);
    c.Fill(0, 186, 240, 54, {0, 0, 0, 0.30f});
    const int w = Canvas::TextWidth(app.name, 3);
    // 224 leaves 8 pixels free on each side. "Lantern Post" is 213 wide and keeps scale 3; "Pebble
    // Garden" would be 231, so it drops to scale 2 and 154 pixels. The two y values keep either
    // size centred in the strip.
    if (w <= 224)
        c.Text(app.name, (240 - w) / 2, 203, 3, {1, 1, 1, 1});
    else
        c.Text(app.name, (240 - Canvas::TextWidth(app.name, 2)) / 2, 206, 2, {1, 1, 1, 1});
    c.Border(4, Darker(app.skyBottom, 0.55f));
    return c.Take();
}

}  // namespace makerservice
