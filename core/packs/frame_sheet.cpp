/*
 * Turns an encoded image into a clip's separate frames, at full size or shrunk by a whole factor.
 * The full-size path reads the file into memory, decodes it to one bitmap, recolours that if asked
 * and cuts it. The reduced path checks the header first, then has the decoder hand rows to a
 * Reduction, which adds pixels into block sums and averages them once decoding has succeeded. Both
 * apply the same size rules to the cut.
 */
#include "core/packs/frame_sheet.hpp"

#include <algorithm>
#include <cstdio>

#include "core/packs/image_format.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace {

// No image within the pixel caps needs more than its raw pixels and some room
// for chunks; a bigger file is refused rather than pulled into memory.
constexpr std::size_t kMaxEncodedBytes = static_cast<std::size_t>(kMaxImagePixels) * 4 + (std::size_t{1} << 20);

}  // namespace

PixelSize EncodedImage::pixelSize() const {
    if (!bytes) throw PackError::unreadableImage(origin);
    return imagePixelSize(*bytes, origin);
}

EncodedImage readEncodedImage(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    if (!handle) throw PackError::unreadableImage(file);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, handle.get());
        // The check comes before the insert, so the vector's contents never pass the limit,
        // however long the file is.
        if (bytes->size() + got > kMaxEncodedBytes) throw PackError::unreadableImage(file);
        bytes->insert(bytes->end(), buffer, buffer + got);
        if (got < sizeof buffer) break;
    }
    // A short read means either the end of the file or an error. Without this check a failed read
    // would pass as a complete, shorter file.
    if (std::ferror(handle.get())) throw PackError::unreadableImage(file);
    bytes->shrink_to_fit();
    return {file, std::move(bytes)};
}

std::size_t SheetCut::pixelBytes() const {
    return frameCount() * static_cast<std::size_t>(std::max(0, frameWidth)) *
           static_cast<std::size_t>(std::max(0, frameHeight)) * 4;
}

Bitmap decodeRecolored(const EncodedImage& image, const Recolor* recolor) {
    if (!image.bytes) throw PackError::unreadableImage(image.origin);
    Bitmap bitmap = decodeImage(*image.bytes, image.origin);
    if (recolor) bitmap.mapOpaqueColors(*recolor);
    return bitmap;
}

// Takes the bitmap by value because a whole image becomes the single frame by being moved, with no
// pixel copied. A strip's frames are copied out one by one.
std::vector<Image> cutSheet(Bitmap image, const SheetCut& cut, const std::filesystem::path& origin) {
    if (cut.kind == SheetCut::Kind::whole) {
        if (image.width() != cut.frameWidth || image.height() != cut.frameHeight) {
            throw PackError::wrongFrameSize(origin);
        }
        return {std::make_shared<const Bitmap>(std::move(image))};
    }
    auto frames = sliceStrip(image, cut.frameWidth, cut.frameHeight, cut.count);
    if (!frames) throw PackError::stripTooSmall(origin);
    return std::move(*frames);
}

std::vector<Image> decodeSheet(const EncodedImage& image, const SheetCut& cut, const Recolor* recolor) {
    return cutSheet(decodeRecolored(image, recolor), cut, image.origin);
}

namespace {

// Block sums of premultiplied pixels, one cell per reduced pixel of every frame.
// 32 bits hold a 4096 x 4096 block of full values.
constexpr int kMaxReduction = 4096;

// Serves one decode: pass take as the row callback, then call frames() after the decoder reports
// success. Rows may arrive in any order, as an interlaced PNG's passes do, but each pixel must
// arrive exactly once, since the divisor comes from the geometry and not from a count.
class Reduction {
public:
    Reduction(const SheetCut& cut, int factor)
        : cut_(cut), factor_(factor), width_((cut.frameWidth + factor - 1) / factor),
          height_((cut.frameHeight + factor - 1) / factor),
          sums_(cut.frameCount() * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        const std::int64_t columns = static_cast<std::int64_t>(cut.frameCount()) * cut.frameWidth;
        cells_.resize(static_cast<std::size_t>(columns));
        for (std::int64_t x = 0; x < columns; ++x) {
            const std::int64_t frame = x / cut.frameWidth;
            // Index of this column's cell in the top row of its frame's cells; add() moves it down
            // by whole rows. Frames of 5 x 4 with factor 2 have 3 x 2 cells, so x = 7 is column 2
            // of frame 1 and gives 1 * 3 * 2 + 2 / 2 = 7.
            cells_[static_cast<std::size_t>(x)] = frame * width_ * height_ + (x % cut.frameWidth) / factor;
        }
    }

    static void take(void* context, std::int64_t y, std::int64_t x, std::int64_t step, const std::uint8_t* rgba,
                     std::int64_t count) {
        static_cast<Reduction*>(context)->add(y, x, step, rgba, count);
    }

    std::vector<Image> frames() const {
        std::vector<Image> frames;
        const std::size_t cellsPerFrame = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        for (std::size_t frame = 0; frame < cut_.frameCount(); ++frame) {
            Bitmap bitmap(width_, height_);
            for (int cy = 0; cy < height_; ++cy) {
                const std::uint32_t rows = span(cy, cut_.frameHeight);
                for (int cx = 0; cx < width_; ++cx) {
                    const std::uint32_t pixels = rows * span(cx, cut_.frameWidth);
                    const std::size_t cell = frame * cellsPerFrame + static_cast<std::size_t>(cy) * width_ + cx;
                    const std::size_t out = (static_cast<std::size_t>(cy) * width_ + cx) * 4;
                    for (std::size_t c = 0; c < 4; ++c) {
                        // Red, green and blue sums become blue, green and red.
                        const std::size_t to = c == 3 ? 3 : 2 - c;
                        // Adding half the divisor rounds to the nearest value. For the largest
                        // block the sum is at most 4096 * 4096 * 255 = 4278190080, and the 8388608
                        // added to it still stays below 2^32.
                        bitmap.bgra[out + to] = static_cast<std::uint8_t>((sums_[cell * 4 + c] + pixels / 2) / pixels);
                    }
                }
            }
            frames.push_back(std::make_shared<const Bitmap>(std::move(bitmap)));
        }
        return frames;
    }

private:
    // The source pixels a reduced row or column covers; the last may be short.
    std::uint32_t span(int reduced, int whole) const {
        // A width of 5 with factor 2 gives spans of 2, 2 and 1. Dividing the last cell by the full
        // factor would darken it and lower its alpha.
        return static_cast<std::uint32_t>(std::min(whole, (reduced + 1) * factor_) - reduced * factor_);
    }

    void add(std::int64_t y, std::int64_t x, std::int64_t step, const std::uint8_t* rgba, std::int64_t count) {
        if (y < 0 || y >= cut_.frameHeight) return;
        const std::size_t rowOffset = static_cast<std::size_t>(y / factor_) * static_cast<std::size_t>(width_);
        for (std::int64_t i = 0; i < count; ++i, x += step) {
            // Columns past the last frame belong to no cell, and x only grows, so the rest of the
            // row can be left too.
            if (x < 0 || x >= static_cast<std::int64_t>(cells_.size())) break;
            const std::size_t cell = static_cast<std::size_t>(cells_[static_cast<std::size_t>(x)]) + rowOffset;
            const std::uint8_t* pixel = rgba + i * 4;
            const std::uint32_t alpha = pixel[3];
            std::uint32_t* sum = &sums_[cell * 4];
            // Colour is weighted by alpha before it is summed, so transparent pixels add none to
            // the block. A channel of 200 at alpha 128 adds (25600 + 127) / 255 = 100, rounded as
            // in a full decode.
            for (int c = 0; c < 3; ++c) sum[c] += (pixel[c] * alpha + 127) / 255;
            sum[3] += alpha;
        }
    }

    // Members are initialised in this order, and the size of sums_ is computed from width_ and
    // height_, so it has to stay below them.
    SheetCut cut_;
    int factor_;
    int width_;
    int height_;
    std::vector<std::int64_t> cells_;
    std::vector<std::uint32_t> sums_;
};

}  // namespace

std::vector<Image> decodeSheetReduced(const std::filesystem::path& file, const SheetCut& cut, int factor) {
    if (factor <= 1) return decodeSheet(readEncodedImage(file), cut, nullptr);
    factor = std::min(factor, kMaxReduction);
    const auto handle = image_format::openRegularFile(file);
    const auto size = handle ? image_format::readHeader(handle.get()) : std::nullopt;
    if (!size || !withinImageCaps(*size)) throw PackError::unreadableImage(file);
    if (cut.kind == SheetCut::Kind::whole) {
        if (size->width != cut.frameWidth || size->height != cut.frameHeight) throw PackError::wrongFrameSize(file);
    } else if (cut.count <= 0 || cut.frameWidth <= 0 || cut.frameHeight <= 0 ||
               static_cast<std::int64_t>(cut.count) * cut.frameWidth > size->width || cut.frameHeight > size->height) {
        throw PackError::stripTooSmall(file);
    }
    // The constructor divides by the frame width and sizes its vectors from the cut, so the checks
    // above have to run first.
    Reduction reduction(cut, factor);
    if (!image_format::decodeRows(handle.get(), *size, {&Reduction::take, &reduction})) {
        throw PackError::unreadableImage(file);
    }
    return reduction.frames();
}

std::optional<std::vector<Image>> sliceStrip(const Bitmap& strip, int frameWidth, int frameHeight, int count) {
    if (count <= 0 || frameWidth <= 0 || frameHeight <= 0) return std::nullopt;
    // The product is formed in 64 bits so that a huge count cannot wrap past the check; once it
    // passes, i * frameWidth below fits in an int.
    if (static_cast<long long>(count) * frameWidth > strip.width() || frameHeight > strip.height()) return std::nullopt;
    std::vector<Image> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto frame = strip.cropped(i * frameWidth, 0, frameWidth, frameHeight);
        if (!frame) return std::nullopt;
        frames.push_back(std::make_shared<const Bitmap>(std::move(*frame)));
    }
    return frames;
}

}  // namespace pelto
