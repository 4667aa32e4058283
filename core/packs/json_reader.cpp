#include "core/packs/json_reader.hpp"

#include <cmath>

namespace pelto::json {

Value parse(std::string_view text) {
    // The parser takes a NUL byte for the end of the input, so a valid document
    // followed by NUL and anything at all would pass. JSON never holds a raw NUL.
    if (text.find('\0') != std::string_view::npos) throw DecodingError("not valid JSON: a NUL byte");
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::exception& error) {
        throw DecodingError(std::string("not valid JSON: ") + error.what());
    }
}

void fail(const std::string& where, std::string_view problem) {
    throw DecodingError((where.empty() ? std::string("document") : where) + ": " + std::string(problem));
}

std::string child(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

const Value& object(const Value& value, const std::string& where) {
    if (!value.is_object()) fail(where, "expected an object");
    return value;
}

std::string text(const Value& value, const std::string& where) {
    if (!value.is_string()) fail(where, "expected a text");
    return value.get<std::string>();
}

bool boolean(const Value& value, const std::string& where) {
    if (!value.is_boolean()) fail(where, "expected a boolean");
    return value.get<bool>();
}

double number(const Value& value, const std::string& where) {
    if (!value.is_number()) fail(where, "expected a number");
    return value.get<double>();
}

std::int64_t integer(const Value& value, const std::string& where) {
    // Unsigned first: the JSON library also calls unsigned values integers, and
    // reading one above the signed range as int64 would wrap it negative.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) fail(where, "integer out of range");
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // 2^63 is exactly representable; anything at or above it does not fit.
        if (std::isfinite(real) && real == std::trunc(real) && real >= -9223372036854775808.0 &&
            real < 9223372036854775808.0) {
            return static_cast<std::int64_t>(real);
        }
        fail(where, "expected a whole number");
    }
    fail(where, "expected an integer");
}

const Value* member(const Value& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

}  // namespace pelto::json
