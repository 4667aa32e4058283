// Image files as a pack may hold them: the header probe and the full decode
// must refuse anything damaged with PackError, in bounded time.

#include <cstddef>
#include <cstdint>

#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = pelto::fuzz::scratch() / "frame";
    pelto::fuzz::write(file, pelto::fuzz::text(data, size));
    try {
        const pelto::PixelSize header = pelto::imagePixelSize(file);
        const pelto::Bitmap bitmap = pelto::decodeImage(file);
        if (bitmap.width() != header.width || bitmap.height() != header.height) __builtin_trap();
    } catch (const pelto::PackError&) {
    }
    return 0;
}
