// The reader walks the text once, line by line; a block keyword (palette, sprite) consumes
// lines up to its "end". Sprites are drawn as soon as their block closes; a recolour redraws
// from the kept character grid, never from the pixels, so colours that happen to match in one
// look cannot be confused in another.

#include "artpack/ArtSourceParser.h"

#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "artpack/ArtError.h"

namespace artpack {

namespace {

// Dropping '\r' as well lets files with Windows line ends read the same, since the reader splits
// at '\n' alone.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    // A blank line has to leave here, because substr would throw on a start of npos.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An empty result means a bad colour, which keeps it apart from "none", a valid entry that gives a
// default Rgba.
std::optional<Rgba> ParseColour(const std::string& word) {
    if (word == "none") return Rgba{};
    if (word.empty() || word[0] != '#' || (word.size() != 7 && word.size() != 9)) return {};
    // Alpha starts at 255 and keeps that value when the word has six digits instead of eight.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Each step reads the two digits after position i, so "#ff8000" runs with i = 0, 2 and 4 and
    // gives 255, 128, 0 with alpha 255. Eight digits add a fourth step at i = 6.
    for (std::size_t i = 0; i + 1 < word.size(); i += 2) {
        const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
        if (hi < 0 || lo < 0) return {};
        channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

bool ParseUnit(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The whole word must be a number, so "0.5x" is refused, and both ends of the range are
    // allowed. NaN fails the comparisons. The value is overwritten even when the answer is false.
    return end != word.c_str() && *end == '\0' && value >= 0.0 && value <= 1.0;
}

bool ParseInt(const std::string& word, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // Refuses words without digits or with trailing text, such as "12a", and leaves the caller's
    // value untouched.
    if (end == word.c_str() || *end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

// Reads one source file into the shared book. The block readers move the same line position as
// Run, so when a keyword's method returns, Run goes on after that block. Any error throws, and
// what was added to the book before it stays there.
class Reader {
public:
    Reader(std::string_view text, const std::string& fileName, const std::string& group, ArtBook& book)
        : _fileName(fileName), _group(group), _book(book) {
        std::size_t start = 0;
        // The <= lets text that ends in a line break yield one last empty line: "a\n" gives "a"
        // and "". Run skips blank lines, so this does no more than keep the numbering plain.
        while (start <= text.size()) {
            const auto end = text.find('\n', start);
            const auto stop = end == std::string_view::npos ? text.size() : end;
            _lines.push_back(std::string(text.substr(start, stop - start)));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }

    void Run() {
        while (_next < _lines.size()) {
            const std::string line = Trim(_lines[_next++]);
            // After this test the line holds at least one word, which makes words[0] below valid.
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> words = Words(line);
            const std::string& keyword = words[0];
            if (keyword == "palette")
                ReadPalette(words);
            else if (keyword == "use")
                ReadUse(words);
            else if (keyword == "sprite")
                ReadSprite(words);
            else if (keyword == "recolour")
                ReadRecolour(words);
            else if (keyword == "tiles")
                ReadTiles(words);
            else if (keyword == "animation")
                ReadAnimation(words);
            else
                Fail("unknown keyword \"" + keyword + "\"");
        }
    }

private:
    // Marked noreturn because callers such as FindPalette go on to use values that a failure would
    // have left unset.
    [[noreturn]] void Fail(const std::string& what) const { throw ArtError(Here() + ": " + what); }

    // The index of the next unread line equals the number, counted from 1, of the line just read:
    // after _lines[0] is read, _next is 1. Once a block has been consumed this points at its "end"
    // line.
    std::string Here() const { return _fileName + ":" + std::to_string(_next); }

    // Lines up to the matching "end", trimmed, comments and blank lines dropped.
    std::vector<std::pair<std::size_t, std::string>> BlockLines(const std::string& what) {
        // Kept for the error below, as by then _next has run to the end of the file; the message
        // should name the line that opened the block.
        const std::size_t openedAt = _next;
        std::vector<std::pair<std::size_t, std::string>> block;
        while (_next < _lines.size()) {
            const std::string line = Trim(_lines[_next++]);
            // Tested on the whole trimmed line, so a palette entry or a row that merely contains
            // "end" does not close the block.
            if (line == "end") return block;
            if (line.empty() || line[0] == '#') continue;
            // _next has already moved past this line, so it is the line's number counted from 1.
            block.emplace_back(_next, line);
        }
        throw ArtError(_fileName + ":" + std::to_string(openedAt) + ": " + what + " has no closing \"end\"");
    }

    void ReadPalette(const std::vector<std::string>& words) {
        // Noted now because reading the block moves _next on to its "end" line.
        const std::size_t openedAt = _next;
        if (words.size() != 2 && !(words.size() == 4 && words[2] == "extends"))
            Fail("expected \"palette NAME [extends BASE]\"");
        Palette palette;
        if (words.size() == 4) {
            // A copy of the base, so the entries below add to it or replace its colours without
            // changing the base palette itself.
            palette = FindPalette(words[3]);
        }
        for (const auto& [lineNumber, line] : BlockLines("palette " + words[1])) {
            const std::vector<std::string> entry = Words(line);
            const auto where = _fileName + ":" + std::to_string(lineNumber) + ": ";
            // '#' cannot be a palette character, since a sprite row starting with it would be
            // dropped as a comment. Words after the colour are ignored, which leaves room for a
            // description.
            if (entry.size() < 2 || entry[0].size() != 1 || entry[0][0] == '#')
                throw ArtError(where + "expected \"CHARACTER COLOUR [description]\"");
            const std::optional<Rgba> colour = ParseColour(entry[1]);
            if (!colour) throw ArtError(where + "bad colour \"" + entry[1] + "\"");
            // Assignment rather than insertion, so an entry wins over an inherited colour or an
            // earlier one for the same character.
            palette[entry[0][0]] = *colour;
        }
        _book.AddPalette(words[1], std::move(palette), _fileName + ":" + std::to_string(openedAt));
        // A palette just defined becomes the default for the sprites that follow, without a "use"
        // line.
        _currentPalette = words[1];
    }

    // Reads "pivot PX PY" and "palette NAME" options starting at words[first].
    void ReadOptions(const std::vector<std::string>& words, std::size_t first, SpriteDef& sprite,
                     std::string* paletteName) {
        // The loop has no step of its own: a pivot takes three words, a palette two, and anything
        // else fails. An option cut short, such as "pivot 0.5" at the end of the line, also ends
        // in that failure. A null paletteName means the caller allows no palette option.
        for (std::size_t i = first; i < words.size();) {
            if (words[i] == "pivot" && i + 2 < words.size()) {
                if (!ParseUnit(words[i + 1], sprite.pivotX) || !ParseUnit(words[i + 2], sprite.pivotY))
                    Fail("pivot values must lie in 0..1");
                i += 3;
            } else if (words[i] == "palette" && paletteName != nullptr && i + 1 < words.size()) {
                *paletteName = words[i + 1];
                i += 2;
            } else {
                Fail("unexpected \"" + words[i] + "\"");
            }
        }
    }

    const Palette& FindPalette(const std::string& name) const {
        // Reached when a sprite names no palette and none has been defined or chosen earlier in
        // this file.
        if (name.empty()) Fail("no palette chosen: define one or \"use\" one first");
        const Palette* found = _book.FindPalette(name);
        if (found == nullptr) Fail("unknown palette \"" + name + "\"");
        return *found;
    }

    void ReadUse(const std::vector<std::string>& words) {
        if (words.size() != 2) Fail("expected \"use PALETTE\"");
        // Called for its check alone, so a wrong name is reported at the "use" line and not at the
        // first sprite after it.
        FindPalette(words[1]);
        _currentPalette = words[1];
    }

    void ReadSprite(const std::vector<std::string>& words) {
        if (words.size() < 2) Fail("expected \"sprite NAME\"");
        SpriteDef sprite;
        sprite.name = words[1];
        sprite.group = _group;
        sprite.origin = Here();
        // The current palette is the default, which a "palette NAME" option on the sprite line
        // replaces for this sprite alone.
        std::string paletteName = _currentPalette;
        ReadOptions(words, 2, sprite, &paletteName);
        sprite.palette = FindPalette(paletteName);
        std::size_t width = 0;
        for (const auto& [lineNumber, row] : BlockLines("sprite " + sprite.name)) {
            const auto where = _fileName + ":" + std::to_string(lineNumber) + ": ";
            // The first row sets the width. Blank lines never reach this loop, so 0 can only mean
            // that no row has been seen.
            if (width == 0) width = row.size();
            if (row.size() != width)
                throw ArtError(where + "row is " + std::to_string(row.size()) + " wide, expected " +
                               std::to_string(width));
            for (std::size_t column = 0; column < row.size(); ++column) {
                // Checked here, where the line and column are known; Draw looks the characters up
                // without a message of its own.
                if (sprite.palette.count(row[column]) == 0)
                    throw ArtError(where + "character '" + std::string(1, row[column]) + "' in column " +
                                   std::to_string(column + 1) + " is not in the palette");
            }
            sprite.rows.push_back(row);
        }
        // The block is already consumed, so this error names the "end" line.
        if (sprite.rows.empty()) Fail("sprite \"" + sprite.name + "\" has no rows");
        sprite.image = Draw(sprite.rows, sprite.palette);
        _book.AddSprite(std::move(sprite));
    }

    // Needs at least one row and a palette holding each character used. ReadSprite has checked
    // both, and a recolour keeps them true because it only adds or replaces colours.
    static PixelImage Draw(const std::vector<std::string>& rows, const Palette& palette) {
        PixelImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                image.Set(static_cast<int>(x), static_cast<int>(y), palette.at(rows[y][x]));
        return image;
    }

    void ReadRecolour(const std::vector<std::string>& words) {
        if (words.size() < 4 || words[2] != "from") Fail("expected \"recolour TO from FROM\"");
        const std::string& to = words[1];
        const std::string& from = words[3];
        const bool wildcard = !from.empty() && from.back() == '*';
        // Both patterns must agree, as the part matched by '*' is carried over from the old name
        // to the new one.
        if (wildcard != (!to.empty() && to.back() == '*')) Fail("both names or neither must end in '*'");
        const Palette* overrides = nullptr;
        SpriteDef options;
        bool pivotGiven = false;
        std::size_t i = 4;
        if (i + 1 < words.size() && words[i] == "with") {
            // Points into the book. It stays valid through this method, which adds sprites but no
            // palettes.
            overrides = &FindPalette(words[i + 1]);
            i += 2;
        }
        // Without a palette target ReadOptions accepts nothing but pivots, so returning from it
        // proves that one was given. If no words are left, the copies keep the pivots of their
        // sources.
        if (i < words.size()) {
            ReadOptions(words, i, options, nullptr);
            pivotGiven = true;
        }
        const std::string fromPrefix = wildcard ? from.substr(0, from.size() - 1) : from;
        const std::string toPrefix = wildcard ? to.substr(0, to.size() - 1) : to;
        // The copies are collected first, because adding to the book inside the loop would grow
        // the vector being walked and break the iteration. It also keeps a new sprite whose name
        // fits the pattern from being recoloured again.
        std::vector<SpriteDef> made;
        for (const SpriteDef& source : _book.Sprites()) {
            // rfind with start position 0 tests whether the name begins with the prefix. Only
            // sprites read so far can match, from earlier files or from above in this one.
            const bool matches = wildcard ? source.name.rfind(fromPrefix, 0) == 0 : source.name == from;
            if (!matches) continue;
            SpriteDef copy = source;
            // With "recolour red_* from blue_*" the sprite blue_up becomes red_up. Without a
            // wildcard the remainder is empty and the new name is used as given.
            copy.name = toPrefix + source.name.substr(fromPrefix.size());
            copy.group = _group;
            copy.origin = Here();
            // Characters the override palette lacks keep the colours of the source sprite, so it
            // need list no more than the changes.
            if (overrides != nullptr)
                for (const auto& [character, colour] : *overrides) copy.palette[character] = colour;
            if (pivotGiven) {
                copy.pivotX = options.pivotX;
                copy.pivotY = options.pivotY;
            }
            // The copy still carries the source's pixels here, so it must be drawn again after the
            // colours are merged.
            copy.image = Draw(copy.rows, copy.palette);
            made.push_back(std::move(copy));
        }
        if (made.empty()) Fail("no sprite matches \"" + from + "\"");
        for (SpriteDef& sprite : made) _book.AddSprite(std::move(sprite));
    }

    void ReadTiles(const std::vector<std::string>& words) {
        TileGroupDef group;
        // The word count is tested first, so the later parts of the condition can index the words
        // without running past the end.
        if (words.size() != 4 || !ParseInt(words[1], group.firstValue) || (words[3] != "split" && words[3] != "whole"))
            Fail("expected \"tiles VALUE SPRITE split|whole\"");
        group.sprite = words[2];
        group.split = words[3] == "split";
        group.origin = Here();
        _book.AddTileGroup(std::move(group));
    }

    void ReadAnimation(const std::vector<std::string>& words) {
        AnimationDef animation;
        // Six words are the least that include one frame name, so an animation never has an empty
        // frame list. The rate must be above zero.
        if (words.size() < 6 || words[2] != "fps" || !ParseInt(words[3], animation.fps) || animation.fps <= 0 ||
            (words[4] != "loop" && words[4] != "once"))
            Fail("expected \"animation STATE fps N loop|once FRAME...\"");
        animation.state = words[1];
        animation.loop = words[4] == "loop";
        // Frame names are kept unchecked, since their sprites may come later or from another file;
        // CheckAnimationFrames looks them up at the end.
        animation.frames.assign(words.begin() + 5, words.end());
        animation.origin = Here();
        _book.AddAnimation(std::move(animation));
    }

    std::string _fileName;
    std::string _group;
    // Borrowed from the caller and filled in place, so it has to outlive the reader.
    ArtBook& _book;
    std::vector<std::string> _lines;
    // Index of the next unread line, shared by Run and BlockLines and the source of the line
    // numbers in messages.
    std::size_t _next = 0;
    // Name of the palette used by sprites that give none; empty until a palette is defined or
    // chosen.
    std::string _currentPalette;
};

}  // namespace

void ArtSourceParser::Parse(std::string_view text, const std::string& fileName, const std::string& group,
                            ArtBook& book) {
    // A new Reader for each file means the chosen palette does not carry over to the next one,
    // while the palettes themselves stay available through the book.
    Reader(text, fileName, group, book).Run();
}

}  // namespace artpack
