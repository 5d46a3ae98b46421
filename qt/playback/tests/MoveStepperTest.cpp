/*
 * Exercises the playback stepper, which plays one move of a game text per click, and the KusLf
 * reader that splits that text into tokens. The StepperTest fixture writes the game into a
 * temporary folder, and click calls moveFromFile on it once per click. Between runs that share a
 * fixture, playback.New restarts the stepper, and clearing the posts and dialogs lets each run
 * check only its own moves, shown boxes and messages. The last test feeds the stepper from a
 * database file at a game's offset instead of from a file.
 */
#include "qt/playback/KusLf.h"
#include "qt/playback/tests/PlaybackFixture.h"
#include "testing/SanMoveCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Three tag lines and a blank line in CRLF form, six tokens in all, put before the moves so the
// stepper has to read past them to find the first move.
const QByteArray header = "[Event \"Test\"]\r\n[Site \"Here\"]\r\n[Result \"*\"]\r\n\r\n";

// Keeps the order of the list, so the result can be compared with postedCodes one click after
// another.
std::vector<int> codesOf(const std::vector<std::pair<int, const char*>>& moves)
{
    std::vector<int> codes;
    for (const auto& [colour, san] : moves)
        codes.push_back(int(testkit::encodeSan(san, colour)->code));
    return codes;
}

// The Lisvor program's stepper playing one file.
struct StepperTest : PlaybackFixture {
    // Declared before path, so the folder exists when path is built from it; QTemporaryDir removes
    // the folder and the game with it when the fixture ends.
    QTemporaryDir dir;
    QString path = dir.filePath("game.pgn");

    // Builds the playback with the end notice number of this program instead of the fixture's
    // default, so LoadText(191) follows each stepper message.
    StepperTest() : PlaybackFixture(Playback::kLisvorEndNotice) {}

    // Opening with WriteOnly truncates, so each call replaces the whole game; the QFile closes and
    // flushes when it goes out of scope, before the next click reads it.
    void writeGame(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void click(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            playback.moveFromFile(path);
    }
    // QList::value gives an empty QString when no message was shown (index -1).
    QString lastMessage() const { return dialogs.messages().value(dialogs.messages().size() - 1); }
};

}  // namespace

// Positions count from 1: in "  1.e4\te5..." the token starts at position 3, and after it pos is
// 7, the tab.
TEST(KusLf, ReadsTokensBetweenBlanksTabsAndLineEnds)
{
    const QString text = "  1.e4\te5\r\n\x0b"
                         "2.Nf3  ";
    int pos = 1;
    EXPECT_EQ(KusLf(pos, text), "1.e4");
    EXPECT_EQ(pos, 7);  // at the delimiter after the token
    EXPECT_EQ(KusLf(pos, text), "e5");
    // The literal is split so the hex escape \x0b does not take in the following hex digit 2; the
    // vertical tab is not a delimiter, so it starts the token.
    EXPECT_EQ(KusLf(pos, text), "\x0b"
                                "2.Nf3");  // other control characters belong to a token
    const int end = pos;
    EXPECT_EQ(KusLf(pos, text), "");
    EXPECT_EQ(pos, end);  // only delimiters left: position unchanged
    // 100 lies past the text's 18 characters, so nothing is read and the position is kept.
    int past = 100;
    EXPECT_EQ(KusLf(past, text), "");
    EXPECT_EQ(past, 100);
}

TEST_F(StepperTest, PlaysMovesWithJoinedOrSeparateNumbersUpToTheResult)
{
    const std::vector<int> expected = codesOf({{0, "e4"}, {1, "e5"}, {0, "Nf3"}, {1, "Nc6"}, {0, "Bb5"}, {1, "a6"}});
    // Pins the encoder to the value the decoder test gives White's e4, so both tests agree on the
    // codes.
    ASSERT_EQ(expected[0], 1571);
    for (const QByteArray& moves :
         {QByteArray("1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 1-0"), QByteArray("1. e4 e5 2. Nf3\r\nNc6 3.\r\nBb5 a6 1-0\r\n")}) {
        SCOPED_TRACE(moves.constData());
        writeGame(header + moves);
        playback.New();
        windows.clearPosts();
        dialogs.clear();
        QStringList tah;
        for (int i = 0; i < 6; ++i) {
            click();
            // Read after every click: Black's move keeps the number White's move set.
            tah << display.tah;
        }
        EXPECT_EQ(postedCodes(), expected);
        EXPECT_EQ(tah, QStringList({"1", "1", "2", "2", "3", "3"}));
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(display.na[1], "a6");

        // The seventh click reads "1-0" after Black's a6.
        click();
        EXPECT_EQ(dialogs.messages(), QStringList({"The result is 1-0", LoadText(191)}));
        click();  // the result changes no state: the next token is read
        // Nothing follows the result, so the eighth click adds another result message and end
        // notice, two more messages.
        EXPECT_EQ(dialogs.messages().size(), 4);
    }
}

TEST_F(StepperTest, WhiteMoveClearsBlacksBoxes)
{
    // Two clicks play e4 and e5, which fills Black's boxes before White's d4 is played.
    writeGame(header + "1.e4 e5 2.d4 1-0");
    click(2);
    EXPECT_EQ(display.na[1], "e5");
    click();
    EXPECT_EQ(display.na[0], "d4");
    EXPECT_EQ(display.na[1], "");
    EXPECT_EQ(display.vych[1], "");
    EXPECT_EQ(display.figura[1], "");
}

TEST_F(StepperTest, ResultsInEitherTurn)
{
    const struct {
        const char* moves;
        int clicks;
        QStringList lastMessages;
        int posts;
    } cases[] = {
        // after White's move the result begins with 1 or 0 and ends Black's turn
        {"1.e4 e5 2.Kf1 1/2-1/2", 4, {"The result is 1/2-1/2", LoadText(191)}, 3},
        {"1.e4 0-1", 2, {"The result is 0-1", LoadText(191)}, 1},
        // after Black's move any token without "." is the result
        {"1.e4 e5 0-1", 3, {"The result is 0-1", LoadText(191)}, 2},
        {"1.e4 e5 *", 3, {"The result is *", LoadText(191)}, 2},
        // * in Black's turn goes to the decoder
        {"1.e4 *", 2, {LoadText(144), LoadText(191)}, 1},
        // a text without a result
        {"1.e4 e5", 3, {"The result is ", LoadText(191)}, 2},
        {"1.e4", 2, {LoadText(144), LoadText(191)}, 1},
        // Black's move number is not expected: 12... is taken as a result
        {"1.e4 1... e5", 2, {"The result is 1...", LoadText(191)}, 1},
    };
    // Each case starts from a restarted stepper with no posts and no messages, so lastMessages is
    // the whole list shown and posts counts only this case's moves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        writeGame(header + c.moves);
        playback.New();
        windows.clearPosts();
        dialogs.clear();
        click(c.clicks);
        EXPECT_EQ(dialogs.messages(), c.lastMessages);
        // A click that reads a result or a rejected move posts nothing, so posts counts the moves
        // played.
        EXPECT_EQ(static_cast<int>(postedCodes().size()), c.posts);
    }
}

TEST_F(StepperTest, FindsTheFirstMoveAmongTheFirst51Tokens)
{
    QByteArray tokens;
    // Fifty tokens, so "1.e4" is the 51st token and is still found; with "y" added it becomes the
    // 52nd.
    for (int i = 0; i < 50; ++i)
        tokens += "x ";
    writeGame(tokens + "1.e4 e5");
    click();
    EXPECT_EQ(postedCodes(), std::vector<int>{1571});

    writeGame(tokens + "y 1.e4 e5");
    playback.New();
    dialogs.clear();
    click();
    EXPECT_EQ(dialogs.messages(), QStringList({LoadText(159), LoadText(191)}));
    // Even when no move is found, the text counts as opened and the position has moved on.
    EXPECT_GT(playback.stepper.TextPos, 1);  // opened: the next click reads on
}

TEST_F(StepperTest, ATextOfDelimitersOnlyStaysUnopened)
{
    // No token at all: every click shows text 159 and the end notice again, and the position stays
    // at 1.
    writeGame(" \r\n\t \r\n");
    click(2);
    EXPECT_EQ(playback.stepper.TextPos, 1);
    EXPECT_EQ(dialogs.messages(), QStringList({LoadText(159), LoadText(191), LoadText(159), LoadText(191)}));
}

TEST_F(StepperTest, AfterThe300thClickEveryClickPlaysItsMoveThenTellsTheLimit)
{
    QByteArray moves;
    for (int n = 1; n <= 160; ++n)
        moves += QByteArray::number(n) + (n % 2 ? ".Nf3 Nf6 " : ".Ng1 Ng8 ");
    writeGame(header + moves);
    click(300);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(postedCodes().size(), 300u);
    // 300 clicks are 150 moves of each colour.
    EXPECT_EQ(display.tah, "150");

    click();
    EXPECT_EQ(postedCodes().size(), 301u);
    // Click 301 still posts White's Nf3 of move 151, an odd number, and then shows the limit.
    EXPECT_EQ(postedCodes().back(), testkit::encodeSan("Nf3", 0)->code);  // move 151
    EXPECT_EQ(dialogs.messages(), QStringList({LoadText(161), LoadText(191)}));
    click();
    EXPECT_EQ(postedCodes().size(), 302u);
    EXPECT_EQ(dialogs.messages().size(), 4);

    playback.New();
    dialogs.clear();
    click();
    EXPECT_TRUE(dialogs.shown.empty());  // New starts the count again
}

TEST_F(StepperTest, MoveNumbersAreShownAsReadWhateverTheirSize)
{
    const struct {
        const char* token;
        const char* shown;
    } cases[] = {
        {"12.e4", "12"},
        {"007.e4", "7"},
        {"40000.e4", "40000"},
        {"-40000.e4", "-40000"},
        {"99999999999999999999.e4", "99999999999999999999"},
        {"abc.e4", "0"},
        {".e4", "0"},
        {"3a.e4", "3"},
    };
    for (const auto& c : cases) {
        // The third click reads the token as White's numbered move, after d4 and d5.
        writeGame(QByteArray("1.d4 d5 ") + c.token);
        playback.New();
        click(3);
        EXPECT_EQ(display.tah, c.shown) << c.token;
        EXPECT_EQ(display.na[0], "e4") << c.token;
    }
}

TEST_F(StepperTest, FileSizeLimitAndUnopenableFile)
{
    QByteArray game = header + "1.e4 e5 1-0";
    // Pads the game with blanks to exactly 65534 bytes, which is still read.
    game += QByteArray(65534 - game.size(), ' ');
    writeGame(game);
    click();
    EXPECT_EQ(postedCodes(), std::vector<int>{1571});

    // One byte more, 65535, is refused with text 193, and the text stays unopened.
    writeGame(game + " ");
    playback.New();
    dialogs.clear();
    click();
    EXPECT_EQ(dialogs.messages(), QStringList({LoadText(193), LoadText(191)}));
    EXPECT_EQ(playback.stepper.TextPos, 1);

    dialogs.clear();
    const QString missing = dir.filePath("missing.pgn");
    playback.moveFromFile(missing);
    // A file that cannot be opened gives only this message, without the end notice.
    EXPECT_EQ(dialogs.messages(), QStringList("The file " + missing + " cannot be opened."));
    EXPECT_EQ(playback.stepper.TextPos, 1);
    EXPECT_FALSE(QFile::exists(missing));  // never created
    dialogs.clear();
    playback.moveFromFile(dir.path());  // a folder is no file
    EXPECT_EQ(dialogs.messages(), QStringList("The file " + dir.path() + " cannot be opened."));
}

// The Tarnel program's source: 1800 characters of the database at a game's offset.
TEST_F(PlaybackFixture, DatabaseWindowStartsAtTheOffsetAndIsBlankPastTheEnd)
{
    // The application folder and the database folder are siblings, so the database is found at
    // ../dataTarnel/book_x_xx.pgn from appDir.
    QTemporaryDir tree;
    ASSERT_TRUE(QDir(tree.path()).mkpath("Tarnel") && QDir(tree.path()).mkpath("dataTarnel"));
    const QString appDir = tree.filePath("Tarnel") + QDir::separator();

    // The database does not exist yet: only text 162 with the relative path is shown, and the
    // stepper stays unopened.
    playback.moveFromDatabase(appDir, 0);
    EXPECT_EQ(dialogs.messages(), QStringList(LoadText(162) + QDir::toNativeSeparators("../dataTarnel/book_x_xx.pgn")));
    EXPECT_EQ(playback.stepper.TextPos, 1);

    // The second game starts at first.size(), the offset passed below.
    const QByteArray first = header + "1.d4 d5 1-0\r\n\r\n";
    QFile database(tree.filePath("dataTarnel/book_x_xx.pgn"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(first + header + "1.e4 e5");
    database.close();

    dialogs.clear();
    playback.moveFromDatabase(appDir, first.size());
    playback.moveFromDatabase(appDir, first.size());
    // The window is 1800 characters even though the rest of the file is shorter, since its end is
    // filled with blanks.
    EXPECT_EQ(playback.stepper.GameText.size(), 1800);
    EXPECT_EQ(postedCodes(), (std::vector<int>{1571, 9764}));
    // A third call finds only blanks: an empty result follows, then the fixture's default end
    // notice 132.
    playback.moveFromDatabase(appDir, first.size());  // the rest is blanks: no token
    EXPECT_EQ(dialogs.messages(), QStringList({"The result is ", LoadText(132)}));
}
