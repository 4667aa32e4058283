#include "core/packs/image_format.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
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

// libjpeg-turbo's advice for untrusted files: a real progressive image has a
// dozen scans or so, while each extra scan of a large image costs a full pass.
constexpr int kMaxJpegScans = 100;

[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngQuiet(png_structp, png_const_charp) {}

// The header alone, through the simplified interface, which reports errors by
// its result rather than by longjmp.
bool pngHeader(std::FILE* file, PixelSize& size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const bool ok = png_image_begin_read_from_stdio(&image, file) != 0;
    if (ok) size = {image.width, image.height};
    png_image_free(&image);
    return ok;
}

// Whether the compressed image data is no larger than any encoding of the
// pixels could need: the widest pixel format (16-bit RGBA), a filter byte per
// row of each interlace pass, and deflate's worst expansion with room to spare.
// Anything beyond that is padding a decoder would have to inflate for nothing.
bool pngDataWithinNeed(std::FILE* file, PixelSize size) {
    const std::int64_t raw = size.height * (size.width * 8 + 2) + 8;
    const std::int64_t limit = raw + raw / 4 + 4096;
    if (std::fseek(file, 8, SEEK_SET) != 0) return false;
    std::int64_t data = 0;
    unsigned char head[8];
    while (std::fread(head, 1, sizeof head, file) == sizeof head) {
        const std::int64_t length = (std::int64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            data += length;
            if (data > limit) return false;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        if (std::fseek(file, static_cast<long>(length) + 4, SEEK_CUR) != 0) break;
    }
    return true;
}

// A sink that writes the rows into a whole image.
struct RowCopy {
    std::uint8_t* pixels;
    std::int64_t width;

    static void take(void* context, std::int64_t y, std::int64_t x, std::int64_t step, const std::uint8_t* rgba,
                     std::int64_t count) {
        const auto* copy = static_cast<RowCopy*>(context);
        std::uint8_t* row = copy->pixels + static_cast<std::size_t>(y * copy->width) * 4;
        if (step == 1) {
            std::memcpy(row + x * 4, rgba, static_cast<std::size_t>(count) * 4);
            return;
        }
        for (std::int64_t i = 0; i < count; ++i) std::memcpy(row + (x + i * step) * 4, rgba + i * 4, 4);
    }
};

// Where a PNG decode handing rows to a sink stands. Without the decoder's
// interlace handling an interlaced image comes as its seven passes' small
// images, each pixel of which has one place in the whole image.
struct PngSinkRows {
    RowSink sink;
    PixelSize size;
    int lastPass = 0;
    bool interlaced = false;
    bool complete = false;
};

void pngSinkStart(png_structp png, png_infop info) {
    auto* rows = static_cast<PngSinkRows*>(png_get_progressive_ptr(png));
    if (png_get_image_width(png, info) != rows->size.width || png_get_image_height(png, info) != rows->size.height)
        png_error(png, "size changed since the header was read");
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    rows->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(rows->size.width) * 4)
        png_error(png, "unexpected row layout");
    // The decoder skips passes that hold no pixel of a small image.
    const auto width = static_cast<png_uint_32>(rows->size.width);
    const auto height = static_cast<png_uint_32>(rows->size.height);
    rows->lastPass = 0;
    if (rows->interlaced) {
        for (int pass = 0; pass < 7; ++pass) {
            if (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0) rows->lastPass = pass;
        }
    }
}

void pngSinkRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* rows = static_cast<PngSinkRows*>(png_get_progressive_ptr(png));
    const auto width = static_cast<png_uint_32>(rows->size.width);
    const auto height = static_cast<png_uint_32>(rows->size.height);
    if (!rows->interlaced) {
        if (number >= height) return;
        if (row != nullptr) rows->sink.take(rows->sink.context, number, 0, 1, row, rows->size.width);
        if (number + 1 == height) rows->complete = true;
        return;
    }
    const png_uint_32 passRows = PNG_PASS_ROWS(height, pass);
    if (number >= passRows) return;
    if (row != nullptr) {
        rows->sink.take(rows->sink.context, PNG_ROW_FROM_PASS_ROW(number, pass), PNG_COL_FROM_PASS_COL(0, pass),
                        PNG_PASS_COL_OFFSET(pass), row, PNG_PASS_COLS(width, pass));
    }
    if (pass == rows->lastPass && number + 1 == passRows) rows->complete = true;
}

// Decodes progressively and stops feeding the decoder once the last row is in,
// so data after it is not inflated, however much there is. A file that ends
// before its last row, or whose compressed data is more than its pixels could
// need, is refused.
bool pngDecodeRows(std::FILE* file, PixelSize size, RowSink sink) {
    if (!pngDataWithinNeed(file, size)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSinkRows rows{sink, size, 0, false, false};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_progressive_read_fn(png, &rows, pngSinkStart, pngSinkRow, nullptr);
    std::rewind(file);
    png_byte buffer[16384];
    while (!rows.complete) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0) break;
        png_process_data(png, info, buffer, got);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return rows.complete;
}

// Reads the header into `size`; with `pixels`, also decodes the image, which
// must then have exactly the size given in `size`.
bool pngRead(std::FILE* file, PixelSize& size, std::uint8_t* pixels) {
    if (pixels == nullptr) return pngHeader(file, size);
    RowCopy copy{pixels, size.width};
    return pngDecodeRows(file, size, {&RowCopy::take, &copy});
}

struct JpegErrors {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

// The library only warns where data is damaged or missing (a file cut short,
// corrupt entropy data) and then goes on, painting grey where pixels were
// lost. A damaged frame must never be shown, so such warnings fail the read;
// only notes about metadata are let pass.
void jpegWarn(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) return;
    jpegFail(info);
}

void jpegProgress(j_common_ptr info) {
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        jpegFail(info);
}

// Errors end the read by longjmp; warnings of lost data too.
void jpegCatchErrors(jpeg_decompress_struct& info, JpegErrors& errors) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegWarn;
    errors.progress.progress_monitor = jpegProgress;
}

// Every output row, as RGBA, into `pixels`. May leave by longjmp: it keeps no
// object with a destructor.
void jpegReadRows(jpeg_decompress_struct& info, std::uint8_t* pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
}

// Reads the header into `size`; with `sink`, also decodes the image, which
// must then have exactly the size given in `size`, one row at a time into the
// decoder's own pool, each handed to the sink. With `verifyOnly`, instead reads
// every scan at an eighth of the size into one row, which still decodes all of
// the entropy data. No object with a destructor lives in the frames between
// setjmp and longjmp.
bool jpegRead(std::FILE* file, PixelSize& size, const RowSink* sink, bool verifyOnly = false) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpegCatchErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (verifyOnly) {
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
        while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (sink == nullptr || info.image_width != size.width || info.image_height != size.height) {
        size = {info.image_width, info.image_height};
        jpeg_destroy_decompress(&info);
        return sink == nullptr;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != size.width || info.output_height != size.height || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 4, 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        sink->take(sink->context, y, 0, 1, row[0], size.width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The scale, in eighths, that still gives at least `longSide` pixels on the
// longer side; full size when even that is short of it.
unsigned jpegEighths(JDIMENSION width, JDIMENSION height, int longSide) {
    const JDIMENSION longer = std::max(width, height);
    for (unsigned eighths = 1; eighths < 8; ++eighths) {
        if ((static_cast<long long>(longer) * eighths + 7) / 8 >= longSide) return eighths;
    }
    return 8;
}

bool jpegScaledRead(std::FILE* file, int longSide, long memoryLimit,
                    std::uint8_t* (*allocate)(void* context, PixelSize size), void* context) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpegCatchErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;
    // Without a backing store, a decoder that would pass this fails instead:
    // a large progressive image keeps every coefficient until its last scan.
    info.mem->max_memory_to_use = memoryLimit;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.scale_num = jpegEighths(info.image_width, info.image_height, longSide);
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::uint8_t* pixels = info.output_components == 4 ? allocate(context, {info.output_width, info.output_height})
                                                       : nullptr;
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpegReadRows(info, pixels);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool read(std::FILE* file, PixelSize& size, std::uint8_t* pixels) {
    switch (sniff(file)) {
        case Format::png: return pngRead(file, size, pixels);
        case Format::jpeg: {
            RowCopy copy{pixels, size.width};
            const RowSink sink{&RowCopy::take, &copy};
            return jpegRead(file, size, pixels ? &sink : nullptr);
        }
        case Format::unknown: return false;
    }
    return false;
}

}  // namespace

File openRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    return openRegularFile(file, std::filesystem::status(file, error));
}

File openRegularFile(const std::filesystem::path& file, std::filesystem::file_status status) {
    if (!std::filesystem::is_regular_file(status)) return nullptr;
    return File(std::fopen(file.c_str(), "rb"));
}

File openBytes(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return nullptr;
    // A read-only stream never writes through the pointer.
    return File(fmemopen(const_cast<std::uint8_t*>(bytes), size, "rb"));
}

std::optional<PixelSize> readHeader(std::FILE* file) {
    PixelSize size;
    if (!read(file, size, nullptr)) return std::nullopt;
    return size;
}

bool decodeScaledJpeg(std::FILE* file, int longSide, long memoryLimit,
                      std::uint8_t* (*allocate)(void* context, PixelSize size), void* context) {
    return sniff(file) == Format::jpeg && jpegScaledRead(file, longSide, memoryLimit, allocate, context);
}

bool jpegDataIntact(std::FILE* file) {
    PixelSize unused;
    return sniff(file) != Format::jpeg || jpegRead(file, unused, nullptr, true);
}

bool decodeStraightRGBA(std::FILE* file, PixelSize size, std::uint8_t* pixels) {
    PixelSize expected = size;
    return read(file, expected, pixels);
}

bool decodeRows(std::FILE* file, PixelSize size, RowSink sink) {
    if (sink.take == nullptr) return false;
    switch (sniff(file)) {
        case Format::png: return pngDecodeRows(file, size, sink);
        case Format::jpeg: {
            PixelSize expected = size;
            return jpegRead(file, expected, &sink);
        }
        case Format::unknown: return false;
    }
    return false;
}

}  // namespace pelto::image_format
