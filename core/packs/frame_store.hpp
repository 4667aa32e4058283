#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/packs/alpha_mask.hpp"
#include "core/packs/bitmap.hpp"
#include "core/packs/frame_sheet.hpp"

namespace pelto {

// Where one frame lies in its store: a sheet and the frame's place in it.
struct FrameRef {
    std::uint32_t sheet = 0;
    std::uint32_t index = 0;

    friend bool operator==(const FrameRef&, const FrameRef&) = default;
};

// The frames of one set of clips, kept as their files' bytes and decoded a
// sheet (one file's frames) at a time, when a frame of it is first asked for.
// Decoded sheets stay in a cache bounded in bytes, the least recently used
// leaving first, so a pet moving between a few clips decodes each once while
// memory stays flat. A frame handed out lives while anyone holds it, and is
// handed out again, the same object, while it does.
//
// Sheets are added on one thread while the set is built; after that the store
// is only read, and frame() may be called from any thread.
class FrameStore {
public:
    // A few clips of a large pack.
    static constexpr std::size_t kDefaultByteBound = std::size_t{4} << 20;

    explicit FrameStore(std::optional<Recolor> recolor, std::size_t byteBound = kDefaultByteBound);
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    struct Added {
        std::uint32_t sheet = 0;
        // One mask per frame of the sheet.
        std::vector<AlphaMask> masks;
    };
    // Adds a sheet, decoding it once (without recolouring) to check it and to
    // make its frames' masks; its pixels are not kept. Throws what decodeSheet
    // throws.
    Added addSheet(EncodedImage image, SheetCut cut);

    // The frame, its sheet decoded when it is not cached. A sheet that fails
    // to decode now (it decoded when added) gives transparent frames of its
    // size, reported once through the frame failure reporter.
    Image frame(FrameRef ref) const;

    // Sheets decoded by frame() so far, and the bytes of the sheets cached now.
    std::size_t decodeCount() const;
    std::size_t cachedBytes() const;

private:
    struct Sheet {
        EncodedImage image;
        SheetCut cut;
        // The frames while cached, and those still held by anyone.
        std::vector<Image> cached;
        std::vector<std::weak_ptr<const Bitmap>> live;
        std::uint64_t lastUse = 0;
        bool failed = false;
    };

    std::vector<Image> decode(const Sheet& sheet) const;
    void cache(Sheet& sheet, std::vector<Image> frames) const;
    void evictBeyondBound(const Sheet& keep) const;

    std::optional<Recolor> recolor_;
    std::size_t byteBound_;
    mutable std::mutex mutex_;
    mutable std::vector<Sheet> sheets_;
    mutable std::uint64_t uses_ = 0;
    mutable std::size_t cachedBytes_ = 0;
    mutable std::size_t decodes_ = 0;
};

// Where a store reports a sheet that no longer decodes: one line of text. The
// default writes it to standard error; the application sends it to its log.
using FrameFailureReporter = std::function<void(const std::string& line)>;
void setFrameFailureReporter(FrameFailureReporter reporter);

}  // namespace pelto
