#pragma once

#include <cstdint>
#include <string>

typedef struct _XDisplay Display;

// The test's own look at and hand on the X server, independent of the code
// under test: what a user or a window manager would do to a window.
class X11Probe {
public:
    using Window = std::uint64_t;  // Xlib's Window, without Xlib's macros in every test

    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool windowManagerRuns();
    bool viewable(Window window);
    // Taken over by a window manager (it carries WM_STATE).
    bool managed(Window window);
    void iconify(Window window);
    void unmap(Window window);
    // Marks the window iconic as a window manager would.
    void setIconicState(Window window);
    void requestMaximized(Window window);
    int screenWidth();
    // An unmapped top-level window of this process, with or without WM_CLASS.
    Window createWindow(const std::string& windowClass, const std::string& title, bool withClass);

private:
    unsigned long atom(const char* name);
    Display* display_;
};
