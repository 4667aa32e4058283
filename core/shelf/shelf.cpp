#include "core/shelf/shelf.hpp"

#include <unordered_set>

namespace pelto {

// A drop may bring tens of thousands of items: each is looked up by its hash,
// never compared with every kept one.
std::size_t Shelf::add(std::span<const Item> added) {
    const std::size_t before = items.size();
    std::unordered_set<Item> kept(items.begin(), items.end());
    for (const Item& item : added) {
        // Also sees what this call appended, so a repeated item counts once.
        if (kept.insert(item).second) items.push_back(item);
    }
    return items.size() - before;
}

void Shelf::remove(std::span<const Item> removed) {
    const std::unordered_set<Item> gone(removed.begin(), removed.end());
    std::erase_if(items, [&](const Item& item) { return gone.count(item) > 0; });
}

bool DragWatcher::dragged(long changeCount, const std::function<bool()>& isWanted) {
    // The same drag seen again; only a new drag writes the pasteboard.
    if (changeCount == seen_) return false;
    seen_ = changeCount;
    const bool was = isDragging_;
    isDragging_ = isWanted();
    return isDragging_ && !was;
}

bool DragWatcher::released() {
    const bool was = isDragging_;
    isDragging_ = false;
    return was;
}

}  // namespace pelto
