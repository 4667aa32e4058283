#include "core/packs/image_format.hpp"

#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace pelto::image_format {

namespace {

enum class Format { png, jpeg, unknown };

Format sniff(std::FILE* file) {
    std::rewind(file);
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file);
    std::rewind(file);
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) return Format::png;
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return Format::jpeg;
    return Format::unknown;
}

// Reads the header into `size`; with `pixels`, also decodes the image, which
// must then have exactly the size given in `size`. The simplified libpng
// interface reports errors by its result, not by longjmp.
bool pngRead(std::FILE* file, PixelSize& size, std::uint8_t* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        png_image_free(&image);
        return false;
    }
    if (pixels == nullptr || image.width != size.width || image.height != size.height) {
        size = {image.width, image.height};
        png_image_free(&image);
        return pixels == nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    // finish_read frees the image's internals on success and on failure alike.
    return png_image_finish_read(&image, nullptr, pixels, 0, nullptr) != 0;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// As pngRead. No object with a destructor lives in the frames between setjmp
// and longjmp.
bool jpegRead(std::FILE* file, PixelSize& size, std::uint8_t* pixels) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegQuiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (pixels == nullptr || info.image_width != size.width || info.image_height != size.height) {
        size = {info.image_width, info.image_height};
        jpeg_destroy_decompress(&info);
        return pixels == nullptr;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != size.width || info.output_height != size.height || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool read(std::FILE* file, PixelSize& size, std::uint8_t* pixels) {
    switch (sniff(file)) {
        case Format::png: return pngRead(file, size, pixels);
        case Format::jpeg: return jpegRead(file, size, pixels);
        case Format::unknown: return false;
    }
    return false;
}

}  // namespace

File openRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    return File(std::fopen(file.c_str(), "rb"));
}

std::optional<PixelSize> readHeader(std::FILE* file) {
    PixelSize size;
    if (!read(file, size, nullptr)) return std::nullopt;
    return size;
}

bool decodeStraightRGBA(std::FILE* file, PixelSize size, std::uint8_t* pixels) {
    PixelSize expected = size;
    return read(file, expected, pixels);
}

}  // namespace pelto::image_format
