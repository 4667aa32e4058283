/*
 * Builds the pack failure value and its text. Each factory pairs its case with the payload
 * alternative that fits, or with monostate where the case says enough, and the constructor renders
 * both into a stored string. what(), describe() and the stream operator all give out that one
 * text.
 */
#include "core/packs/pack_error.hpp"

#include <ostream>
#include <utility>

namespace pelto {

namespace {

// std::visit must find a call for every alternative, so a type added to Payload needs handling
// here. Text and paths are quoted without escaping, while numbers and states stand bare.
std::string payloadText(const PackError::Payload& payload) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(const std::string& text) const { return '"' + text + '"'; }
        std::string operator()(PetState state) const { return std::string(toString(state)); }
        std::string operator()(const std::filesystem::path& location) const { return '"' + location.string() + '"'; }
    };
    return std::visit(Visitor{}, payload);
}

}  // namespace

// Works from the members, since the payload parameter has been moved from by then. Without a
// payload the parentheses are dropped: `invalidRender` against `unsupportedVersion(3)`.
PackError::PackError(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {
    description_ = std::string(toString(kind_));
    if (!std::holds_alternative<std::monostate>(payload_)) description_ += '(' + payloadText(payload_) + ')';
}

PackError PackError::unsupportedVersion(std::int64_t version) { return {Kind::unsupportedVersion, version}; }
PackError PackError::invalidColor(std::string text) { return {Kind::invalidColor, std::move(text)}; }
PackError PackError::unknownVariant(std::string variantID) { return {Kind::unknownVariant, std::move(variantID)}; }
PackError PackError::missingState(PetState state) { return {Kind::missingState, state}; }
PackError PackError::invalidState(std::string key) { return {Kind::invalidState, std::move(key)}; }
PackError PackError::missingFile(std::filesystem::path location) { return {Kind::missingFile, std::move(location)}; }
PackError PackError::unreadableImage(std::filesystem::path location) {
    return {Kind::unreadableImage, std::move(location)};
}
PackError PackError::stripTooSmall(std::filesystem::path location) { return {Kind::stripTooSmall, std::move(location)}; }
PackError PackError::wrongFrameSize(std::filesystem::path location) {
    return {Kind::wrongFrameSize, std::move(location)};
}
// The cases from here on carry monostate, so two errors of the same case compare equal whatever
// caused them.
PackError PackError::invalidRender() { return {Kind::invalidRender, std::monostate{}}; }
PackError PackError::invalidVariants() { return {Kind::invalidVariants, std::monostate{}}; }
PackError PackError::invalidPersonality() { return {Kind::invalidPersonality, std::monostate{}}; }
PackError PackError::invalidTransition() { return {Kind::invalidTransition, std::monostate{}}; }
PackError PackError::mixedFrameSizes() { return {Kind::mixedFrameSizes, std::monostate{}}; }
PackError PackError::invalidEffect() { return {Kind::invalidEffect, std::monostate{}}; }

// Returns a copy, which may outlive the error, unlike the pointer from what().
std::string describe(const PackError& error) { return error.what(); }

std::ostream& operator<<(std::ostream& out, const PackError& error) { return out << error.what(); }

}  // namespace pelto
