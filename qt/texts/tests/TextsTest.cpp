/*
 * Checks the built-in text table: every number from 101 to 226 has a non-empty text, numbers
 * outside throw, texts joined to names keep their edge blanks and punctuation, and the loaded
 * table matches the data file line for line.
 */
#include "qt/texts/Texts.h"

#include <QFile>
#include <gtest/gtest.h>

#include <climits>

TEST(Texts, EveryNumberOfTheTableHasAText)
{
    for (int number = 101; number <= 226; ++number)
        EXPECT_FALSE(LoadText(number).isEmpty()) << number;
}

TEST(Texts, NumbersOutsideTheTableThrow)
{
    // Both limits of int are tried, as are 100 and 227, the neighbours of the table's ends.
    for (int number : {INT_MIN, -1, 0, 100, 227, 1000, INT_MAX})
        EXPECT_THROW(LoadText(number), std::out_of_range) << number;
}

// Texts joined end to end with paths and values: their blanks and punctuation
// at either end are part of the message.
TEST(Texts, JoinedTextsKeepTheirBlanksAndPunctuation)
{
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {150, "Sarvolent  "},
        {151, "Sarvolent   *"},
        {160, "The result is "},
        {162, "It is not possible to work correctly with "},
        {165, ". The position of windows and the memory of games found will not restore."},
        {168, " is not correct. The position of windows and the memory of games found will restore partly at best."},
        {194, " cannot be opened."},
        {201, ". I set the highest number found; please repeat your last action."},
        {203, ". (Different language versions can run simultaneously.)"},
        {207, " is not correct. The position of windows and the initial directory for opening files will restore "
              "partly at best."},
        {211, "Searched segment does not start with '[Event \"'. The search ends. "},
        {212, "'[Site \"' is not positioned correctly. The search ends."},
        {108, " "},
        {125, " "},
        {192, " "},
    };
    // These texts begin or end with blanks or punctuation; a reader that trimmed them would glue
    // words together where texts are joined.
    for (const auto& c : cases)
        EXPECT_EQ(LoadText(c.number), QString::fromUtf8(c.text)) << c.number;

    // Text 167 ends with a blank and 207 starts with one, so the file name sits between blanks.
    EXPECT_EQ(LoadText(167) + "pamet.pam" + LoadText(207),
              "The file pamet.pam is not correct. The position of windows and the initial "
              "directory for opening files will restore partly at best.");
}

TEST(Texts, WebPageNoticeEndsWithTheAddressABlankAndAPeriod)
{
    const QString notice = LoadText(225);
    // Only the end is checked: the address, then a blank before the final period.
    EXPECT_TRUE(notice.endsWith("https://github.com/tarnel-chess/tarnel .")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("warranty"));
}

// The programs carry exactly the table of the language's data file: one line
// per number, nothing dropped or altered by the build.
TEST(Texts, CompiledTableEqualsTheDataFile)
{
    QFile file(TARNEL_TEXT_TABLE_FILE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int lines = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++lines;
        // The number is the text before the first blank; everything after that blank must be the
        // quoted text exactly, so nothing may follow the closing quote.
        const int number = line.section(' ', 0, 0).toInt();
        const QString quoted = line.mid(line.indexOf(' ') + 1);
        EXPECT_EQ('"' + LoadText(number) + '"', quoted) << number;
    }
    // 101 to 226 inclusive is 126 lines, one per number.
    EXPECT_EQ(lines, 226 - 101 + 1);
}
