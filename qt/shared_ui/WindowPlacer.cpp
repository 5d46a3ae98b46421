#include "qt/shared_ui/WindowPlacer.h"

#include "qt/platform/WindowSystem.h"
#include "qt/shared_ui/Twips.h"

#include <QWindow>

QMargins WindowPlacer::frame(QWidget* window)
{
    const QRect client = window->geometry();
    const QRect outer = window->frameGeometry();
    if (outer != client) {  // Qt knows the frame
        lastKnown_ = QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                              outer.bottom() - client.bottom());
        return lastKnown_;
    }
    if (const std::optional<QMargins> extents = windows_.frameExtents(window->winId()))
        return *extents;
    return lastKnown_;
}

QRect WindowPlacer::outerRect(QWidget* window)
{
    const QRect outer = window->geometry().marginsAdded(frame(window));
    return QRect(Twips::fromPixels(outer.x(), window), Twips::fromPixels(outer.y(), window),
                 Twips::fromPixels(outer.width(), window), Twips::fromPixels(outer.height(), window));
}

void WindowPlacer::place(QWidget* window, int top, int left, int height, int width)
{
    const QMargins margins = frame(window);
    QRect outer = window->geometry().marginsAdded(margins);
    if (left >= -99)
        outer.moveLeft(Twips::toPixels(left, window));
    if (top >= -99)
        outer.moveTop(Twips::toPixels(top, window));
    if (width > 0)
        outer.setWidth(Twips::toPixels(width, window));
    if (height > 0)
        outer.setHeight(Twips::toPixels(height, window));
    const QRect client = outer.marginsRemoved(margins);
    // The client's own place: Qt then asks the window manager to keep the
    // client exactly there, framed around it.
    if (left >= -99 || top >= -99) {
        window->setGeometry(client);
        // A hidden widget hands its place to its native window only when shown,
        // and not at all when the two already agree; the native window then
        // counts as placed by nobody and the window manager puts it anywhere.
        if (!window->isVisible() && window->windowHandle())
            window->windowHandle()->setGeometry(client);
    } else {
        window->resize(client.size());
    }
}
