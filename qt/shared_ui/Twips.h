#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cmath>

// Places and sizes are kept in twips (1/1440 inch) and converted here, where a
// widget is placed: pixels = twips × logical DPI / 1440 (15 twips per pixel at 96 DPI).
namespace Twips {

inline double dpi(const QWidget* widget)
{
    return widget->logicalDpiX();
}

inline int toPixels(int twips, const QWidget* widget)
{
    return int(std::lround(twips * dpi(widget) / 1440.0));
}
inline int fromPixels(int pixels, const QWidget* widget)
{
    return int(std::lround(pixels * 1440.0 / dpi(widget)));
}

// The design places and sizes were made for a narrow 8-point sans-serif
// dialog face at 96 DPI: windows laid out in twips use one whose widths match
// it. Liberation Sans Narrow (fonts-liberation) and Nimbus Sans Narrow
// (fonts-urw-base35) share their metrics, so either fits the design.
inline void useDesignFont(QWidget* window)
{
    QFont font = window->font();
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow")});
    font.setPointSizeF(8);
    window->setFont(font);
}

// Breaks a button's caption onto two lines at the blank nearest its middle when
// one line is wider than the button (as the design's tall buttons expect).
inline void wrapCaption(QAbstractButton* button)
{
    QString caption = button->text();
    const QFontMetrics metrics(button->font());
    if (metrics.horizontalAdvance(QString(caption).remove(u'&')) <= button->width() - 8)
        return;
    const qsizetype middle = caption.size() / 2;
    const qsizetype before = caption.lastIndexOf(u' ', middle), after = caption.indexOf(u' ', middle);
    const qsizetype at = before < 0 ? after : after < 0 ? before : (middle - before <= after - middle ? before : after);
    if (at > 0) {
        caption[at] = u'\n';
        button->setText(caption);
    }
}

// Places a control at its design place and size in twips.
inline void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(toPixels(left, control), toPixels(top, control), toPixels(width, control),
                         toPixels(height, control));
}

// The window's outer rectangle (frame included) in twips.
inline QRect outerRect(const QWidget* window)
{
    const QRect r = window->frameGeometry();
    return QRect(fromPixels(r.x(), window), fromPixels(r.y(), window), fromPixels(r.width(), window),
                 fromPixels(r.height(), window));
}

}  // namespace Twips
