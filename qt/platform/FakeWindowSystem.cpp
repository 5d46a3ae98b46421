/*
 * Keeps test windows in a map ordered by handle and answers the WindowSystem calls from it.
 * Handles count up from 0x1000, so none is 0 and a newer window always has a larger key. Walking
 * the map backwards therefore visits the newest window first, standing in for stacking order.
 * Lookups, showNormal and move calls are counted, and posts to existing windows are logged for
 * tests to inspect.
 */
#include "qt/platform/FakeWindowSystem.h"

#include "qt/platform/Ansi.h"
#include "qt/platform/WindowText.h"

#include <stdexcept>

WindowSystem::Handle FakeWindowSystem::addWindow(const QByteArray& windowClass, const QByteArray& title,
                                                 const QRect& rect)
{
    Window window;
    window.windowClass = windowClass;
    window.title = title;
    window.rect = rect;
    return addWindow(window);
}

WindowSystem::Handle FakeWindowSystem::addWindow(const Window& window)
{
    // Handles are never reused, even after removeWindow.
    const Handle handle = nextHandle_++;
    windows_[handle] = window;
    return handle;
}

void FakeWindowSystem::removeWindow(Handle window)
{
    // Removing an unknown handle does nothing.
    windows_.erase(window);
}

bool FakeWindowSystem::exists(Handle window) const
{
    return windows_.count(window) != 0;
}

FakeWindowSystem::Window& FakeWindowSystem::window(Handle window)
{
    const auto found = windows_.find(window);
    if (found == windows_.end())
        throw std::out_of_range("FakeWindowSystem: no such window");
    return found->second;
}

WindowSystem::Handle FakeWindowSystem::findWindow(const QByteArray& windowClass, const QByteArray& title)
{
    // Counted whether or not a window matches.
    ++lookups_;
    // Newest first, like the top of the stacking order.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (sameWindowText(fromAnsi(it->second.windowClass), fromAnsi(windowClass)) &&
            sameWindowText(fromAnsi(it->second.title), fromAnsi(title)))
            return it->first;
    }
    return 0;
}

WindowSystem::Handle FakeWindowSystem::findWindowByTitle(const QByteArray& title)
{
    ++lookups_;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (!it->second.ownProcess && sameWindowText(fromAnsi(it->second.title), fromAnsi(title)))
            return it->first;
    }
    return 0;
}

void FakeWindowSystem::postMessage(Handle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    // A message to a window that is gone is lost, as on a real window system.
    if (exists(window))
        posts_.push_back({window, message, wParam, lParam});
}

bool FakeWindowSystem::isMinimized(Handle window)
{
    // exists() comes first because operator[] on an unknown handle would insert a default window.
    return exists(window) && windows_[window].minimized;
}

QRect FakeWindowSystem::outerRect(Handle window)
{
    return exists(window) ? windows_[window].rect : QRect();
}

void FakeWindowSystem::showNormal(Handle window)
{
    // Counted before the existence check, so calls on vanished windows are counted too.
    ++showNormalCalls_;
    if (!exists(window))
        return;
    windows_[window].minimized = false;
    windows_[window].maximized = false;
}

void FakeWindowSystem::move(Handle window, int x, int y)
{
    ++moveCalls_;
    if (exists(window))
        windows_[window].rect.moveTopLeft(QPoint(x, y));
}
