/*
 * Drives the search window end to end: each test writes a database of games, starts frmTarnel
 * through the fixture, clears the recorded dialogs and calls searchWhite, which ticks only the
 * White criterion and clicks the search button. It then checks the found-count text, the found
 * offsets, which controls are enabled, the messages shown and how many resets ran. Some tests wrap
 * the real library function in a finder of their own, to count calls or to click Stop while the
 * search runs.
 */
#include "programs/search_program/tests/TarnelFixture.h"

#include "qt/platform/Ansi.h"

#include <QTest>

namespace {

// Types each character as a key of its own (QTest::keyClicks takes ASCII only).
void type(QWidget* box, const QString& text)
{
    // Each character goes through the box's own key handling, as typing would, so the length limit
    // is tested character by character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A game built this way makes the search library report an error, which the error test places
// between two good games.
QByteArray noEco(const QByteArray& white)
{
    QByteArray g = TarnelFixture::game(white);
    return g.replace("[ECO \"C20\"]", "[Opening \"?\"]");
}

}  // namespace

TEST_F(TarnelFixture, SearchFindsTheFirstOrAllMatchingGames)
{
    // a and c share a White player and b does not, so a first-only search stops at a and Search
    // all finds a and c.
    const QByteArray a = game("Carlsen, M"), b = game("Anand, V"), c = game("Carlsen, M");
    writeDatabase(a + b + c);
    ASSERT_TRUE(start());
    dialogs.clear();

    searchWhite(QStringLiteral("Carl"), false);
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral(" 1"));
    EXPECT_EQ(window->found.FoundCount, 1);
    EXPECT_EQ(window->found.FoundOffsets[1], 0);
    // One reset comes from start-up and one more from the end of this search.
    EXPECT_EQ(resets(), 2);  // New at the end of the search

    searchWhite(QStringLiteral("Carl"), true);
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral(" 2"));
    EXPECT_EQ(window->found.FoundCount, 2);
    // FoundOffsets counts from 1; the second find is c, which begins after a and b, at byte
    // a.size() + b.size().
    EXPECT_EQ(window->found.FoundOffsets[2], a.size() + b.size());

    // Nothing matches: "0", no message, the last find is kept.
    searchWhite(QStringLiteral("carl"), true);
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("0"));
    EXPECT_EQ(window->found.FoundCount, 2);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(window->Command1->isEnabled());
}

TEST_F(TarnelFixture, ALibraryErrorBetweenMatchesEndsTheSearchDisabled)
{
    // Search all finds the first game, then the library fails on the second and the third is never
    // reached.
    writeDatabase(game("Carlsen") + noEco("Carlsen") + game("Carlsen"));
    ASSERT_TRUE(start());
    dialogs.clear();
    const int resetsBefore = resets();

    searchWhite(QStringLiteral("Carlsen"), true);
    EXPECT_EQ(dialogs.messages(), (QStringList{LoadText(218), LoadText(154)}));
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("0"));
    // The count field shows 0, yet the one find made before the error is still held.
    EXPECT_EQ(window->found.FoundCount, 1);
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_FALSE(window->comZobraz->isEnabled());
    EXPECT_FALSE(window->txtPosledniNalez->isEnabled());
    // An error ends the search without the reset a finished search does.
    EXPECT_EQ(resets(), resetsBefore);  // no New after an error
}

TEST_F(TarnelFixture, AMissingDatabaseIsNamedWithThePath)
{
    ASSERT_TRUE(start());
    dialogs.clear();
    // No database was written, so the message names the program's folder joined with the relative
    // database path in the platform's separators.
    searchWhite(QString(), false);
    EXPECT_EQ(dialogs.messages(),
              (QStringList{LoadText(208) + appDir() + QDir::toNativeSeparators("../dataTarnel/book_x_xx.pgn"),
                           LoadText(154)}));
}

TEST_F(TarnelFixture, AMissingLibraryIsReportedAndTheSearchEnds)
{
    finder = {};  // the program then loads ../Release, which this tree lacks
    writeDatabase(game("Carlsen"));
    ASSERT_TRUE(start());
    dialogs.clear();
    searchWhite(QString(), false);
    ASSERT_EQ(dialogs.messages().size(), 2);
    // Only the start is compared, since the library's file name after ../Release/ is not fixed by
    // this test.
    EXPECT_TRUE(dialogs.messages()[0].startsWith(LoadText(208) + QDir::toNativeSeparators("../Release/")));
    EXPECT_EQ(dialogs.messages()[1], LoadText(154));
    EXPECT_FALSE(window->Command1->isEnabled());
}

TEST_F(TarnelFixture, SearchAllStopsAt301GamesAndSaysSo)
{
    QByteArray database;
    // 305 identical games, more than the search-all limit can take.
    for (int i = 0; i < 305; ++i)
        database += game("Carlsen");
    writeDatabase(database);
    ASSERT_TRUE(start());
    dialogs.clear();
    searchWhite(QStringLiteral("C"), true);
    EXPECT_EQ(window->found.FoundCount, 301);
    // All games have the same length, so the 301st begins after 300 of them: 300 × game size.
    EXPECT_EQ(window->found.FoundOffsets[301], 300 * game("Carlsen").size());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(157)});
    EXPECT_TRUE(window->Command1->isEnabled());
}

TEST_F(TarnelFixture, TheLastGameEndsSearchAllWithoutTheLimitText)
{
    // The match is the last game, so one library call finds it and reaches the end of the
    // database.
    writeDatabase(game("Anand") + game("Carlsen"));
    ASSERT_TRUE(start());
    dialogs.clear();
    int calls = 0;
    // start() hands finder to a newly built window, so the counting finder takes effect only
    // through the second start().
    window.reset();
    const GameFinder real = finderFor(&Najdi_);
    // Counts each library call, then forwards it unchanged to the real finder.
    finder = [&](std::int32_t start, std::int32_t* next, const Criteria& c) {
        ++calls;
        return real(start, next, c);
    };
    dialogs.clear();
    ASSERT_TRUE(start());
    searchWhite(QStringLiteral("Carlsen"), true);
    // One call means reaching the end of the database ended Search all without another call and
    // without text 157.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window->found.FoundCount, 1);
}

TEST_F(TarnelFixture, StopTakesEffectAfterTheNextGameFound)
{
    QByteArray database;
    for (int i = 0; i < 10; ++i)
        database += game("Carlsen");
    writeDatabase(database);
    const GameFinder real = finderFor(&Najdi_);
    int calls = 0;
    finder = [&](std::int32_t start, std::int32_t* next, const Criteria& c) {
        // The click comes before the third call, yet that call still runs and finds a game, so
        // three finds are kept.
        if (++calls == 3)
            window->comStop->click();  // as if clicked while the library worked
        return real(start, next, c);
    };
    ASSERT_TRUE(start());
    searchWhite(QStringLiteral("Carlsen"), true);
    EXPECT_EQ(window->found.FoundCount, 3);
    EXPECT_TRUE(window->Command1->isEnabled());
}

TEST_F(TarnelFixture, AFoundGameInTheMemoryIsOfferedAsTheSingleFound)
{
    const QByteArray a = game("Carlsen"), b = game("Carlsen"), c = game("Carlsen");
    writeDatabase(a + b + c);
    // Ten unset places, no chosen name, and one memory entry called Second at offset a.size(), the
    // start of the second game.
    writeSettings("-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n\"\"\r\n" +
                  QByteArray::number(a.size()) + ",\"Second\"\r\n-1,\"nic\"\r\n");
    ASSERT_TRUE(start());

    // Answering No to the question asked on reaching the memorised game lets Search all go on
    // through all three games.
    dialogs.yesNoAnswers = {false};
    searchWhite(QStringLiteral("Carlsen"), true);
    EXPECT_EQ(window->found.FoundCount, 3);  // No: the search went on
    EXPECT_EQ(dialogs.shown.back().kind, RecordingDialogs::Kind::Question);
    EXPECT_EQ(dialogs.shown.back().text, LoadText(156));

    dialogs.yesNoAnswers = {true};
    searchWhite(QStringLiteral("Carlsen"), true);
    EXPECT_EQ(window->found.FoundCount, 1);
    // Yes keeps only the memorised game: one find at its offset, with its entry chosen in the
    // list.
    EXPECT_EQ(window->found.FoundOffsets[1], a.size());
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("1"));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Second"));

    // Without Search all the entry is chosen without a question.
    dialogs.clear();
    window->chkMisto->setChecked(false);
    window->txtBily->setText(QStringLiteral("Carlsen"));
    window->chkVsechno->setChecked(false);
    window->memory.MemoryOffsets[0] = 0;  // now the first game is the memorised one
    // The first game now matches the memorised offset, so a first-only search picks its entry at
    // once with no dialog.
    searchWhite(QStringLiteral("Carlsen"), false);
    EXPECT_EQ(window->found.FoundCount, 1);
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Second"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// The box limit is 18 bytes in the ANSI encoding that toAnsi gives, and a character that would not
// fit whole is dropped.
TEST_F(TarnelFixture, CriterionBoxesHoldEighteenBytesOfWholeCharacters)
{
    ASSERT_TRUE(start());
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Kasparov, Garry K. 1985", "Kasparov, Garry K."},  // 18 ASCII characters
        {"Émile Ébène Éloïse", "Émile Ébène Él"},           // two bytes for each accented letter
        {"АААААААААя", "ААААААААА"},                        // nine Cyrillic letters fill 18 bytes
        {"ААААААААz", "ААААААААz"},                         // 17 bytes
        {"ААААААААzя", "ААААААААz"},                        // the last letter would end at byte 19
    };
    // Each case starts from an empty box and is typed one character at a time.
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        window->txtBily->clear();
        type(window->txtBily, typed);
        EXPECT_EQ(window->txtBily->text(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_LE(toAnsi(window->txtBily->text()).size(), 18) << c.typed;
    }

    // Typed into the middle of a full box: refused; pasted: shortened to what fits.
    window->txtBily->setText(QString::fromUtf8("ААААААААА"));
    window->txtBily->setCursorPosition(3);
    type(window->txtBily, QString::fromUtf8("я"));
    EXPECT_EQ(window->txtBily->text(), QString::fromUtf8("ААААААААА"));
    // 14 bytes leave room for 4, so of three two-byte letters pasted at the start only two go in,
    // making 18 bytes.
    window->txtBily->setText(QString::fromUtf8("ААААААА"));  // 14 bytes
    window->txtBily->setCursorPosition(0);
    window->txtBily->insert(QString::fromUtf8("яяя"));
    EXPECT_EQ(window->txtBily->text(), QString::fromUtf8("яяААААААА"));
}
