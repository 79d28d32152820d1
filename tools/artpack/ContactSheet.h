// ContactSheet: every sprite enlarged on one dark picture, for looking at the art as a whole.
//
// Guarantees: sprites appear in source order at a whole-number scale, each on its own slot
// with a faint grid of map cells (4 source pixels) behind it, so sizes can be judged against
// the battlefield; each source file starts a new row.
#pragma once

#include "artpack/ArtBook.h"
#include "artpack/PixelImage.h"

namespace artpack {

class ContactSheet {
public:
    static constexpr int kDefaultScale = 4;
    static constexpr int kMaxWidth = 1600;

    // Composes the sheet of every sprite of `book`.
    static PixelImage Compose(const ArtBook& book, int scale = kDefaultScale);
};

}  // namespace artpack
