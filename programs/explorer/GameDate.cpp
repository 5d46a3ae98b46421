/*
 * Turns a PGN date into readable text in the user's locale, keeping only the parts that are known.
 */
#include "programs/explorer/GameDate.h"

#include <QLocale>
#include <QRegularExpression>

QString readableDate(const QString& pgnDate)
{
    static const QRegularExpression parts(QStringLiteral("^(\\d{4}|\\?{4})\\.(\\d{2}|\\?{2})\\.(\\d{2}|\\?{2})$"));
    const QRegularExpressionMatch match = parts.match(pgnDate);
    if (pgnDate.isEmpty() || pgnDate.startsWith(QLatin1String("????")))
        return QStringLiteral("?");
    // Text in any other form is shown as written.
    if (!match.hasMatch())
        return pgnDate;
    const QString year = match.captured(1);
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    if (month < 1 || month > 12)
        return year;
    const QString monthName = QLocale().standaloneMonthName(month, QLocale::LongFormat);
    if (day < 1 || day > 31)
        return monthName + QLatin1Char(' ') + year;
    return QString::number(day) + QLatin1Char(' ') + QLocale().monthName(month, QLocale::LongFormat) + QLatin1Char(' ') +
           year;
}
