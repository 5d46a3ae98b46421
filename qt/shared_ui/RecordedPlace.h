#pragma once

#include "qt/shared_ui/WindowPlacer.h"

#include <QEvent>
#include <QObject>
#include <QShowEvent>
#include <QWidget>

// Keeps a main window at its recorded place: whenever it is shown or comes back
// to its normal state (restored from minimized, say), its outer top-left corner
// returns to top and left (twips, -100 = not recorded, so left alone).
class RecordedPlace : public QObject {
public:
    RecordedPlace(QWidget* window, WindowPlacer& placer, const int& top, const int& left)
        : QObject(window), window_(window), placer_(placer), top_(top), left_(left)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show && !event->spontaneous();
        const bool restored = event->type() == QEvent::WindowStateChange;
        if (watched == window_ && (shown || restored) && window_->windowState() == Qt::WindowNoState &&
            (top_ >= -99 || left_ >= -99))
            placer_.place(window_, top_, left_);
        return false;
    }

private:
    QWidget* window_;
    WindowPlacer& placer_;
    const int& top_;
    const int& left_;
};
