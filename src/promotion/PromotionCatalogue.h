// The promotion catalogue document, read: a JSON array of objects, one per app. Every value is
// taken in its text form (a string or a number alike); "id", "name", "link", "image", "package"
// and "score" are required, "full_image" and "active" are not; "score" is a base-10 integer (a
// JSON number without fraction or a string of digits, optionally signed).
//
// Guarantees: pure functions without side effects, for any input bytes: text that is not JSON
// or whose top level is not an array yields no records; the first element that is not an object,
// lacks a required key (or holds null there) or has a score that is not an integer ends the
// reading, the records before it kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promotion/AppPromotionData.h"

namespace promotion {

std::vector<AppPromotionData> ParseCatalogue(std::string_view document);

// True for an id that may name a file in the pictures folder: 1 to 64 characters of letters,
// digits, '_', '-' and '.', not starting with '.' (so neither "." nor ".." nor a hidden file).
bool IsSafePictureId(std::string_view id);

// True for an absolute http:// or https:// address with a host and no spaces or control characters.
bool IsWebAddress(std::string_view url);

}  // namespace promotion
