/*
 * Maps each error kind to a fixed string literal, so what() neither allocates nor throws.
 */
#include "core/photo/photo_error.hpp"

namespace pelto {

const char* PhotoError::what() const noexcept {
    switch (kind_) {
        case Kind::unreadable:
            return "unreadable";
        case Kind::notACatOrDog:
            return "notACatOrDog";
    }
    return "unreadable";
}

}  // namespace pelto
