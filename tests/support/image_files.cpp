/*
 * Writes image files for tests, from ordinary PNG and JPEG to ones that are costly to decode,
 * tagged with an orientation or nearly empty. Pixels come from an in-memory RGBA image. libpng
 * encodes the plain PNG, and the JPEG writers share one encoder that takes hooks for settings and
 * extra markers. The remaining PNGs are put together chunk by chunk, with zlib supplying checksums
 * and, for the padded one, the compressed stream. Each writer opens its file through the same
 * helper, which creates the parent folder and returns a handle that closes itself.
 */
#include "tests/support/image_files.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "core/packs/bitmap.hpp"

namespace pelto::testing {

std::vector<std::uint8_t> rgbaBytes(const Bitmap& bitmap) {
    std::vector<std::uint8_t> bytes(bitmap.bgra.size());
    // The bound admits whole pixels only: with 6 bytes, the first four are reordered and the last
    // two stay zero.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        bytes[i] = bitmap.bgra[i + Bitmap::red];
        bytes[i + 1] = bitmap.bgra[i + Bitmap::green];
        bytes[i + 2] = bitmap.bgra[i + Bitmap::blue];
        bytes[i + 3] = bitmap.bgra[i + Bitmap::alpha];
    }
    return bytes;
}

namespace fs = std::filesystem;

namespace {

// `unique_ptr` skips its deleter for null, so a failed open never reaches `fclose`.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openForWriting(const fs::path& file) {
    // A bare file name has an empty parent path, which is no folder to create.
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    FileHandle handle(std::fopen(file.c_str(), "wb"));
    if (!handle) throw std::runtime_error("cannot write " + file.string());
    return handle;
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Shifting makes the order independent of the machine: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone while the CRC covers
// type and data, hence the joined buffer. An empty IEND has length 0 but still gets a CRC over its
// four letters.
void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

RgbaImage::RgbaImage(int w, int h, std::array<std::uint8_t, 4> fillPixel) : width(w), height(h) {
    // Widened before multiplying, so the byte count is not computed in `int`; 2 by 3 pixels give
    // 24 bytes.
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    fill(0, 0, w, h, fillPixel);
}

void RgbaImage::set(int x, int y, std::array<std::uint8_t, 4> pixel) {
    // Needs x and y inside the image, since an x equal to the width would address the next row. At
    // width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const auto offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    for (std::size_t c = 0; c < 4; ++c) rgba[offset + c] = pixel[c];
}

std::array<std::uint8_t, 4> RgbaImage::at(int x, int y) const {
    const auto offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

void RgbaImage::fill(int x, int y, int w, int h, std::array<std::uint8_t, 4> pixel) {
    // Clipping both ends keeps `set` in range: at width 10, x = -2 with w = 5 paints columns 0 to
    // 2. A zero or negative size paints nothing.
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int column = std::max(0, x); column < std::min(width, x + w); ++column) set(column, row, pixel);
    }
}

void writePng(const fs::path& file, const RgbaImage& image, bool interlaced) {
    auto handle = openForWriting(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The file handle was made before this point, so
    // the throw still closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + file.string());
    }
    png_init_io(png, handle.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Gives 7 passes for Adam7 and 1 otherwise. Each pass is handed all the rows, and libpng picks
    // the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int row = 0; row < image.height; ++row) {
            png_write_row(png, image.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) * 4);
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Encodes the image as RGB, or as its luminance when `grey`; `configure` runs
// once the defaults are set, `markers` once the header is written.
void encodeJpeg(const fs::path& file, const RgbaImage& image, bool grey,
                const std::function<void(jpeg_compress_struct&)>& configure,
                const std::function<void(jpeg_compress_struct&)>& markers = {}) {
    auto handle = openForWriting(file);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager goes in before the compressor is created, because creation can already
    // report through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, handle.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. `configure` comes
    // after, or its choices would be overwritten.
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first scanline.
    if (markers) markers(cinfo);
    const std::size_t channels = grey ? 1 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * channels);
    // libjpeg advances `next_scanline` itself as rows are written, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const auto pixel = image.at(x, y);
            auto* out = row.data() + static_cast<std::size_t>(x) * channels;
            if (grey) {
                // Integer weights of 3, 6 and 1 tenths: (100, 200, 50) gives 1550 / 10 = 155, and
                // white stays 255.
                out[0] = static_cast<std::uint8_t>((pixel[0] * 3 + pixel[1] * 6 + pixel[2]) / 10);
            } else {
                for (std::size_t c = 0; c < 3; ++c) out[c] = pixel[c];
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Completes the output, including the scans of a multi-scan file, so the file must still be
    // open.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void writeJpeg(const fs::path& file, const RgbaImage& image, int quality) {
    // `TRUE` limits the quantization values to what baseline JPEG allows, even at low quality.
    encodeJpeg(file, image, false, [quality](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, quality, TRUE); });
}

void writeOrientedJpeg(const fs::path& file, const RgbaImage& image, std::uint16_t orientation) {
    // "Exif", two zeros, then a big-endian TIFF header with one directory of one
    // entry: tag 0x0112 (orientation), type SHORT, count 1.
    std::vector<std::uint8_t> exif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8, 0, 1,
                                   0x01, 0x12, 0, 3, 0, 0, 0, 1};
    // High byte first, as the "MM" header announces: orientation 6 becomes 0, 6.
    exif.push_back(static_cast<std::uint8_t>(orientation >> 8));
    exif.push_back(static_cast<std::uint8_t>(orientation & 0xFF));
    // Two zeros fill the entry's four-byte value field, and four more say that no further
    // directory follows.
    exif.insert(exif.end(), {0, 0, 0, 0, 0, 0});
    encodeJpeg(
        file, image, false, [](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, 95, TRUE); },
        [&exif](jpeg_compress_struct& cinfo) {
            // Exif data belongs in the APP1 marker.
            jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
        });
}

void writePaddedPng(const fs::path& file, const RgbaImage& image, std::size_t padding) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < image.height; ++y) {
        // PNG expects a filter byte ahead of each row, so a row takes width * 4 + 1 bytes.
        rows.push_back(0);  // no filter
        const auto* row = image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4;
        rows.insert(rows.end(), row, row + static_cast<std::size_t>(image.width) * 4);
    }
    z_stream stream{};
    // Long runs of zeros shrink greatly, so the file stays small however much it inflates to.
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("no deflate");
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> out(1 << 16);
    const std::vector<std::uint8_t> zeros(1 << 16);
    const auto pump = [&](const std::uint8_t* data, std::size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        // A full output buffer may mean more is pending, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.insert(compressed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    pump(rows.data(), rows.size(), Z_NO_FLUSH);
    // Feeds the padding from one 64 KiB block, so memory does not grow with its raw size: 150000
    // bytes go in as 65536, 65536 and 18928.
    for (std::size_t left = padding; left > 0;) {
        const std::size_t piece = std::min(left, zeros.size());
        pump(zeros.data(), piece, Z_NO_FLUSH);
        left -= piece;
    }
    // Finishing without input flushes what deflate still holds and writes the stream's trailer.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);

    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(bytes, "IHDR", header);
    // The header describes the image's rows alone, so the surplus shows up only in the inflated
    // stream.
    appendChunk(bytes, "IDAT", compressed);
    appendChunk(bytes, "IEND", {});
    writeBytes(file, bytes);
}

void writeProgressiveJpeg(const fs::path& file, const RgbaImage& image, int scans) {
    // The DC band first, then each AC coefficient alone; every band is sent at
    // reduced precision and refined one bit per scan, 1 + `bits` scans a band.
    const int bits = std::clamp((scans + 63) / 64 - 1, 0, 13);
    std::vector<jpeg_scan_info> script;
    for (int k = 0; k < 64; ++k) {
        script.push_back({1, {0, 0, 0, 0}, k, k, 0, bits});
        // With `bits` at 2, a band is first sent without its two lowest bits, then refined from 2
        // to 1 and from 1 to 0.
        for (int refine = bits; refine > 0; --refine) script.push_back({1, {0, 0, 0, 0}, k, k, refine, refine - 1});
    }
    // Each script entry names one component, so the image has to be grey. libjpeg keeps a pointer
    // to the script, which outlives the call.
    encodeJpeg(file, image, true, [&script](jpeg_compress_struct& cinfo) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    });
}

// The claimed size does not affect the file, which is 61 bytes long: 8 of signature and chunks of
// 25, 16 and 12.
void writeClaimedPng(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    appendChunk(bytes, "IHDR", header);
    // Readers stop at the first data chunk's header, so its content is moot.
    appendChunk(bytes, "IDAT", {0x78, 0x9C, 0x03, 0x00});
    appendChunk(bytes, "IEND", {});
    writeBytes(file, bytes);
}

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    auto handle = openForWriting(file);
    // Empty input skips the write and leaves an empty file, as opening has already truncated it.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) != bytes.size()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void writeText(const fs::path& file, std::string_view text) { writeBytes(file, {text.begin(), text.end()}); }

}  // namespace pelto::testing
