#pragma once
// The desktop session the viewer runs in, read from the environment.

namespace velmora {

// True in a Wayland session: WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland".
bool waylandSession();

// Before the QApplication: in a Wayland session that also offers X11 (DISPLAY
// set), runs the viewer through XWayland unless QT_QPA_PLATFORM already names
// a platform. Window placement, stay-on-top and the X11 hot key hold there.
// True when it chose xcb.
bool preferXWayland();

}  // namespace velmora
