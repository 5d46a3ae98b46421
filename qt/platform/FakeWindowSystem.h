#pragma once

#include "qt/platform/WindowSystem.h"

#include <map>
#include <vector>

// An in-memory window system for tests: windows are added, changed and removed
// by the test, and every message posted to an existing window is logged.
class FakeWindowSystem : public WindowSystem {
public:
    struct Window {
        QByteArray windowClass;
        QByteArray title;
        QRect rect;  // outer rectangle, screen pixels
        bool minimized = false;
        bool maximized = false;
        bool ownProcess = false;  // belongs to the caller: skipped by findWindowByTitle
    };

    struct Post {
        Handle window;
        std::uint32_t message;
        std::int64_t wParam;
        std::int64_t lParam;
        bool operator==(const Post& other) const
        {
            return window == other.window && message == other.message && wParam == other.wParam &&
                   lParam == other.lParam;
        }
    };

    // Adds a top-level window (the newest is found first) and gives its handle, never 0.
    Handle addWindow(const QByteArray& windowClass, const QByteArray& title, const QRect& rect = QRect(0, 0, 400, 400));
    Handle addWindow(const Window& window);
    void removeWindow(Handle window);
    bool exists(Handle window) const;
    // The window's state, to inspect or change; the window must exist.
    Window& window(Handle window);

    // Messages posted to windows that existed at the time, oldest first.
    const std::vector<Post>& posts() const { return posts_; }
    void clearPosts() { posts_.clear(); }
    // How many lookups (findWindow and findWindowByTitle) were made.
    int lookups() const { return lookups_; }
    int showNormalCalls() const { return showNormalCalls_; }
    int moveCalls() const { return moveCalls_; }

    Handle findWindow(const QByteArray& windowClass, const QByteArray& title) override;
    Handle findWindowByTitle(const QByteArray& title) override;
    void postMessage(Handle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override;
    bool isMinimized(Handle window) override;
    QRect outerRect(Handle window) override;
    void showNormal(Handle window) override;
    void move(Handle window, int x, int y) override;
    std::optional<QMargins> frameExtents(Handle) override { return frame; }

    // What frameExtents gives for every window.
    std::optional<QMargins> frame = QMargins();

private:
    std::map<Handle, Window> windows_;
    std::vector<Post> posts_;
    Handle nextHandle_ = 0x1000;
    int lookups_ = 0;
    int showNormalCalls_ = 0;
    int moveCalls_ = 0;
};
