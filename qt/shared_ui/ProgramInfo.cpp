/*
 * Gives the build's version string from a compile-time macro, and draws a piece glyph as an icon.
 */
#include "qt/shared_ui/ProgramInfo.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QString ProgramInfo::version()
{
    return QStringLiteral(TARNEL_VERSION);
}

QIcon pieceIcon(QChar glyph)
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QFont font(QStringLiteral("DejaVu Sans"));
        // The glyph fills seven eighths of the square, 14, 28 and 42 pixels, which leaves a
        // margin.
        font.setPixelSize(size * 7 / 8);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
        icon.addPixmap(pixmap);
    }
    return icon;
}
