// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_display_power.hpp"

#include <X11/Xmd.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace pelto::platform::x11 {
namespace {

// What counts as the first input after power saving began.
constexpr int kWakingInput[] = {XI_RawKeyPress, XI_RawButtonPress, XI_RawMotion};

}  // namespace

XDisplayPower::XDisplayPower(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events) {
    Display* display = connection_.display();
    int errorBase = 0;
    if (XScreenSaverQueryExtension(display, &screenSaverEventBase_, &errorBase)) {
        // Selected before the state is queried, so a change in between arrives as an event instead
        // of being lost.
        XScreenSaverSelectInput(display, connection_.root(), ScreenSaverNotifyMask);
        if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
            // Events tell only of changes, so a screen already blanked at startup has to be asked
            // for.
            if (XScreenSaverQueryInfo(display, connection_.root(), info)) blanked_ = info->state == ScreenSaverOn;
            XFree(info);
        }
    } else {
        // -1 marks the extension as absent; onEvent tests for it before matching event types.
        screenSaverEventBase_ = -1;
    }
    int eventBase = 0;
    hasDpms_ = DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    hookId_ = connection_.addAfterDrain([this] { afterDrain(); });
    // Also starts listening for waking input when the monitors are already in power saving;
    // nothing is posted for this first state.
    setPowerSaving(readPowerSaving());
}

XDisplayPower::~XDisplayPower() {
    // Drops the root input selections that power saving may have left in place.
    setPowerSaving(false);
    connection_.removeListener(listenerId_);
    connection_.removeAfterDrain(hookId_);
}

bool XDisplayPower::readPowerSaving() {
    if (!hasDpms_) return false;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(connection_.display(), &level, &enabled)) return false;
    // The level counts only while DPMS is enabled: standby with enabled False reads as awake.
    return enabled && level != DPMSModeOn;
}

void XDisplayPower::setPowerSaving(bool on) {
    if (on == powerSaving_) return;
    powerSaving_ = on;
    // Input is listened for only while it can wake the monitors.
    for (int type : kWakingInput) connection_.selectRootInputEvent(type, on);
    // Reached only on a change. If input came but the level still reads as saving, the flag stays
    // set and afterDrain reads again at each later drain.
    inputSeen_ = false;
}

void XDisplayPower::recheck() {
    const bool wasAsleep = isAsleep();
    setPowerSaving(readPowerSaving());
    report(wasAsleep);
}

// Compares the combined state: if the screen saver blanks while power saving is already on,
// isAsleep() stays true and nothing is posted.
void XDisplayPower::report(bool wasAsleep) {
    if (isAsleep() != wasAsleep) connection_.post([events = &events_] { emit events->sessionChanged(); });
}

void XDisplayPower::onEvent(XEvent& event) {
    if (screenSaverEventBase_ >= 0 && event.type == screenSaverEventBase_ + ScreenSaverNotify) {
        const bool wasAsleep = isAsleep();
        blanked_ = reinterpret_cast<const XScreenSaverNotifyEvent&>(event).state != ScreenSaverOff;
        report(wasAsleep);
        return;
    }
    if (!powerSaving_) return;
    for (int type : kWakingInput) {
        if (connection_.isInputEvent(event, type)) inputSeen_ = true;
    }
}

void XDisplayPower::afterDrain() {
    // One look per batch of input, however much of it came.
    if (inputSeen_) recheck();
}

}  // namespace pelto::platform::x11
