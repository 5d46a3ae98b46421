/*
 * Checks writing and reading of the pamet.pam settings file: ten place numbers, the quoted chosen
 * name, then offset,"name" entries ending in -1,"nic", each line ending in CR LF. Reading reports
 * Missing, Complete or Incorrect; on Incorrect it keeps what it parsed before the problem, and
 * placesRead counts the place numbers it took. The tests cover exact output, round trips of
 * awkward names, each outcome, number parsing, random and very large content, and names in a
 * Windows code page.
 */
#include "programs/search_program/TarnelSettings.h"
#include "qt/shared_ui/SettingsItems.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every call writes the same file name, replacing the previous content, so each reading sees only
// the newest text; a failed open is not checked.
QString writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("pamet.pam"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// Holds -100, -99 and 0 among the ten places to test the limits: -99 is kept, and 0 at index 4 is
// refused because that place is a size.
const QByteArray TenPlaces = "100\r\n200\r\n-100\r\n-99\r\n0\r\n3000\r\n5\r\n6\r\n7\r\n8\r\n";

}  // namespace

TEST(SettingsFile, WritesTheExactFormat)
{
    QTemporaryDir dir;
    TarnelSettings settings;
    // Places not set are written as -100; here index 0 is the first line and BoardLeft the tenth.
    settings.places[TarnelSettings::MainTop] = 1845;
    settings.places[TarnelSettings::BoardLeft] = -99;
    settings.chosenName = QStringLiteral("Opera game");
    // The entry with offset -1 is left out of the written file, the others keep their order, and
    // the -1,"nic" terminator is added after them.
    settings.entries = {
        {120, QStringLiteral("Opera game")}, {-1, QStringLiteral("deleted")}, {0, QStringLiteral("first")}};
    const QString path = dir.filePath(QStringLiteral("pamet.pam"));
    ASSERT_TRUE(writeTarnelSettings(path, settings));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("1845\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-99\r\n"
                         "\"Opera game\"\r\n120,\"Opera game\"\r\n0,\"first\"\r\n-1,\"nic\"\r\n"));
}

TEST(SettingsFile, WhatIsWrittenReadsBackUnchanged)
{
    QTemporaryDir dir;
    TarnelSettings settings;
    for (int i = 0; i < TarnelSettings::PlaceCount; ++i)
        settings.places[i] = 1000 + i;
    // Names with a comma, embedded quotes, only quotes, non-ASCII letters, and an empty name must
    // all come back unchanged.
    const QStringList names = {QStringLiteral("Tal, Riga 1960"), QStringLiteral("Réti \"the\" hypermodern"),
                               QStringLiteral("\"\""), QStringLiteral("ÄÖÜ ščř 象棋"), QStringLiteral("")};
    for (int i = 0; i < names.size(); ++i)
        settings.entries.emplace_back(i * 10, names[i]);
    settings.chosenName = names[1];
    const QString path = dir.filePath(QStringLiteral("pamet.pam"));
    ASSERT_TRUE(writeTarnelSettings(path, settings));

    const TarnelSettingsReading reading = readTarnelSettings(path);
    ASSERT_EQ(reading.outcome, TarnelSettingsReading::Complete);
    EXPECT_EQ(reading.settings.places, settings.places);
    EXPECT_EQ(reading.settings.chosenName, settings.chosenName);
    EXPECT_EQ(reading.settings.entries, settings.entries);
}

TEST(SettingsFile, ReadingOutcomes)
{
    QTemporaryDir dir;
    EXPECT_EQ(readTarnelSettings(dir.filePath(QStringLiteral("none.pam"))).outcome, TarnelSettingsReading::Missing);

    // Places are taken above -100, sizes above 0; -99 counts.
    auto reading = readTarnelSettings(writeFile(dir, TenPlaces + "\"\"\r\n-1,\"nic\"\r\n"));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Complete);
    const std::array<int, 10> expected = {100, 200, -100, -99, -100, 3000, 5, 6, 7, 8};
    EXPECT_EQ(reading.settings.places, expected);

    // A third line that is not a number: the first two are kept.
    reading = readTarnelSettings(writeFile(dir, "100\r\n200\r\nabc\r\n"));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Incorrect);
    EXPECT_EQ(reading.settings.places[0], 100);
    EXPECT_EQ(reading.settings.places[1], 200);
    EXPECT_EQ(reading.settings.places[2], -100);

    // Ending after the chosen name, or without the terminator: entries so far stay, no choice.
    reading = readTarnelSettings(writeFile(dir, TenPlaces + "\"b\"\r\n5,\"a\"\r\n9,\"b\"\r\n"));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Incorrect);
    EXPECT_EQ(reading.settings.entries.size(), 2u);
    EXPECT_TRUE(reading.settings.chosenName.isEmpty());

    // Any negative offset ends the list; what follows is ignored.
    reading = readTarnelSettings(writeFile(dir, TenPlaces + "\"\"\r\n5,\"a\"\r\n-5,\"x\"\r\ngarbage"));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Complete);
    EXPECT_EQ(reading.settings.entries.size(), 1u);

    // An offset that is not a number.
    reading = readTarnelSettings(writeFile(dir, TenPlaces + "\"\"\r\nfive,\"a\"\r\n-1,\"nic\"\r\n"));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Incorrect);

    // None of these first lines gives a place number, so placesRead stays 0.
    for (const char* notANumber : {"nan\r\n", "inf\r\n", "\r\n", "1x\r\n"})
        EXPECT_EQ(readTarnelSettings(writeFile(dir, notANumber)).placesRead, 0) << notANumber;

    // Rounded to the nearest whole number; too large for 32 bits is not a number.
    reading = readTarnelSettings(writeFile(dir, "12.6\r\n99999999999\r\n"));
    // 12.6 rounds to 13; 99999999999 is outside the 32-bit range, so reading stops with one place
    // taken.
    EXPECT_EQ(reading.settings.places[0], 13);
    EXPECT_EQ(reading.placesRead, 1);
}

TEST(SettingsFile, AnyContentGivesAnOutcomeWithoutCrashing)
{
    QTemporaryDir dir;
    QRandomGenerator random(1234);
    // Odd rounds write random bytes; even rounds draw from 17 characters that occur in the format,
    // making near-valid text. Each file exists, so it must never read as Missing.
    for (int round = 0; round < 300; ++round) {
        QByteArray junk(int(random.bounded(2000)), '\0');
        for (char& c : junk)
            c = round % 2 ? char(random.bounded(256)) : "0123456789-,\"\r\n a"[random.bounded(17)];
        const auto reading = readTarnelSettings(writeFile(dir, TenPlaces + junk));
        EXPECT_NE(reading.outcome, TarnelSettingsReading::Missing);
    }
    // A file far larger than any we write is read only so far, not forever.
    const auto reading = readTarnelSettings(writeFile(dir, QByteArray(20 * 1024 * 1024, '1')));
    // 20 MiB of the digit 1 make one endless number line, which must end as Incorrect.
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Incorrect);
}

TEST(SettingsFile, WhatFollowsTheTerminatorIsIgnoredHoweverLong)
{
    QTemporaryDir dir;
    const QByteArray entries = TenPlaces + "\"b\"\r\n5,\"a\"\r\n9,\"b\"\r\n-1,\"nic\"\r\n";
    // 17 MiB after the terminator are never parsed, so the reading is Complete with its two
    // entries.
    const auto reading = readTarnelSettings(writeFile(dir, entries + QByteArray(17 * 1024 * 1024, 'x')));
    EXPECT_EQ(reading.outcome, TarnelSettingsReading::Complete);
    EXPECT_EQ(reading.settings.entries.size(), 2u);
}

TEST(SettingsFile, NamesInAWindowsCodePageReadInTheLanguagesPageAndWrittenBackAsTheyCame)
{
    QTemporaryDir dir;
    // "Šachová partie" and "Žilina" as Windows writes them for Czech (cp1250).
    const QByteArray places = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";
    const QByteArray file = places + "\"\x8A" "achov\xE1 partie\"\r\n5,\"\x8A" "achov\xE1 partie\"\r\n"
                                      "9,\"\x8Eilina\"\r\n12,\"UTF-8 \xC5\xBD\"\r\n-1,\"nic\"\r\n";
    const QLocale before;
    // Setting a Czech default locale makes names that are not UTF-8 read in that language's code
    // page; the default is put back before any assertion, so a failing check cannot leave it
    // changed for later tests.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    const auto czech = readTarnelSettings(writeFile(dir, file));
    QLocale::setDefault(before);
    ASSERT_EQ(czech.outcome, TarnelSettingsReading::Complete);
    ASSERT_EQ(czech.settings.entries.size(), 3u);
    EXPECT_EQ(czech.settings.chosenName, QString::fromUtf8("\xC5\xA0" "achov\xC3\xA1 partie"));
    EXPECT_EQ(czech.settings.entries[1].second, QString::fromUtf8("\xC5\xBDilina"));
    // The entry already in UTF-8 is read as UTF-8, not in the code page.
    EXPECT_EQ(czech.settings.entries[2].second, QString::fromUtf8("UTF-8 \xC5\xBD"));

    const QString path = dir.filePath(QStringLiteral("written.pam"));
    ASSERT_TRUE(writeTarnelSettings(path, czech.settings));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The written file must equal the input byte for byte, so each name goes back in the encoding
    // it came in.
    EXPECT_EQ(written.readAll(), file);
}
