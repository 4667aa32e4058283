/*
 * Hands out single frames by reference while keeping the encoded bytes of each sheet. A request is
 * answered from the sheet's cache, else from a frame someone still holds, else by decoding the
 * whole sheet, which is then cached while older sheets are dropped to meet the byte bound. One
 * mutex guards this state during reads; adding sheets takes no lock and has to be finished before
 * reads begin.
 */
#include "core/packs/frame_store.hpp"

#include <exception>
#include <iostream>
#include <utility>

namespace pelto {

namespace {

std::mutex reporterMutex;
FrameFailureReporter& reporter() {
    static FrameFailureReporter current;
    return current;
}

// The reporter runs with this lock held, and frame() holds the store's own lock as well, so a
// reporter must neither replace itself nor ask the same store for anything.
void reportFailure(const std::string& line) {
    const std::lock_guard lock(reporterMutex);
    if (reporter()) {
        reporter()(line);
    } else {
        std::cerr << line << '\n';
    }
}

std::size_t bytesOf(const std::vector<Image>& frames) {
    std::size_t total = 0;
    for (const auto& frame : frames) total += frame->bgra.size();
    return total;
}

}  // namespace

void setFrameFailureReporter(FrameFailureReporter next) {
    const std::lock_guard lock(reporterMutex);
    reporter() = std::move(next);
}

FrameStore::FrameStore(std::optional<Recolor> recolor, std::size_t byteBound)
    : recolor_(std::move(recolor)), byteBound_(byteBound) {}

FrameStore::Added FrameStore::addSheet(EncodedImage image, SheetCut cut) {
    Sheet sheet{std::move(image), cut, {}, {}, 0, false};
    Added added{static_cast<std::uint32_t>(sheets_.size()), {}};
    // Recolouring changes only the colour of opaque pixels, never an alpha, so
    // the check and the masks skip it.
    for (const Image& frame : decodeSheet(sheet.image, sheet.cut, nullptr)) added.masks.emplace_back(*frame);
    sheet.live.resize(cut.frameCount());
    // Reached once the decode has succeeded, so a sheet that throws leaves the store unchanged.
    sheets_.push_back(std::move(sheet));
    return added;
}

std::vector<Image> FrameStore::decode(const Sheet& sheet) const {
    return decodeSheet(sheet.image, sheet.cut, recolor_ ? &*recolor_ : nullptr);
}

Image FrameStore::frame(FrameRef ref) const {
    const std::lock_guard lock(mutex_);
    Sheet& sheet = sheets_.at(ref.sheet);
    const std::size_t index = ref.index;
    sheet.lastUse = ++uses_;
    if (!sheet.cached.empty()) return sheet.cached.at(index);
    // An evicted sheet can still have frames in use. Handing out the held object avoids a decode
    // but does not bring the sheet back into the cache.
    if (Image held = sheet.live.at(index).lock()) return held;

    std::vector<Image> frames;
    if (!sheet.failed) {
        ++decodes_;
        try {
            frames = decode(sheet);
        } catch (const std::exception& error) {
            sheet.failed = true;
            reportFailure("Frames of " + sheet.image.origin.string() +
                          " no longer decode; they are shown transparent (" + error.what() + ")");
        }
    }
    // A decode that fails now and one that failed earlier both leave the vector empty. A failed
    // sheet is not tried again, and one clear bitmap is shared by all its places.
    if (frames.size() != sheet.cut.frameCount()) {
        const Image clear = std::make_shared<const Bitmap>(sheet.cut.frameWidth, sheet.cut.frameHeight);
        frames.assign(sheet.cut.frameCount(), clear);
    }
    cache(sheet, std::move(frames));
    evictBeyondBound(sheet);
    return sheet.cached.at(index);
}

void FrameStore::cache(Sheet& sheet, std::vector<Image> frames) const {
    // Frames someone still holds are kept as they are, so a frame on screen
    // stays the very object it was.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (Image held = sheet.live[i].lock()) {
            frames[i] = std::move(held);
        } else {
            sheet.live[i] = frames[i];
        }
    }
    cachedBytes_ += bytesOf(frames);
    sheet.cached = std::move(frames);
}

void FrameStore::evictBeyondBound(const Sheet& keep) const {
    // With a bound of 4 MiB and two 1.5 MiB sheets cached, a third makes 4.5 MiB, and dropping the
    // least recently used brings it back to 3 MiB. Frames held elsewhere stay alive but are no
    // longer counted.
    while (cachedBytes_ > byteBound_) {
        Sheet* oldest = nullptr;
        for (Sheet& sheet : sheets_) {
            if (&sheet == &keep || sheet.cached.empty()) continue;
            if (!oldest || sheet.lastUse < oldest->lastUse) oldest = &sheet;
        }
        // The sheet just asked for stays, even when it alone passes the bound.
        if (!oldest) return;
        cachedBytes_ -= bytesOf(oldest->cached);
        oldest->cached.clear();
        oldest->cached.shrink_to_fit();
    }
}

std::size_t FrameStore::decodeCount() const {
    const std::lock_guard lock(mutex_);
    return decodes_;
}

std::size_t FrameStore::cachedBytes() const {
    const std::lock_guard lock(mutex_);
    return cachedBytes_;
}

}  // namespace pelto
