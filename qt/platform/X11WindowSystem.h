#pragma once

#include "qt/platform/WindowSystem.h"

#include <QString>

typedef struct _XDisplay Display;

// The window system of an X11 desktop, through its own Xlib connection.
// Without a display every lookup gives 0 and every other call does nothing.
//
// A top-level window is a child of the root, or under a reparenting window
// manager the client (the window carrying WM_STATE) inside that child. Its
// class is the second string of WM_CLASS; its title is _NET_WM_NAME, or
// WM_NAME when that is absent.
class X11WindowSystem : public WindowSystem {
public:
    // Connects to the display named by DISPLAY.
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    bool hasDisplay() const { return display_ != nullptr; }

    Handle findWindow(const QByteArray& windowClass, const QByteArray& title) override;
    Handle findWindowByTitle(const QByteArray& title) override;
    void postMessage(Handle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override;
    bool isMinimized(Handle window) override;
    QRect outerRect(Handle window) override;
    void showNormal(Handle window) override;
    void move(Handle window, int x, int y) override;
    std::optional<QMargins> frameExtents(Handle window) override;

private:
    template <typename Match>
    Handle findClient(Match match);
    bool windowManagerRuns();
    bool windowManagerSupports(const char* atomName);

    Display* display_ = nullptr;
};
