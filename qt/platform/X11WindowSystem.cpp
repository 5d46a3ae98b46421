#include "qt/platform/X11WindowSystem.h"

#include "qt/platform/Ansi.h"
#include "qt/platform/PostedMessage.h"
#include "qt/platform/WindowText.h"

// Qt before Xlib, whose macros (Bool, Status) clash with Qt's names.
#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Xlib's default error handler ends the process, and any window may vanish
// between two requests; so each call ignores errors and syncs before it
// gives the handler back.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(&ignore)) {}
    ~ErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
};

// One window property as read, freed with the object.
class Property {
public:
    Property(Display* display, Window window, Atom name, Atom type = AnyPropertyType)
    {
        if (name == None)
            return;
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, name, 0, 1 << 16, False, type, &type_, &format_, &count_, &after,
                               &data_) != Success)
            data_ = nullptr;
    }
    ~Property()
    {
        if (data_)
            XFree(data_);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    bool exists() const { return data_ != nullptr && type_ != None; }
    Atom type() const { return type_; }
    // Items of a format-32 property (Xlib hands them over as longs).
    std::vector<long> longs() const
    {
        if (!exists() || format_ != 32)
            return {};
        const auto* items = reinterpret_cast<const long*>(data_);
        return std::vector<long>(items, items + count_);
    }
    QByteArray bytes() const
    {
        if (!exists() || format_ != 8)
            return {};
        return QByteArray(reinterpret_cast<const char*>(data_), static_cast<int>(count_));
    }

private:
    Atom type_ = None;
    int format_ = 0;
    unsigned long count_ = 0;
    unsigned char* data_ = nullptr;
};

Atom existingAtom(Display* display, const char* name)
{
    return XInternAtom(display, name, True);
}

std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    std::vector<Window> result(children, children + count);
    if (children)
        XFree(children);
    return result;
}

bool hasWmState(Display* display, Window window)
{
    return Property(display, window, existingAtom(display, "WM_STATE")).exists();
}

// The client window inside a top-level frame: the first window carrying
// WM_STATE, breadth first; the window itself when there is none (no window
// manager).
Window clientOf(Display* display, Window top)
{
    std::vector<Window> level{top};
    while (!level.empty()) {
        std::vector<Window> next;
        for (Window window : level) {
            if (hasWmState(display, window))
                return window;
            for (Window child : childrenOf(display, window))
                next.push_back(child);
        }
        level.swap(next);
    }
    return top;
}

std::optional<QString> classOf(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return std::nullopt;
    std::optional<QString> result = QString::fromLatin1(hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return result;
}

QString titleOf(Display* display, Window window)
{
    const Atom utf8 = existingAtom(display, "UTF8_STRING");
    const Property netName(display, window, existingAtom(display, "_NET_WM_NAME"), utf8);
    // A property of another type comes back empty but present; WM_NAME then counts.
    if (netName.exists() && netName.type() == utf8)
        return QString::fromUtf8(netName.bytes());

    XTextProperty text{};
    if (!XGetWMName(display, window, &text) || !text.value)
        return {};
    QString title;
    char** list = nullptr;
    int count = 0;
    if (text.encoding == XA_STRING) {
        title = QString::fromLatin1(reinterpret_cast<const char*>(text.value), static_cast<int>(text.nitems));
    } else if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
        if (count > 0)
            title = QString::fromUtf8(list[0]);
        XFreeStringList(list);
    }
    XFree(text.value);
    return title;
}

bool isOwnWindow(Display* display, Window window)
{
    const auto pid = Property(display, window, existingAtom(display, "_NET_WM_PID"), XA_CARDINAL).longs();
    return !pid.empty() && pid.front() == static_cast<long>(getpid());
}

void sendToRoot(Display* display, Window window, Atom type, const std::vector<long>& data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

constexpr long kSourcePager = 2;  // EWMH source indication: a direct user request, always honoured

}  // namespace

X11WindowSystem::X11WindowSystem() : display_(XOpenDisplay(nullptr)) {}

X11WindowSystem::~X11WindowSystem()
{
    if (display_)
        XCloseDisplay(display_);
}

template <typename Match>
WindowSystem::Handle X11WindowSystem::findClient(Match match)
{
    if (!display_)
        return 0;
    ErrorTrap trap(display_);
    const auto tops = childrenOf(display_, DefaultRootWindow(display_));
    // XQueryTree lists bottom to top; the topmost match wins.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window client = clientOf(display_, *it);
        if (match(client))
            return client;
    }
    return 0;
}

WindowSystem::Handle X11WindowSystem::findWindow(const QByteArray& windowClass, const QByteArray& title)
{
    const QString wantedClass = fromAnsi(windowClass);
    const QString wantedTitle = fromAnsi(title);
    return findClient([&](Window window) {
        const auto found = classOf(display_, window);
        return found && sameWindowText(*found, wantedClass) && sameWindowText(titleOf(display_, window), wantedTitle);
    });
}

WindowSystem::Handle X11WindowSystem::findWindowByTitle(const QByteArray& title)
{
    const QString wantedTitle = fromAnsi(title);
    // Every toolkit process owns hidden helper windows named after it; only
    // windows with a class are real ones, and our own never count.
    return findClient([&](Window window) {
        return classOf(display_, window) && !isOwnWindow(display_, window) &&
               sameWindowText(titleOf(display_, window), wantedTitle);
    });
}

void X11WindowSystem::postMessage(Handle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    if (!display_ || !window)
        return;
    ErrorTrap trap(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, kPostedMessageAtom, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(message);
    event.xclient.data.l[1] = static_cast<long>(wParam);
    event.xclient.data.l[2] = static_cast<long>(lParam);
    XSendEvent(display_, window, False, NoEventMask, &event);
}

bool X11WindowSystem::isMinimized(Handle window)
{
    if (!display_ || !window)
        return false;
    ErrorTrap trap(display_);
    const auto state = Property(display_, window, existingAtom(display_, "WM_STATE")).longs();
    if (!state.empty() && state.front() == IconicState)
        return true;
    const Atom hidden = existingAtom(display_, "_NET_WM_STATE_HIDDEN");
    const auto netState = Property(display_, window, existingAtom(display_, "_NET_WM_STATE"), XA_ATOM).longs();
    for (long atom : netState)
        if (hidden != None && static_cast<Atom>(atom) == hidden)
            return true;
    return false;
}

QRect X11WindowSystem::outerRect(Handle window)
{
    if (!display_ || !window)
        return {};
    ErrorTrap trap(display_);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return {};
    const int border = attributes.border_width;
    QRect rect(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
    // left, right, top, bottom of the window manager's frame
    const auto extents = Property(display_, window, existingAtom(display_, "_NET_FRAME_EXTENTS"), XA_CARDINAL).longs();
    if (extents.size() == 4)
        rect.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    return rect;
}

void X11WindowSystem::showNormal(Handle window)
{
    if (!display_ || !window)
        return;
    const bool netState = windowManagerSupports("_NET_WM_STATE");
    ErrorTrap trap(display_);
    if (netState) {
        constexpr long kRemove = 0;
        sendToRoot(display_, window, XInternAtom(display_, "_NET_WM_STATE", False),
                   {kRemove, long(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                    long(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), kSourcePager});
    }
    // Mapping an iconic window makes it normal again (ICCCM); a withdrawn one appears.
    XMapWindow(display_, window);
}

void X11WindowSystem::move(Handle window, int x, int y)
{
    if (!display_ || !window)
        return;
    const bool moveResize = windowManagerSupports("_NET_MOVERESIZE_WINDOW");
    ErrorTrap trap(display_);
    if (moveResize) {
        // Qt gives its windows static gravity, under which a plain move of the
        // client drifts by the frame size; north-west gravity places the frame.
        constexpr long kNorthWest = 1;
        constexpr long kXAndY = (1 << 8) | (1 << 9);
        sendToRoot(display_, window, XInternAtom(display_, "_NET_MOVERESIZE_WINDOW", False),
                   {kNorthWest | kXAndY | (kSourcePager << 12), x, y, 0, 0});
    } else {
        XMoveWindow(display_, window, x, y);
    }
}

std::optional<QMargins> X11WindowSystem::frameExtents(Handle window)
{
    if (!display_ || !window)
        return QMargins();
    if (!windowManagerRuns())
        return QMargins();  // no frame without a window manager
    // A window of this process may still wait in its toolkit's output buffer.
    if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
    const bool canAsk = windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS");
    const Atom extentsAtom = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    // A managed window has its extents already; an unmapped one gets them on
    // request. The answer comes within milliseconds; a second suffices.
    for (int attempt = 0; attempt < 50; ++attempt) {
        {
            ErrorTrap trap(display_);
            const auto extents = Property(display_, window, extentsAtom, XA_CARDINAL).longs();
            if (extents.size() == 4)  // left, right, top, bottom
                return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
            if (!canAsk)
                return std::nullopt;
            if (attempt % 5 == 0)
                sendToRoot(display_, window, XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False), {});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// True when a window manager runs: its check window names itself.
bool X11WindowSystem::windowManagerRuns()
{
    ErrorTrap trap(display_);
    const Window root = DefaultRootWindow(display_);
    const Atom check = existingAtom(display_, "_NET_SUPPORTING_WM_CHECK");
    const auto checkWindow = Property(display_, root, check, XA_WINDOW).longs();
    if (checkWindow.empty())
        return false;
    // A window manager that ended leaves the root's property behind.
    const auto selfCheck = Property(display_, Window(checkWindow.front()), check, XA_WINDOW).longs();
    return !selfCheck.empty() && selfCheck.front() == checkWindow.front();
}

// True when a window manager runs and lists this atom as supported.
bool X11WindowSystem::windowManagerSupports(const char* atomName)
{
    if (!windowManagerRuns())
        return false;
    ErrorTrap trap(display_);
    const Window root = DefaultRootWindow(display_);
    const Atom wanted = existingAtom(display_, atomName);
    for (long atom : Property(display_, root, existingAtom(display_, "_NET_SUPPORTED"), XA_ATOM).longs())
        if (wanted != None && static_cast<Atom>(atom) == wanted)
            return true;
    return false;
}
