#include "programs/search_program/GameTextView.h"

QString prepareGameText(QString text)
{
    // From the third character on, so the game's own "[Event " is skipped.
    const qsizetype next = text.indexOf(QLatin1String("[Event "), 2);
    if (next >= 0)
        text.truncate(next);

    QString lines;
    lines.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && i > 0 && text[i - 1] != u'\r')
            lines += u'\r';
        lines += text[i];
    }

    while (!lines.isEmpty() && (lines.endsWith(u'\n') || lines.endsWith(u'\r')))
        lines.chop(1);
    return lines;
}
