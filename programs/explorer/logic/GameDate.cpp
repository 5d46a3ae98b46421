#include "programs/explorer/logic/GameDate.h"

#include "lib/pgn_text/TagValues.h"

#include <QLocale>

QString readableDate(const QString& pgnDate)
{
    if (pgnDate.isEmpty() || pgnDate.startsWith(QLatin1String("????")))
        return QStringLiteral("?");
    const QByteArray text = pgnDate.toUtf8();
    const pgn_text::GameDate date = pgn_text::readDate(std::string_view(text.constData(), std::size_t(text.size())));
    // Only PGN's own form is rewritten: in another ("1983-05-12") the rest is not known to be a month and day.
    const bool pgnForm = text.size() == 10 && text[4] == '.' && text[7] == '.';
    if (!date.year || !pgnForm)
        return pgnDate;
    const QString year = pgnDate.left(4);
    if (!date.month)
        return year;
    if (!date.day)
        return QLocale().standaloneMonthName(*date.month, QLocale::LongFormat) + QLatin1Char(' ') + year;
    return QString::number(*date.day) + QLatin1Char(' ') + QLocale().monthName(*date.month, QLocale::LongFormat) +
           QLatin1Char(' ') + year;
}
