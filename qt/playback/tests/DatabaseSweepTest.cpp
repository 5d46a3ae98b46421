// Plays every game of the real-game database click by click, as the Tarnel
// program does (1800 characters at the game's offset), and checks the codes
// posted against an encoder written apart from the decoder.
#include "qt/playback/tests/PlaybackFixture.h"
#include "testing/SanMoveCode.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString databaseFile = QStringLiteral(TARNEL_BOOK_REAL);

std::vector<qint64> gameOffsets(const QByteArray& database)
{
    std::vector<qint64> offsets;
    const QByteArray marker = "[Event \"";
    for (qsizetype at = database.indexOf(marker); at >= 0; at = database.indexOf(marker, at + 1))
        if (at == 0 || database[at - 1] == '\n')
            offsets.push_back(at);
    return offsets;
}

bool isResult(const QString& token)
{
    return token == u"1-0" || token == u"0-1" || token == u"1/2-1/2" || token == u"*";
}

// What the stepper must do with a game's window, read from the PGN's meaning:
// the moves up to the first token that is neither a move number, a move nor a
// result (a comment, a variation, a NAG, a null move, a cut token).
struct Expected {
    bool firstMoveFound = false;
    std::vector<int> codes;
    std::vector<int> notices;       // promotion notices, in order
    int clicks = 0;                 // clicks that play the moves above (and the result)
    std::optional<QString> result;  // reached in order: the result message's token
    bool stoppedAtNonMove = false;  // a whole token that is no move follows the moves
};

bool endsWithDelimiter(const QByteArray& window)
{
    return window.endsWith(' ') || window.endsWith('\t') || window.endsWith('\r') || window.endsWith('\n');
}

Expected expectedPlay(const QByteArray& window)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.(.*)$"));
    const QStringList tokens = QString::fromLatin1(window).split(blanks, Qt::SkipEmptyParts);
    Expected expected;
    qsizetype i = 0;
    while (i < tokens.size() && i < 51 && !tokens[i].startsWith(u"1."))
        ++i;
    if (i >= tokens.size() || i >= 51)
        return expected;
    expected.firstMoveFound = true;
    int colour = 0;
    for (;;) {
        const QString token = i < tokens.size() ? tokens[i++] : QString();
        QString san = token;
        if (colour == 0) {
            if (token.isEmpty() || isResult(token)) {
                expected.result = token;
                ++expected.clicks;
                return expected;
            }
            const auto number = numbered.match(token);
            if (!number.hasMatch()) {
                expected.stoppedAtNonMove = i < tokens.size() || endsWithDelimiter(window);
                return expected;
            }
            san = number.captured(1);
            if (san.isEmpty())
                san = i < tokens.size() ? tokens[i++] : QString();
        } else if (token != u"*" && isResult(token)) {
            expected.result = token;
            ++expected.clicks;
            return expected;
        }
        // the window's last token may be cut: only a whole token is sure to be a move or not
        if (i == tokens.size() && !endsWithDelimiter(window))
            return expected;
        const auto move = testkit::encodeSan(san.toStdString(), colour);
        if (!move) {
            expected.stoppedAtNonMove = true;
            return expected;
        }
        expected.codes.push_back(move->code);
        if (move->promotion != 0)
            expected.notices.push_back(testkit::promotionNotice(move->promotion));
        ++expected.clicks;
        colour = 1 - colour;
    }
}

}  // namespace

TEST_F(PlaybackFixture, EveryGameOfTheDatabasePlaysItsMovesUpToItsResult)
{
    QFile file(databaseFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << databaseFile.toStdString();
    const QByteArray database = file.readAll();
    const std::vector<qint64> offsets = gameOffsets(database);
    ASSERT_GT(offsets.size(), 15000u);

    // The program's tree: <tree>/Tarnel/ beside <tree>/dataTarnel/book_x_xx.pgn.
    QTemporaryDir tree;
    ASSERT_TRUE(QDir(tree.path()).mkpath("Tarnel") && QDir(tree.path()).mkpath("dataTarnel"));
    ASSERT_TRUE(QFile::link(databaseFile, tree.filePath("dataTarnel/book_x_xx.pgn")));
    const QString appDir = tree.filePath("Tarnel") + QDir::separator();

    int played = 0, withResult = 0, withoutFirstMove = 0, stoppedAtNonMove = 0, failures = 0;
    for (const qint64 offset : offsets) {
        QByteArray window = database.mid(offset, 1800);
        window += QByteArray(1800 - window.size(), ' ');
        const Expected expected = expectedPlay(window);

        playback.New();
        windows.clearPosts();
        dialogs.clear();
        const int clicks = expected.firstMoveFound ? expected.clicks : 1;
        for (int click = 0; click < clicks; ++click)
            playback.moveFromDatabase(appDir, offset);

        QStringList messages;
        for (const int notice : expected.notices)
            messages << LoadText(notice);
        if (!expected.firstMoveFound) {
            ++withoutFirstMove;
            messages = QStringList({LoadText(159), LoadText(132)});
        } else if (expected.result) {
            ++withResult;
            messages << LoadText(160) + *expected.result << LoadText(132);
        }
        const bool ok = postedCodes() == expected.codes && dialogs.messages() == messages;
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << "game at offset " << offset << ": " << expected.codes.size() << " moves expected, "
                          << postedCodes().size()
                          << " posted; messages: " << dialogs.messages().join(" | ").toStdString();

        // The token after the moves is not a move: it is rejected or taken as the result.
        if (expected.stoppedAtNonMove) {
            windows.clearPosts();
            playback.moveFromDatabase(appDir, offset);
            EXPECT_TRUE(postedCodes().empty())
                << "offset " << offset << ": " << dialogs.messages().join(" | ").toStdString();
            ++stoppedAtNonMove;
        }
        ++played;
    }
    EXPECT_EQ(failures, 0);
    std::printf("%d games: %d to their result, %d stopped at a token that is no move, %d without a first move\n",
                played, withResult, stoppedAtNonMove, withoutFirstMove);
    EXPECT_EQ(played, static_cast<int>(offsets.size()));
    EXPECT_GT(withResult, 14000);
    EXPECT_EQ(withoutFirstMove, 79);  // games from a FEN position and the forfeit
}
