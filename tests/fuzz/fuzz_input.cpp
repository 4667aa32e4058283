/*
 * Turns a fuzzer's raw bytes into what the readers under test accept: a text view, or a file on
 * disk. Both writers create missing parent folders first and throw std::runtime_error when writing
 * fails, so a caller can name a nested path straight away.
 */
#include "tests/fuzz/fuzz_input.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <png.h>

namespace pelto::fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path folder;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "pelto-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
        // holds the real folder name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        folder = pattern;
    }
    ~Scratch() {
        // With an error code, remove_all reports failure without throwing; an exception leaving
        // this destructor would end the process.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

}  // namespace

std::string_view text(const std::uint8_t* data, std::size_t size) {
    // Nothing is copied and no null is appended: the view is valid only while the caller's buffer
    // is.
    return {reinterpret_cast<const char*>(data), size};
}

const fs::path& scratch() {
    static const Scratch instance;
    return instance.folder;
}

void write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writePng(const fs::path& file, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0xC0);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    fs::create_directories(file.parent_path());
    // A row stride of 0 lets libpng derive it from the width and format.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pelto::fuzz
