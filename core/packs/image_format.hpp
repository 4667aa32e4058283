#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/packs/image_reader.hpp"

// The libpng and libjpeg-turbo calls behind image_reader.hpp. The libraries
// report errors by longjmp, so every function that sets a jump point keeps only
// plain values in its own frame and reports failure by its result.
namespace pelto::image_format {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading; none for anything else. A FIFO or device
// placed in a pack would otherwise block or never end.
File openRegularFile(const std::filesystem::path& file);
// The same for a file whose status the caller has read already.
File openRegularFile(const std::filesystem::path& file, std::filesystem::file_status status);

// Reads bytes held in memory as a file; none for an empty buffer. The buffer
// must outlive the handle and is never written.
File openBytes(const std::uint8_t* bytes, std::size_t size);

// The size from the header of a PNG or JPEG file read from its start.
std::optional<PixelSize> readHeader(std::FILE* file);

// Decodes the whole file, read from its start, as straight (not premultiplied)
// RGBA into `pixels`, which holds size.width x size.height x 4 bytes. Fails
// when the file's header no longer gives exactly `size`.
bool decodeStraightRGBA(std::FILE* file, PixelSize size, std::uint8_t* pixels);

// Decodes a JPEG file, read from its start, at the smallest of libjpeg's
// eighth steps whose longer side is still at least `longSide` (the full size
// when none is), as straight RGBA into the buffer `allocate` gives for the size
// chosen. The decoder's own memory stays within `memoryLimit` bytes; an image
// that would need more, and any damaged or missing data, fails the read.
// Comment and application segments are skipped, never held.
bool decodeScaledJpeg(std::FILE* file, int longSide, long memoryLimit,
                      std::uint8_t* (*allocate)(void* context, PixelSize size), void* context);

// Takes decoded pixels, straight RGBA, as the decoder gives them: `count`
// pixels of image row `y`, the first at column `x` and each `step` columns
// right of the one before. An interlaced PNG gives each row in parts, pass by
// pass, so the image is whole only once the decode has ended.
struct RowSink {
    void (*take)(void* context, std::int64_t y, std::int64_t x, std::int64_t step, const std::uint8_t* rgba,
                 std::int64_t count) = nullptr;
    void* context = nullptr;
};

// As decodeStraightRGBA, handing the pixels to `sink` in place of keeping the
// image, so only a row or two is held at a time.
bool decodeRows(std::FILE* file, PixelSize size, RowSink sink);

// For a JPEG file, read from its start: whether all of its data decodes without
// loss or damage, as decodeStraightRGBA demands. True for any other file.
bool jpegDataIntact(std::FILE* file);

}  // namespace pelto::image_format
