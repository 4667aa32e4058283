#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <variant>

#include "core/packs/pet_state.hpp"

namespace pelto {

// Why a pack cannot be loaded or turned into animations. A comparable value (by
// case and payload) that is also thrown as an exception; it carries no message,
// so what() and describe() are built from the case and payload alone.
class PackError : public std::exception {
public:
    enum class Kind : std::uint8_t {
        unsupportedVersion,  // payload: the manifest's version
        invalidColor,        // payload: the colour text as written
        unknownVariant,      // payload: the asked variant id
        missingState,        // payload: the first missing required state
        invalidState,        // payload: the key in "states"
        missingFile,         // payload: location of the missing item
        unreadableImage,     // payload: location of the image
        stripTooSmall,       // payload: location of the strip image
        wrongFrameSize,      // payload: location of the frame image
        invalidRender,
        invalidVariants,
        invalidPersonality,
        invalidTransition,
        mixedFrameSizes,
        invalidEffect,
    };

    using Payload = std::variant<std::monostate, std::int64_t, std::string, PetState, std::filesystem::path>;

    static PackError unsupportedVersion(std::int64_t version);
    static PackError invalidColor(std::string text);
    static PackError unknownVariant(std::string variantID);
    static PackError missingState(PetState state);
    static PackError invalidState(std::string key);
    static PackError missingFile(std::filesystem::path location);
    static PackError unreadableImage(std::filesystem::path location);
    static PackError stripTooSmall(std::filesystem::path location);
    static PackError wrongFrameSize(std::filesystem::path location);
    static PackError invalidRender();
    static PackError invalidVariants();
    static PackError invalidPersonality();
    static PackError invalidTransition();
    static PackError mixedFrameSizes();
    static PackError invalidEffect();

    Kind kind() const { return kind_; }
    const Payload& payload() const { return payload_; }

    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const PackError& a, const PackError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    PackError(Kind kind, Payload payload);

    Kind kind_;
    Payload payload_;
    std::string description_;
};

template <>
struct EnumNames<PackError::Kind> {
    static constexpr std::array<std::string_view, 15> names{
        "unsupportedVersion", "invalidColor",     "unknownVariant",     "missingState",
        "invalidState",       "missingFile",      "unreadableImage",    "stripTooSmall",
        "wrongFrameSize",     "invalidRender",    "invalidVariants",    "invalidPersonality",
        "invalidTransition",  "mixedFrameSizes",  "invalidEffect",
    };
};

// A readable text of the case and its payload, e.g. `missingFile("/p/idle.png")`.
std::string describe(const PackError& error);
std::ostream& operator<<(std::ostream& out, const PackError& error);

}  // namespace pelto
