#pragma once

#include <QMargins>
#include <QWidget>

class WindowSystem;

// Puts the programs' own windows at recorded outer places and sizes (twips,
// frame included), shown or not yet shown. Qt knows a window's frame only
// once the window manager has framed it; before that the frame is asked of
// the window system, so that a window never lands a frame's width off.
class WindowPlacer {
public:
    explicit WindowPlacer(WindowSystem& windows) : windows_(windows) {}

    // Gives the window this outer place and size in twips. A top or left
    // below -99, or a height or width of 0 or less, is not recorded and keeps
    // the window's own; with neither top nor left the system still places it.
    void place(QWidget* window, int top, int left, int height = 0, int width = 0);

    // The window's outer rectangle in twips.
    QRect outerRect(QWidget* window);

    // The frame around the window, in pixels.
    QMargins frame(QWidget* window);

private:
    WindowSystem& windows_;
    QMargins lastKnown_;  // a frame seen on another window: the guess when the window system cannot tell
};
