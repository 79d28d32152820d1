// pugixml parses without recursion, so a deeply nested XML body costs time, not stack; the
// size cap bounds the time. nlohmann's parser does not recurse either, but a deep document is
// refused before parsing anyway, so that nothing downstream has to care.
#include "promotion/MoreGameList.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "promotion/PromotionWeb.h"

namespace promotion {

std::vector<MoreGameEntry> ReadMoreGameXml(std::string_view body, size_t count) {
    std::vector<MoreGameEntry> out;
    // Tested before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxListBytes) return out;
    pugi::xml_document doc;
    if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8)) return out;
    // The predicate skips text that stands before the first child element. When there is no such
    // element the handle is null, and pugixml lets a null handle be queried, so the loop below
    // simply does not run.
    pugi::xml_node list =
        doc.document_element().find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    for (pugi::xml_node item = list.child("item"); item && out.size() < count; item = item.next_sibling("item")) {
        pugi::xml_node game = item.child("game"), link = item.child("link"), image = item.child("image");
        // Only a missing element stops the reading. One that is present but empty, such as a bare
        // link element, is accepted and read as empty text.
        if (!game || !link || !image) break;
        out.push_back({game.text().get(), link.text().get(), image.text().get()});
    }
    return out;
}

MoreGame2List ReadMoreGame2Json(std::string_view body, size_t count) {
    MoreGame2List out;
    if (body.size() > kMaxListBytes || !JsonNestingWithin(body)) return out;
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return out;
    auto data = doc.find("data");
    if (data == doc.end() || !data->is_object()) return out;
    auto list = data->find("list_advertise");
    if (list == data->end() || !list->is_array()) return out;
    // Set before any element is read, so a list whose very first element is unusable is still
    // readable, with no entries.
    out.readable = true;
    out.declared = list->size();
    // Gives three outcomes: empty text for an absent or null member, the text itself for a string,
    // and nullopt for another type, which ends the filling.
    auto text = [](const nlohmann::json& element, const char* key) -> std::optional<std::string> {
        auto it = element.find(key);
        if (it == element.end() || it->is_null()) return std::string();
        if (!it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    for (size_t k = 0; k < count; ++k) {
        // Short lists are padded up to count: one element with a count of 3 gives that entry and
        // two empty ones. An unreadable element breaks out instead, so nothing is padded after it.
        if (k >= list->size()) {
            out.entries.push_back({});
            continue;
        }
        const nlohmann::json& element = (*list)[k];
        if (element.is_null()) {
            out.entries.push_back({});
            continue;
        }
        if (!element.is_object()) break;
        auto link = text(element, "link_advertise");
        auto image = text(element, "image_advertise");
        if (!link || !image) break;
        out.entries.push_back({std::move(*link), std::move(*image)});
    }
    return out;
}

}  // namespace promotion
