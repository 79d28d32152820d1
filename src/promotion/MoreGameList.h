// MoreGameList: the two more-games documents of the maker's services, read into plain entries.
//
// The XML list: any root element; its first child element holds "item" elements, each with the
// child elements "game", "link" and "image". The JSON list: an object whose "data" member is an
// object whose "list_advertise" member is an array of objects with "link_advertise" and
// "image_advertise".
// Guarantees: neither reader throws or crashes on any input. Filling stops at the first entry
// that cannot be read and keeps the entries before it: for XML an item lacking one of its three
// elements, for JSON an element that is not an object or a member that is not text. In the JSON
// list an element or member that is simply absent reads as empty text (a list of two fills the
// third entry with empty texts). A document that does not parse, is larger than kMaxListBytes or
// nests deeper than kMaxListNesting yields no entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promotion {

struct MoreGameEntry {
    std::string game;
    std::string link;
    std::string image;
    bool operator==(const MoreGameEntry&) const = default;
};

struct MoreGame2Entry {
    std::string link;
    std::string image;
    bool operator==(const MoreGame2Entry&) const = default;
};

struct MoreGame2List {
    // False when the document did not parse or lacks "data" / "list_advertise".
    bool readable = false;
    // Elements in "list_advertise" (what the list says, not what was read).
    size_t declared = 0;
    // At most `count` entries, fewer when filling stopped.
    std::vector<MoreGame2Entry> entries;
};

// The first `count` items of the XML list.
std::vector<MoreGameEntry> ReadMoreGameXml(std::string_view body, size_t count = 2);
// The first `count` elements of the JSON list.
MoreGame2List ReadMoreGame2Json(std::string_view body, size_t count = 3);

}  // namespace promotion
