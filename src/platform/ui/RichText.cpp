/*
 * Splits label text into lines of coloured runs in one pass from left to right. Plain characters
 * gather in a buffer, which becomes a run whenever the line or the colour changes, and a stack
 * holds the open colours so that a closing tag restores the one around it. Colour tags get their
 * value from the name and hex parser, whose failure leaves the tag in the text.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <utility>

namespace platform {

namespace {
constexpr std::pair<std::string_view, Color> kNames[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
};

// Returns -1 for a character that is not a hex digit, which makes the whole colour fail.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
    // Accepts a quoted value as in color="red"; the size check keeps a lone quote from counting as
    // both ends.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (!name.empty() && name[0] == '#') {
        std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 for the six-digit form: #FF8000 gives 1, 128 / 255 (about 0.5), 0 and
        // alpha 1.
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = Hex(hex[i]), lo = Hex(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    // The table's names are lower case, so lowering the input makes the match ignore case.
    std::string lower(name);
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (auto& [n, c] : kNames)
        if (n == lower) return c;
    return std::nullopt;
}

std::vector<TextLine> ParseRichText(std::string_view text) {
    std::vector<TextLine> lines(1);
    std::vector<Color> stack;
    std::string current;
    // Ends the current run with the innermost open colour. It must run before the stack or the
    // line changes, or the gathered text would take the wrong colour or line.
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> c;
        if (!stack.empty()) c = stack.back();
        lines.back().push_back({std::move(current), c});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char ch = text[i];
        // The stack is left alone here, so an open colour carries over to the next line.
        if (ch == '\n' || (ch == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
            flush();
            lines.emplace_back();
            i += ch == '\n' ? 1 : 2;
            continue;
        }
        if (ch == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    // An unknown colour falls through to the plain character step: the '<' is kept
                    // as text and the scan goes on just after it.
                    if (auto c = ParseColorName(tag.substr(6))) {
                        flush();
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (!stack.empty()) stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += ch;
        ++i;
    }
    // Text after the last tag or break is still in the buffer. Empty input yields one empty line.
    flush();
    return lines;
}

}  // namespace platform
