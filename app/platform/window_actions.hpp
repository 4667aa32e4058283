#pragma once

namespace pelto::platform {

// Tells the window manager that one of our own top-level windows can be moved
// and closed but neither minimised, maximised nor resized: through the Motif
// hints and _NET_WM_ALLOWED_ACTIONS. The toolkit's own hints still allow
// more, and some window managers then offer buttons that lead nowhere. Call it
// once the window exists and again after it is shown, since the toolkit may
// write its own hints when it maps the window. Does nothing off X11.
void allowOnlyMoveAndClose(unsigned long windowId);

}  // namespace pelto::platform
