#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "core/base/enum_names.hpp"

namespace pelto {

// Why a pack install failed where no transport or file error applies. A
// comparable value (by case and payload) that is also thrown as an exception; it
// carries no message, so the caller words its own notice.
class PackDownloadError : public std::exception {
public:
    enum class Kind : std::uint8_t {
        badResponse,   // payload: the HTTP status other than 200
        corrupt,       // payload: the file's path as the index writes it
        invalidIndex,  // unreadable, another pack's, against the rules, or a staged manifest of another id
    };

    using Payload = std::variant<std::monostate, int, std::string>;

    static PackDownloadError badResponse(int status);
    static PackDownloadError corrupt(std::string path);
    static PackDownloadError invalidIndex();

    Kind kind() const { return kind_; }
    const Payload& payload() const { return payload_; }

    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const PackDownloadError& a, const PackDownloadError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    PackDownloadError(Kind kind, Payload payload);

    Kind kind_;
    Payload payload_;
    std::string description_;
};

template <>
struct EnumNames<PackDownloadError::Kind> {
    static constexpr std::array<std::string_view, 3> names{"badResponse", "corrupt", "invalidIndex"};
};

// A readable text of the case and its payload, e.g. `badResponse(404)`.
std::string describe(const PackDownloadError& error);
std::ostream& operator<<(std::ostream& out, const PackDownloadError& error);

}  // namespace pelto
