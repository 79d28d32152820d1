// ArtError: what the packer throws when a source or an output cannot be handled.
//
// Guarantees: the message names the place ("enemies.pix:12: ...") when one is known, so a bad
// art edit points straight at the offending line.
#pragma once

#include <stdexcept>
#include <string>

namespace artpack {

class ArtError : public std::runtime_error {
public:
    explicit ArtError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace artpack
