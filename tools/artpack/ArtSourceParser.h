// ArtSourceParser: reads one art source file (a ".pix" text) into an ArtBook.
//
// The format, line by line ('#' at the start of a line begins a comment; blank lines are
// ignored; words are separated by spaces):
//
//   palette NAME [extends BASE]       colours by character, until "end"; each entry is
//     C #rrggbb[aa] [words...]        one character, a colour (or "none" for transparent)
//     C none                          and an optional description
//   end
//   use NAME                          makes a palette of an earlier file the current one
//   sprite NAME [pivot PX PY] [palette NAME]
//     ....rows of palette characters, all of one length, until "end"
//   end
//   recolour TO* from FROM* [with PALETTE] [pivot PX PY]
//   tiles V SPRITE split|whole
//   animation STATE fps N loop|once FRAME...
//
// A sprite uses the palette named in its header, else the current palette: the last one this
// file defined or chose with `use`. Palettes belong to the book, so files read later (sources
// are read in file-name order) can use them.
// `recolour` makes a new sprite from each sprite whose name starts with FROM's prefix (a
// trailing '*' matches the rest of the name, which is kept); the characters are redrawn with
// PALETTE's colours where it has them and the source's colours elsewhere. Pivots are
// normalised with the origin at the bottom-left corner and default to the centre.
//
// Guarantees: on any mistake an ArtError "FILE:LINE: what" is thrown and the book keeps the
// sprites added before the bad line.
// Assumes: sources are ASCII.
#pragma once

#include <string>
#include <string_view>

#include "artpack/ArtBook.h"

namespace artpack {

class ArtSourceParser {
public:
    // Parses `text`, named `fileName` in messages, into `book`; the group of every sprite is
    // `group`.
    static void Parse(std::string_view text, const std::string& fileName, const std::string& group, ArtBook& book);
};

}  // namespace artpack
