#pragma once

#include <stdexcept>
#include <string>

namespace pelto {

// A JSON document that is not JSON, or whose shape does not match the record it
// is read into (a missing or null required key, a value of the wrong type, a
// vocabulary text that names no case). The message names the key path.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pelto
