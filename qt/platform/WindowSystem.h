#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <cstdint>
#include <optional>

// The few window-system calls the programs need of other programs' windows:
// find a top-level window, post it a message, ask and change its place and
// state. One implementation talks X11, one lives in memory for tests.
//
// Class names and titles are 8-bit texts of the local code page (toAnsi) and
// are compared whole, without regard to letter case.
class WindowSystem {
public:
    using Handle = std::uint64_t;  // 0 = no window

    virtual ~WindowSystem() = default;

    // The top-level window of this class and title, or 0.
    virtual Handle findWindow(const QByteArray& windowClass, const QByteArray& title) = 0;
    // A top-level window of any class with this title that is not the
    // caller's own, or 0.
    virtual Handle findWindowByTitle(const QByteArray& title) = 0;
    // Queues a message; nothing is awaited. Failures are silent.
    virtual void postMessage(Handle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) = 0;
    virtual bool isMinimized(Handle window) = 0;
    // The window's outer rectangle (frame included) in screen pixels.
    virtual QRect outerRect(Handle window) = 0;
    // Leaves the minimized or maximized state.
    virtual void showNormal(Handle window) = 0;
    // Moves the outer top-left corner to (x, y) screen pixels, keeping size and stacking.
    virtual void move(Handle window, int x, int y) = 0;
    // The frame a window manager puts, or would put, around a window of this
    // process, mapped or not yet (pixels; no margins when none runs); nullopt
    // when the window manager does not say.
    virtual std::optional<QMargins> frameExtents(Handle window) = 0;
};
