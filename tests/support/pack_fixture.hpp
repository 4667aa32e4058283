#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <optional>

#include <nlohmann/json.hpp>

#include "core/packs/pack_error.hpp"
#include "tests/support/image_files.hpp"

namespace pelto::testing {

// The JSON of one clip as a manifest writes it: a strip `file` (or a sequence
// folder when `sequence` is true) of `frames` frames of width x height pixels.
nlohmann::json clipJson(const std::string& path, int width, int height, int frames, bool sequence = false,
                        double fps = 8, bool loop = true);

// A character pack written into a folder: a real manifest.json and real images.
//
//     TempDir dir;
//     PackFixture pack(dir / "my-pack");          // a minimal valid manifest
//     pack.manifest["states"]["run"] = clipJson("{variant}/run.png", 8, 8, 2);
//     pack.write();                               // manifest and every image
//     Pack loaded = Pack::load(pack.folder, false);
//
// The manifest starts with one variant "tabby" and the five required states as
// 8 x 8 strips of 2 frames named "{variant}/<state>.png". write() paints an
// image for every clip of every variant (strips as PNG, sequence folders as
// f1.png, f2.png, ...), the react effect strip and a react sound file. A path
// that would leave the pack folder is not written.
class PackFixture {
public:
    // Paints frame `index` of a clip of the given frame size for a variant.
    using Painter = std::function<RgbaImage(const std::string& variantID, int index, int width, int height)>;

    explicit PackFixture(std::filesystem::path folder, std::string id = "test-pack");

    static nlohmann::json minimalManifest(const std::string& id);

    std::filesystem::path folder;
    nlohmann::json manifest;
    // When empty, every frame is filled with the variant's first fur colour.
    Painter painter;

    void write() const;
    void writeManifest() const;
    void writeImages() const;

    // Writes one clip's images for a variant, as write() does.
    void writeClip(const nlohmann::json& clip, const std::string& variantID) const;
    std::filesystem::path file(const std::string& relative) const { return folder / relative; }

private:
    RgbaImage paint(const std::string& variantID, int index, int width, int height) const;
};

// The PackError that `action` throws, or none when it returns. Other exceptions
// pass through, so a test sees them as failures.
std::optional<PackError> thrownPackError(const std::function<void()>& action);

}  // namespace pelto::testing
