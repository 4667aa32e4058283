#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/packs/bitmap.hpp"
#include "core/packs/frame_store.hpp"

namespace pelto {

// A clip's frames in playing order (a frame may stand at several places). A
// pack's clips name their frames in a store and decode them when first asked
// for; frames drawn in memory (by a tool or a test) are simply held. Copies
// are cheap and share the frames.
class ClipFrames {
public:
    ClipFrames() = default;
    // Frames already decoded.
    explicit ClipFrames(std::vector<Image> frames);
    // Frames of a store, all of the given pixel size.
    ClipFrames(std::shared_ptr<const FrameStore> store, std::vector<FrameRef> refs, int width, int height);

    std::size_t size() const { return store_ ? refs_.size() : decoded_.size(); }
    bool empty() const { return size() == 0; }

    // The frame at a place below size(), decoded when it is not at hand.
    Image operator[](std::size_t index) const;
    Image front() const { return (*this)[0]; }

    // The frames' pixel size, known without decoding any.
    int width() const { return width_; }
    int height() const { return height_; }

    // The store the frames come from; none for frames held decoded.
    const FrameStore* store() const { return store_.get(); }

    // The same frames at the same places.
    friend bool operator==(const ClipFrames& a, const ClipFrames& b) {
        return a.store_ == b.store_ && a.refs_ == b.refs_ && a.decoded_ == b.decoded_;
    }

private:
    std::vector<Image> decoded_;
    std::shared_ptr<const FrameStore> store_;
    std::vector<FrameRef> refs_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace pelto
