#pragma once

#include <QByteArray>
#include <QString>

// The programs' 8-bit text: the database, PGN files, settings files and the
// criteria passed to the search library are in the local 8-bit encoding.
inline QByteArray toAnsi(const QString& text)
{
    return text.toLocal8Bit();
}
inline QString fromAnsi(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}
