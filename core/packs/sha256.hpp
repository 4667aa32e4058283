#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pelto {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 fed piece by piece, so a download is hashed while it streams in.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void update(std::span<const std::byte> bytes);
    // Ends the hash; the value must not be fed afterwards.
    Sha256Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// 64 lower-case hexadecimal digits in digest order.
std::string sha256Hex(const Sha256Digest& digest);

}  // namespace pelto
