#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace pelto {

// Why a photo gave no pet: a comparable value that is also thrown. It carries
// no message; what() is the case's name.
class PhotoError : public std::exception {
public:
    enum class Kind : std::uint8_t {
        unreadable,    // not an image, or no picture could be made of it
        notACatOrDog,  // nothing in it was recognised as a cat or a dog
    };

    static PhotoError unreadable() { return PhotoError(Kind::unreadable); }
    static PhotoError notACatOrDog() { return PhotoError(Kind::notACatOrDog); }

    Kind kind() const { return kind_; }
    const char* what() const noexcept override;

    friend bool operator==(const PhotoError& a, const PhotoError& b) { return a.kind_ == b.kind_; }

private:
    explicit PhotoError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace pelto
