// A pack server's index: reading must refuse with invalidIndex or give an
// index that survives a round trip through its own JSON.

#include <cstddef>
#include <cstdint>

#include "core/packs/pack_download_error.hpp"
#include "core/packs/pack_index.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const pelto::PackIndex index = pelto::PackIndex::fromJSON(pelto::fuzz::text(data, size));
        static_cast<void>(pelto::isValidIndex(index));
        static_cast<void>(index.size());
        if (pelto::PackIndex::fromJSON(index.toJSON()) != index) __builtin_trap();
    } catch (const pelto::PackDownloadError&) {
    }
    return 0;
}
