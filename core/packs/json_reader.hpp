#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/enum_names.hpp"
#include "core/packs/decoding_error.hpp"

// Strict, hand-written readers over nlohmann::json. Each reader takes the value
// and a key path used in the error message, and throws DecodingError when the
// value does not have the asked type. No reader converts between types: a
// boolean is no number, a number is no text.
namespace pelto::json {

using Value = nlohmann::json;

// Parses text; a syntax error, or any byte but whitespace after the value (NUL
// included), becomes a DecodingError.
Value parse(std::string_view text);

[[noreturn]] void fail(const std::string& where, std::string_view problem);

const Value& object(const Value& value, const std::string& where);
std::string text(const Value& value, const std::string& where);
bool boolean(const Value& value, const std::string& where);
double number(const Value& value, const std::string& where);
// A number with a whole value that fits 64 bits (1 and 1.0 are both 1).
std::int64_t integer(const Value& value, const std::string& where);

template <NamedEnum E>
E vocabulary(const Value& value, const std::string& where) {
    const std::string raw = text(value, where);
    if (auto parsed = parseEnum<E>(raw)) return *parsed;
    fail(where, "\"" + raw + "\" is not an allowed value");
}

template <typename Read>
auto list(const Value& value, const std::string& where, Read read) {
    if (!value.is_array()) fail(where, "expected a list");
    std::vector<decltype(read(value, where))> result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) result.push_back(read(value[i], where + "[" + std::to_string(i) + "]"));
    return result;
}

// The value of a key in an object, or nullptr when the key is absent or null.
const Value* member(const Value& object, std::string_view key);

std::string child(const std::string& where, std::string_view key);

template <typename Read>
auto required(const Value& object, std::string_view key, const std::string& where, Read read) {
    const Value* value = member(object, key);
    if (value == nullptr) fail(child(where, key), "required key is missing or null");
    return read(*value, child(where, key));
}

template <typename Read>
auto optional(const Value& object, std::string_view key, const std::string& where, Read read)
    -> std::optional<decltype(read(object, where))> {
    const Value* value = member(object, key);
    if (value == nullptr) return std::nullopt;
    return read(*value, child(where, key));
}

}  // namespace pelto::json
