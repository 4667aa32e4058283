// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include <QGuiApplication>

#include "app/platform/window_actions.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>

namespace pelto::platform {
namespace {

// The Motif window-manager hints: five 32-bit values.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;

}  // namespace

void allowOnlyMoveAndClose(unsigned long windowId) {
    // The toolkit's own connection, so that these requests reach the server in
    // order with the ones that created and map the window.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || windowId == 0) return;
    const auto window = static_cast<::Window>(windowId);

    const std::array<long, 5> motif{kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                                    kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif.data()), static_cast<int>(motif.size()));

    std::array<Atom, 2> actions{XInternAtom(display, "_NET_WM_ACTION_MOVE", False),
                                XInternAtom(display, "_NET_WM_ACTION_CLOSE", False)};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ALLOWED_ACTIONS", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(actions.data()),
                    static_cast<int>(actions.size()));
    XFlush(display);
}

}  // namespace pelto::platform
