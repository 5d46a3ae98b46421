// Dates as people read them, from the forms PGN writes.
#include "programs/explorer/logic/GameDate.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(GameDate, ReadsAsPeopleWriteDates)
{
    // The default locale fixes month names and day order; the last line restores the system's so
    // later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // An impossible month falls back to the year alone, and an impossible day to the month and
    // year; other forms, and partly known years, stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"1983.??.??", "1983"},       {"1983.05.??", "May 1983"},       {"1983.05.12", "12 May 1983"},
        {"????.??.??", "?"},          {"", "?"},                        {"1983.13.01", "1983"},
        {"1983.02.30", "February 1983"}, {"12 May 1983", "12 May 1983"}, {"1983", "1983"},
        {"1983-05-12", "1983-05-12"}, {"19??.??.??", "19??.??.??"},
    };
    for (const auto& [pgn, shown] : cases)
        EXPECT_EQ(readableDate(QString::fromLatin1(pgn)).toStdString(), shown) << pgn;
    QLocale::setDefault(QLocale::system());
}
