#include "core/shelf/shelf.hpp"

#include <algorithm>

namespace pelto {

std::size_t Shelf::add(std::span<const Item> added) {
    const std::size_t before = items.size();
    for (const Item& item : added) {
        // Also sees what this call appended, so a repeated item counts once.
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    return items.size() - before;
}

void Shelf::remove(std::span<const Item> removed) {
    std::erase_if(items, [&](const Item& item) {
        return std::find(removed.begin(), removed.end(), item) != removed.end();
    });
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
