#pragma once

#include <stdexcept>
#include <string>

namespace quilox::artwork {

// Any failure of the tool; main() prints its message on one line and exits non-zero.
class ArtworkError : public std::runtime_error {
public:
    explicit ArtworkError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace quilox::artwork
