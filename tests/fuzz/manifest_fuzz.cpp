// Manifests as a stranger may write them: decoding and the rules, then loading
// the text as a whole pack (full and preview) beside a few real images, and
// building every variant's clips when it loads. Whatever the text, the only
// outcomes are a pack or the loader's documented errors.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/packs/decoding_error.hpp"
#include "core/packs/manifest_rules.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace {

namespace fs = std::filesystem;

// The names the seed manifests use: strips of two 8 x 8 frames, a sequence
// folder, a per-variant folder, an effect strip and a sound.
const fs::path& packFolder() {
    static const fs::path folder = [] {
        const fs::path pack = pelto::fuzz::scratch() / "pack";
        pelto::fuzz::writePng(pack / "a.png", 16, 8);
        pelto::fuzz::writePng(pack / "b.png", 8, 8);
        pelto::fuzz::writePng(pack / "s" / "f1.png", 8, 8);
        pelto::fuzz::writePng(pack / "s" / "f2.png", 8, 8);
        pelto::fuzz::writePng(pack / "tabby" / "a.png", 16, 8);
        pelto::fuzz::writePng(pack / "fx.png", 16, 8);
        pelto::fuzz::write(pack / "s.wav", "RIFF");
        return pack;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = pelto::fuzz::text(data, size);
    try {
        pelto::validateManifest(pelto::Manifest::decode(text));
    } catch (const pelto::DecodingError&) {
    } catch (const pelto::PackError&) {
    }

    pelto::fuzz::write(packFolder() / "manifest.json", text);
    for (const bool preview : {false, true}) {
        try {
            const pelto::Pack pack = pelto::Pack::load(packFolder(), preview);
            if (preview) continue;
            const pelto::FurPalette fur{{0xE0, 0xD0, 0xB0}, {0x70, 0x60, 0x50}};
            for (const auto& variant : pack.manifest().variants) static_cast<void>(pack.animations(variant.id, fur));
            static_cast<void>(pack.reactEffect());
        } catch (const fs::filesystem_error&) {
        } catch (const pelto::DecodingError&) {
        } catch (const pelto::PackError&) {
        }
    }
    return 0;
}
