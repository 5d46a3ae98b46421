/*
 * Acts on the X server through its own Xlib connection, the way a user or a window manager would.
 * It reads a window's WM_STATE and map state, changes its state, and creates plain windows marked
 * with this process's pid. Each call that changes something ends with XSync, so the server has
 * handled the change before the test checks what the code under test sees.
 */
#include "qt/platform/tests/X11Probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {}

// With only_if_exists False, the atom is created if the server does not know it yet.
unsigned long X11Probe::atom(const char* name)
{
    return XInternAtom(display_, name, False);
}

X11Probe::~X11Probe()
{
    if (display_)
        XCloseDisplay(display_);
}

namespace {

// The one window id in a window's _NET_SUPPORTING_WM_CHECK, or 0.
unsigned long checkWindowOf(Display* display, unsigned long window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    // Xlib hands back format-32 data as an array of long, so the id is read as unsigned long; a
    // property that is missing or of another type gives 0.
    const unsigned long found = data && count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
    if (data)
        XFree(data);
    return found;
}

// Returning 0 discards the error, whereas Xlib's default handler would end the process when a
// stale check window is queried.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

// A window manager that ended leaves the root's property behind; its check
// window, which names itself, is gone with it.
bool X11Probe::windowManagerRuns()
{
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    const unsigned long window = checkWindowOf(display_, DefaultRootWindow(display_), check);
    if (window == 0)
        return false;
    const auto previous = XSetErrorHandler(&ignoreErrors);
    // A live check window names itself in the same property; a window that is gone raises
    // BadWindow, which is ignored here, and gives 0.
    const bool alive = checkWindowOf(display_, window, check) == window;
    // The sync makes sure any error from the query reaches ignoreErrors before the previous
    // handler is restored.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return alive;
}

bool X11Probe::managed(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // WM_STATE holds a state and an icon window, hence two items; any type is accepted, and a
    // single item is enough to count as managed.
    XGetWindowProperty(display_, window, atom("WM_STATE"), 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    const bool found = data && count >= 1;
    if (data)
        XFree(data);
    return found;
}

bool X11Probe::viewable(Window window)
{
    XWindowAttributes attributes{};
    // The call fails for a window that is gone. IsViewable also needs every ancestor to be mapped,
    // so a window inside an unmapped frame counts as not viewable.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

void X11Probe::iconify(Window window)
{
    // Xlib sends a WM_CHANGE_STATE request to the root window, so nothing happens unless a window
    // manager runs.
    XIconifyWindow(display_, window, DefaultScreen(display_));
    XSync(display_, False);
}

void X11Probe::unmap(Window window)
{
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void X11Probe::setIconicState(Window window)
{
    // The window manager's part is done by hand: the state and icon window, format 32, with the
    // property type equal to its name.
    const long state[2] = {IconicState, None};
    XChangeProperty(display_, window, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XSync(display_, False);
}

void X11Probe::requestMaximized(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = long(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = long(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 2;
    // EWMH state requests go to the root window with the substructure masks, so the window manager
    // receives the request instead of the window.
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

int X11Probe::screenWidth()
{
    return DisplayWidth(display_, DefaultScreen(display_));
}

X11Probe::Window X11Probe::createWindow(const std::string& windowClass, const std::string& title, bool withClass)
{
    const ::Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
    XStoreName(display_, window, title.c_str());
    if (withClass) {
        XClassHint hint{};
        // XClassHint takes non-const pointers, so both parts of WM_CLASS point into one copy of
        // windowClass.
        std::string name = windowClass;
        hint.res_name = name.data();
        hint.res_class = name.data();
        XSetClassHint(display_, window, &hint);
    }
    // _NET_WM_PID marks the window as this process's own; format-32 data is passed as a long.
    const long pid = getpid();
    XChangeProperty(display_, window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // The sync makes the window and its properties exist on the server before its id is used over
    // another connection.
    XSync(display_, False);
    return window;
}
