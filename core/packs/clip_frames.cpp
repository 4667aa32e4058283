/*
 * Serves a clip's frames either from a store or from a held list; whether `store_` is set decides
 * which, and `at` throws std::out_of_range for an index past the end.
 */
#include "core/packs/clip_frames.hpp"

namespace pelto {

ClipFrames::ClipFrames(std::vector<Image> frames) : decoded_(std::move(frames)) {
    // An empty list or a null first frame leaves the size at 0 x 0.
    if (!decoded_.empty() && decoded_.front()) {
        width_ = decoded_.front()->width();
        height_ = decoded_.front()->height();
    }
}

ClipFrames::ClipFrames(std::shared_ptr<const FrameStore> store, std::vector<FrameRef> refs, int width, int height)
    : store_(std::move(store)), refs_(std::move(refs)), width_(width), height_(height) {}

Image ClipFrames::operator[](std::size_t index) const {
    return store_ ? store_->frame(refs_.at(index)) : decoded_.at(index);
}

}  // namespace pelto
