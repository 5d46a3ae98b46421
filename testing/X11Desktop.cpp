/*
 * Drives an X11 desktop for end-to-end tests. xdotool finds, focuses, clicks and types into
 * windows, while Xlib closes windows, reads their geometry and grabs screen pixels. The object
 * holds one display connection for its whole life and, if it had to start one, an openbox process
 * that it stops on destruction. Whether a window manager runs is read from the EWMH
 * supporting-window property, and focus uses activation or plain focus depending on the answer.
 */
#include "testing/X11Desktop.h"

#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A timeout after 15 seconds and a nonzero exit both give an empty string, which callers read
    // as nothing found.
    if (!process.waitForFinished(15000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

X11Desktop::X11Desktop() : display_(XOpenDisplay(nullptr)) {}

X11Desktop::~X11Desktop()
{
    // Asks the manager to stop, kills it after 3 seconds if needed, and waits again so the process
    // is reaped before the display closes.
    if (windowManager_) {
        windowManager_->terminate();
        if (!windowManager_->waitForFinished(3000))
            windowManager_->kill();
        windowManager_->waitForFinished();
    }
    if (display_)
        XCloseDisplay(display_);
}

namespace {

bool managerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // Reads a window's _NET_SUPPORTING_WM_CHECK property as one window id, giving 0 when the
    // property is absent or has a different shape.
    auto checkOf = [&](::Window window) -> ::Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window found = 0;
        if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data && count == 1)
            found = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return found;
    };
    // X errors are silenced during the check, because a property left behind by a manager that has
    // exited names a window that no longer exists.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const ::Window window = checkOf(DefaultRootWindow(display));
    // A running manager's check window names itself, so a root property that points to a window
    // that does not point back means no manager runs.
    const bool alive = window != 0 && checkOf(window) == window;
    // XSync makes any pending error arrive while the silent handler is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

}  // namespace

bool X11Desktop::startWindowManager()
{
    if (!display_)
        return false;
    // A manager that is already running is left alone, and no second one is started.
    if (windowManagerRuns())
        return true;
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->setStandardErrorFile(QProcess::nullDevice());
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // Waits up to 10 seconds for openbox to set the property; its output is discarded.
    return QTest::qWaitFor([this] { return windowManagerRuns(); }, 10000);
}

bool X11Desktop::windowManagerRuns()
{
    return display_ && managerRuns(display_);
}

// A window manager activates a window (raising it); without one, only the
// keyboard focus can be given.
void X11Desktop::focus(Window window)
{
    const QString id = QString::number(window);
    if (windowManagerRuns())
        xdotool({"windowactivate", "--sync", id});
    else
        xdotool({"windowfocus", "--sync", id});
}

void X11Desktop::click(Window window, int x, int y)
{
    focus(window);
    // The coordinates are relative to the window, and focusing first lets the click reach a window
    // that may have been covered.
    xdotool({"mousemove", "--window", QString::number(window), QString::number(x), QString::number(y), "click", "1"});
}

void X11Desktop::key(Window window, const QString& keys)
{
    focus(window);
    xdotool({"key", keys});
}

void X11Desktop::close(Window window)
{
    // Sends WM_DELETE_WINDOW, as a window manager does when a close button is pressed, so the
    // program closes itself; XFlush sends the event at once.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

QStringList X11Desktop::visibleWindows(const QString& titlePattern)
{
    // xdotool prints one decimal id per line, so no match gives an empty list.
    return xdotool({"search", "--onlyvisible", "--name", titlePattern}).split(u'\n', Qt::SkipEmptyParts);
}

QStringList X11Desktop::visibleWindowsOf(qint64 pid)
{
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)}).split(u'\n', Qt::SkipEmptyParts);
}

QRect X11Desktop::clientRect(Window window)
{
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, attributes.width, attributes.height);
}

QImage X11Desktop::grab(const QRect& rect)
{
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), rect.x(), rect.y(), rect.width(), rect.height(),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            result.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return result;
}
