#pragma once

#include <QString>

// Window classes and titles match whole and without regard to letter case,
// as the original platform's window lookup does.
inline bool sameWindowText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
