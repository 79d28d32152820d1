// RichText: a label's text split into lines of coloured runs.
//
// Understands "<color=NAME>...</color>" and "<color=#RRGGBB>" / "#RRGGBBAA" (nestable; an
// unmatched closing tag is ignored, an unknown colour or tag is shown as written), real line
// breaks and the two characters "\n" written in data. Headless-safe: the SDL layer measures and
// draws the runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    bool operator==(const TextRun&) const = default;
};

using TextLine = std::vector<TextRun>;

// Splits a label's text into lines of runs; empty runs are dropped, empty lines kept.
std::vector<TextLine> ParseRichText(std::string_view text);
// A colour by the names labels use ("yellow", "red", ...) or "#RRGGBB[AA]"; nullopt if unknown.
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace platform
