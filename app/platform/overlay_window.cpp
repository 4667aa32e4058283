// The interface's signal needs its meta-object; this unit gives the moc a
// source beside the header.
#include "app/platform/overlay_window.hpp"
