#pragma once

#include <X11/Xlib.h>

#include <array>
#include <iterator>

#include "app/platform/window_rules.hpp"

namespace pelto::platform::x11 {

// Every atom the layer compares or reads, interned once when the connection
// opens, so that handling an event never costs a round trip or a lookup by name.
#define PELTO_X_ATOMS(X)                                                                                    \
    X(UTF8_STRING) X(TARGETS) X(TIMESTAMP) X(MULTIPLE) X(DELETE) X(SAVE_TARGETS) X(XdndSelection)           \
    X(XdndTypeList) X(PELTO_DRAG_TARGETS) X(_NET_SUPPORTING_WM_CHECK) X(_NET_CLIENT_LIST)                    \
    X(_NET_CLIENT_LIST_STACKING) X(_NET_CURRENT_DESKTOP) X(_NET_ACTIVE_WINDOW) X(_NET_WM_WINDOW_TYPE)        \
    X(_NET_WM_STATE) X(_NET_WM_STATE_HIDDEN) X(_NET_WM_STATE_FULLSCREEN) X(_NET_WM_DESKTOP)                  \
    X(_NET_FRAME_EXTENTS) X(_GTK_FRAME_EXTENTS) X(_NET_WM_PID) X(_NET_WM_WINDOW_OPACITY)                     \
    X(_NET_WM_STRUT_PARTIAL) X(_NET_WM_STRUT) X(_NET_WM_NAME) X(WM_NAME) X(_NET_WORKAREA)

struct XAtoms {
#define PELTO_X_ATOM_MEMBER(name) Atom name = None;
    PELTO_X_ATOMS(PELTO_X_ATOM_MEMBER)
#undef PELTO_X_ATOM_MEMBER
    // The standard window types, in the order of kWindowTypes.
    std::array<Atom, std::size(kWindowTypes)> windowTypes{};

    // One round trip for all of them.
    static XAtoms intern(Display* display);
};

}  // namespace pelto::platform::x11
