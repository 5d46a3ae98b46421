/*
 * Left and right substrings that are empty for a zero or negative count.
 */
#include "qt/playback/StringParts.h"

QString Levy(const QString& Retez, int Kolik)
{
    return Kolik <= 0 ? QString() : Retez.left(Kolik);
}

QString Pravy(const QString& Retez, int Kolik)
{
    return Kolik <= 0 ? QString() : Retez.right(Kolik);
}
