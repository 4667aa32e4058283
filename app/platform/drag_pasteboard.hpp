#pragma once

#include <span>
#include <string>
#include <vector>

namespace pelto::platform {

// What a drag anywhere on screen offers, told by the drag selection's owner.
// The change count rises each time a new drag takes the selection, which is what
// the holding box's drag detector compares. A new drag raises
// PlatformEvents::dragStarted once its types are known.
class DragPasteboard {
public:
    virtual ~DragPasteboard() = default;
    virtual long changeCount() = 0;
    // The offered MIME types of the current drag (e.g. "text/uri-list",
    // "text/plain"); empty when none is known.
    virtual std::vector<std::string> types() = 0;
};

// Files and links travel as URI lists.
bool offersFilesOrLinks(std::span<const std::string> types);
bool offersText(std::span<const std::string> types);

}  // namespace pelto::platform
