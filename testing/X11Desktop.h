#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

typedef struct _XDisplay Display;

// What a user does on a real X display, for the end-to-end tests of the real
// programs: a window manager (openbox) for the length of the test, clicks and
// keys, closing a window from its frame, and a look at the screen's pixels.
class X11Desktop {
public:
    using Window = std::uint64_t;

    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool hasDisplay() const { return display_ != nullptr; }
    // Starts openbox unless a window manager runs; false when none runs after it.
    bool startWindowManager();
    bool windowManagerRuns();

    // Clicks the left button at (x, y) of the window's client area.
    void click(Window window, int x, int y);
    // Gives the window the focus and presses a key there ("alt+m").
    void key(Window window, const QString& keys);
    // Asks the window to close, as its frame's close button does.
    void close(Window window);
    // The visible windows whose whole title matches this regular expression.
    QStringList visibleWindows(const QString& titlePattern);
    // The visible windows of this process.
    QStringList visibleWindowsOf(qint64 pid);
    // The window's client area in root coordinates.
    QRect clientRect(Window window);
    // What the screen shows in this rectangle (root coordinates).
    QImage grab(const QRect& rect);

private:
    void focus(Window window);

    Display* display_;
    std::unique_ptr<QProcess> windowManager_;
};

// Runs xdotool; its output, or empty when it fails.
QString xdotool(const QStringList& arguments);

// Ends a program a test started, however the test leaves.
struct EndAtExit {
    QProcess& process;
    ~EndAtExit()
    {
        process.kill();
        process.waitForFinished();
    }
};
