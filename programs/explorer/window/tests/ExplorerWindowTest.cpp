// The explorer's window as a user drives it, offscreen: opening files,
// searching, moving through a game, bookmarks, export and bad files.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "programs/explorer/logic/GameDate.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/PlayersDialog.h"
#include "programs/explorer/window/RepeatsDialog.h"
#include "programs/explorer/window/TreePane.h"

#include "programs/explorer/window/SearchBar.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"

#include <QRegularExpression>
#include "lib/pgn_scan/PgnScan.h"
#include <QTextBrowser>
#include <QTreeView>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>

#include <cstdlib>
#include <tuple>

#include <sys/stat.h>

namespace {

// Runs pgn_scan directly on the file and collects every record its callback reports, in the order
// reported. This gives the tests a count, order and byte offsets to compare against the window's
// list. With the default query, the tests expect it to equal the unfiltered list.
std::vector<pgn_scan::GameRecord> scanned(const QString& path, const pgn_scan::Query& query = {})
{
    std::vector<pgn_scan::GameRecord> games;
    pgn_scan::scanFile(path.toStdString(), query, [&](const pgn_scan::GameRecord& game) { games.push_back(game); });
    return games;
}

// Returns an empty array when the file cannot be opened, so a missing export compares unequal
// instead of stopping the test here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Opens a file, then narrows it three ways through the search bar: a real match, no match, and a
// year that is not a number.
TEST_F(ExplorerTest, ListsEveryGameOfTheFileThenThoseTheFieldsAskFor)
{
    const QString path = sourceFile("vanreek_world_matches.pgn");
    openAndWait(path);
    EXPECT_TRUE(window->windowTitle().startsWith("vanreek_world_matches.pgn"));
    const auto all = scanned(path);
    // The window's row count must equal an independent scan of the same file.
    ASSERT_EQ(window->games()->rowCount(), int(all.size()));
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("%1 games in").arg(all.size())))
        << window->statusText().toStdString();
    // Matching offsets show that row 17 is the same game as the scan's 17th record, not just that
    // the counts agree.
    EXPECT_EQ(window->games()->games().record(17).offset, all[17].offset);
    // The Date column as people read dates, the tag as written in its tooltip.
    const QModelIndex date = window->games()->index(17, GameList::Date);
    // The tooltip keeps the Date tag exactly as the file writes it. The cell shows readableDate's
    // form, which must not keep the dotted PGN layout.
    EXPECT_EQ(date.data(Qt::ToolTipRole).toString().toStdString(), all[17].date);
    EXPECT_EQ(date.data().toString(), readableDate(QString::fromStdString(all[17].date)));
    EXPECT_FALSE(date.data().toString().contains('.')) << date.data().toString().toStdString();

    // The same two conditions are built by hand for pgn_scan below, so the expected rows come from
    // outside the window.
    SearchFields fields;
    fields.player = "Kasparov";
    fields.yearFrom = "1985";
    window->searchBar()->setFields(fields);
    searchAndWait();
    pgn_scan::Query query;
    query.texts.push_back(pgn_scan::playerCondition("Kasparov"));
    // "1985-" is an open range from 1985 upward; parseRange returns an optional, dereferenced here
    // because the text is known to parse.
    query.ranges.push_back({pgn_scan::RangeOf::Year, *pgn_scan::parseRange("1985-")});
    const auto kasparov = scanned(path, query);
    // More than ten matches keeps the row-by-row check below from passing on a nearly empty
    // result.
    ASSERT_GT(kasparov.size(), 10u);
    ASSERT_EQ(window->games()->rowCount(), int(kasparov.size()));
    // Offsets are compared row by row, so the list must keep the scan's order, not only its set of
    // games.
    for (int row = 0; row < window->games()->rowCount(); ++row)
        EXPECT_EQ(window->games()->games().record(std::size_t(row)).offset, kasparov[std::size_t(row)].offset);

    // A name no game has empties the list and says so in the status line.
    fields.player = "Zqxj";
    window->searchBar()->setFields(fields);
    searchAndWait();
    EXPECT_EQ(window->games()->rowCount(), 0);
    EXPECT_TRUE(window->statusText().startsWith("No game matches"));

    // The player is still the unmatched name; only the bad year matters. search() is called
    // without waiting, because a refused search never starts.
    fields.yearFrom = "19x5";
    window->searchBar()->setFields(fields);
    window->search();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("19x5"));
    // A refused search must not leave the window in the searching state.
    EXPECT_FALSE(window->searching());
}

TEST_F(ExplorerTest, SortingKeepsTheChosenGame)
{
    openAndWait(sourceFile("world_championship1886.pgn"));
    chooseRow(5);
    // The chosen game is identified by its offset, which does not change when rows move.
    const auto chosen = window->games()->games().record(5).offset;
    // Sorting reorders the model itself: record() is then read at the table's row, and index(0)
    // and index(19) are compared straight on the model.
    window->table()->sortByColumn(GameList::Black, Qt::DescendingOrder);
    const QModelIndex current = window->table()->currentIndex();
    ASSERT_TRUE(current.isValid());
    // The current index must follow the chosen game to its new row after the sort.
    EXPECT_EQ(window->games()->games().record(std::size_t(current.row())).offset, chosen);
    EXPECT_GE(window->games()->data(window->games()->index(0, GameList::Black), Qt::DisplayRole).toString(),
              window->games()->data(window->games()->index(19, GameList::Black), Qt::DisplayRole).toString());
}

// Drives the game with key presses on the list and then on the move list, stepping into the first
// variation, then copies FEN and PGN.
TEST_F(ExplorerTest, KeysMoveThroughTheChosenGameAndItsVariations)
{
    openAndWait(sourceFile("vanreek_world_matches.pgn"));
    SearchFields fields;
    fields.player = "Kasparov";
    window->searchBar()->setFields(fields);
    searchAndWait();
    // The window is shown and made active so that the simulated key presses reach the focused
    // widget.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    chooseRow(0);
    GamePane* pane = window->gamePane();
    ASSERT_TRUE(pane->hasGame());
    // Ten presses of Right from the start reach mainLine[10], and Home reaches node 0. So entry i
    // of the main line is the node after i moves.
    const std::vector<int> mainLine = pane->game().mainLine();
    ASSERT_GT(mainLine.size(), 30u);

    QWidget* table = window->table();
    // The keys go to the games table, which passes arrows, Home and End on to the shown game.
    table->setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(pane->currentNode(), mainLine[10]);
    QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(pane->currentNode(), mainLine[9]);
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_EQ(pane->currentNode(), mainLine.back());
    QTest::keyClick(table, Qt::Key_Home);
    EXPECT_EQ(pane->currentNode(), 0);

    // Into the first variation: Enter leads from the list to the moves, Down to the alternative.
    std::size_t branch = 1;
    // Walks the main line until the node before position branch has two or more children. For
    // example, if the first alternative replaces the fifth move, the loop stops at branch 5, with
    // mainLine[4] holding both moves.
    while (branch < mainLine.size() && pane->game().nodes[std::size_t(mainLine[branch - 1])].children.size() < 2)
        ++branch;
    // Requires the chosen game to contain at least one variation; otherwise the rest of this test
    // has nothing to step into.
    ASSERT_LT(branch, mainLine.size());
    // Return moves focus from the list to the move list. The position is still the start left by
    // Home.
    QTest::keyClick(table, Qt::Key_Return);
    QWidget* moves = QApplication::focusWidget();
    ASSERT_EQ(moves, pane->moveList());
    // branch presses of Right from the start land on mainLine[branch], the main move that has an
    // alternative.
    for (std::size_t i = 0; i < branch; ++i)
        QTest::keyClick(moves, Qt::Key_Right);
    EXPECT_EQ(pane->currentNode(), mainLine[branch]);
    QTest::keyClick(moves, Qt::Key_Down);
    // Down moves to the sibling, the parent's second child, which is the first alternative to the
    // main move.
    const int variation = pane->game().nodes[std::size_t(mainLine[branch - 1])].children[1];
    EXPECT_EQ(pane->currentNode(), variation);
    QTest::keyClick(moves, Qt::Key_Right);
    const auto& inVariation = pane->game().nodes[std::size_t(variation)].children;
    // Right inside the variation goes to its first move, or stays put when the variation is a
    // single move with no children.
    EXPECT_EQ(pane->currentNode(), inVariation.empty() ? variation : inVariation.front());

    window->copyFen();
    // copyFen must put exactly the shown position's FEN on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), pane->currentPosition().fen());
    window->copyPgn();
    // The copied PGN is read back with the chess library: an equal node count, not only an equal
    // main line, shows that the variations were copied as well.
    const chess::Game copied = chess::readGame(QApplication::clipboard()->text().toStdString());
    EXPECT_FALSE(copied.error);
    EXPECT_EQ(copied.mainLine().size(), mainLine.size());
    EXPECT_EQ(copied.nodes.size(), pane->game().nodes.size());
}

TEST_F(ExplorerTest, ABookmarkFindsItsGameAfterTheFileChangedOrSaysItIsGone)
{
    // Works on a copy in the temporary folder, because the file is rewritten twice below.
    const QString path = folder.filePath("games.pgn");
    const QByteArray original = readAll(sourceFile("world_championship1886.pgn"));
    writeAll(path, original);
    openAndWait(path);
    chooseRow(7);
    const pgn_scan::GameRecord marked = window->games()->games().record(7);
    // The scripted answer becomes the bookmark's name. askText records the suggested name, which
    // must begin with the game's White player.
    prompts.answer = QStringLiteral("Round eight");
    window->bookmarkGame();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(QString::fromStdString(marked.white)));

    // Kept for the next start; the file then gains a game in front of the marked one.
    openWindow();
    ASSERT_EQ(window->bookmarks().size(), 1);
    const Bookmark bookmark = window->bookmarks().front();
    EXPECT_EQ(bookmark.name, "Round eight");
    // scanned(path)[1].offset is the number of bytes before the second game, which is the whole
    // first game. Writing it in front shifts every game by that many bytes: a game at offset X
    // moves to X plus that length. The bookmark's stored offset is therefore stale, yet the same
    // White and Round must be found.
    const QByteArray firstGame = original.left(qsizetype(scanned(path)[1].offset));
    writeAll(path, firstGame + original);
    {
        // The spy is scoped so that it only counts the showing caused by this bookmark.
        QSignalSpy shown(window.get(), &ExplorerWindow::gameShown);
        window->openBookmark(bookmark);
        ASSERT_TRUE(shown.wait(10000));
    }
    // The window reports the file by its absolute path.
    EXPECT_EQ(window->file(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(window->gamePane()->game().tag("White"), marked.white);
    EXPECT_EQ(window->gamePane()->game().tag("Round"), marked.round);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // Without the game, the bookmark says so.
    const auto games = scanned(path);
    // The marked game's offset in the lengthened file: its old offset plus the prepended game's
    // length.
    const std::uint64_t gone = marked.offset + std::uint64_t(firstGame.size());
    QByteArray without;
    // Rebuilds the file from every other game's exact bytes, using the scanned offsets and
    // lengths, so only the marked game is removed.
    for (const auto& game : games)
        if (game.offset != gone)
            without += readAll(path).mid(qsizetype(game.offset), qsizetype(game.length));
    writeAll(path, without);
    window->openBookmark(bookmark);
    // No signal marks the failure, so the test polls until an error prompt arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.errors.isEmpty(); }, 10000));
    EXPECT_TRUE(prompts.errors[0].contains("Round eight") && prompts.errors[0].contains("no longer"))
        << prompts.errors[0].toStdString();
}

TEST_F(ExplorerTest, ACompressedFileIsListedShownTreedAndExportedAsThePlainOne)
{
    const QString plain = folder.filePath("games.pgn");
    QFile::copy(sourceFile("london1851.pgn"), plain);
    // Returns the row count, the last game as written out, the tree's text and the exported bytes.
    // Comparing these tuples compares the whole user-visible result.
    const auto shown = [&](const QString& path) {
        openAndWait(path);
        const int rows = window->games()->rowCount();
        chooseRow(rows - 1);  // the last game: the whole text before it is decompressed
        std::string game = chess::writeGame(window->gamePane()->game());
        // The tree over every game, and the list written out sorted backwards.
        QSignalSpy treeDone(window->tree(), &TreePane::treeFinished);
        window->gamePane()->toStart();
        EXPECT_TRUE(treeDone.wait(10000));
        // The export follows the list's current order. Sorting back afterwards lets the next call
        // start from the same ascending order.
        window->table()->sortByColumn(GameList::Number, Qt::DescendingOrder);
        // Each input gets its own output name, so a later comparison never reads an earlier
        // export.
        prompts.saveAnswer = path + ".out";
        QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
        window->exportFoundGames();
        EXPECT_TRUE(written.wait(10000));
        window->table()->sortByColumn(GameList::Number, Qt::AscendingOrder);
        return std::make_tuple(rows, game, window->tree()->text(), readAll(prompts.saveAnswer));
    };
    const auto expected = shown(plain);
    ASSERT_GT(std::get<0>(expected), 100);
    // gzip and xz are given -k to keep games.pgn, and zstd keeps its input by default, so each
    // tool compresses the same plain file.
    for (const char* make : {"gzip -k games.pgn", "zstd -q games.pgn", "xz -k games.pgn"}) {
        SCOPED_TRACE(make);
        // The command runs inside the temporary folder; a missing tool or failed compression fails
        // the test here.
        ASSERT_EQ(std::system(("cd '" + folder.path().toStdString() + "' && " + make).c_str()), 0);
        // Picks the suffix each tool writes from the command's first word: gzip gives .gz, zstd
        // gives .zst, and anything else gives .xz.
        const QString suffix = QString::fromLatin1(make).section(' ', 0, 0) == "gzip"   ? ".gz"
                               : QString::fromLatin1(make).section(' ', 0, 0) == "zstd" ? ".zst"
                                                                                        : ".xz";
        // Every compressed form must give the same rows, last game, tree and exported bytes as the
        // plain file, so export writes decompressed text.
        EXPECT_EQ(shown(plain + suffix), expected);
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    }
}

TEST_F(ExplorerTest, ADamagedFileListsEveryGameBeforeTheDamageAndSaysItOnce)
{
    const QString plain = folder.filePath("games.pgn");
    QFile::copy(sourceFile("london1851.pgn"), plain);
    openAndWait(plain);
    // The plain file's row count is the number every game before the damage must reach.
    const int all = window->games()->rowCount();
    ASSERT_EQ(std::system(("cd '" + folder.path().toStdString() + "' && gzip -k games.pgn").c_str()), 0);
    const QString cut = plain + ".gz";
    QFile gz(cut);
    ASSERT_TRUE(gz.resize(gz.size() - 1));  // its last byte lost: every game is still in it

    openAndWait(cut);
    // Losing the final byte must cost no game: the count equals the plain file's.
    EXPECT_EQ(window->games()->rowCount(), all);
    // The damage is reported once, in the status line, and not as an error prompt.
    EXPECT_TRUE(window->statusText().contains("damaged or cut short")) << window->statusText().toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    chooseRow(all - 1);  // the last game opens, from the text before the damage
    EXPECT_FALSE(window->gamePane()->game().nodes.empty());
}

TEST(ExplorerFileDialogs, OpenOffersEveryKindOfFileReadAsPgnAndExportPlainPgn)
{
    // Reports whether a name matches any pattern of the first filter only, the one a dialog shows
    // by default.
    const auto offered = [](const QString& filter, const QString& name) {
        // Takes the first ";;"-separated filter and keeps the text between its first "(" and the
        // closing ")". For a filter such as "PGN (*.pgn *.gz)", this leaves "*.pgn *.gz".
        const QString patterns = filter.section(QStringLiteral(";;"), 0, 0).section(u'(', 1).chopped(1);
        // Each pattern becomes an anchored regular expression that is case-sensitive. So "A.PGN"
        // and "A.ZIP" pass only if the filter lists patterns matching upper case.
        for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char* name : {"a.pgn", "A.PGN", "a.pgn.gz", "a.pgn.bz2", "a.pgn.xz", "a.pgn.zst", "a.zip", "A.ZIP"})
        EXPECT_TRUE(offered(openFileFilter(), QString::fromLatin1(name))) << name;
    EXPECT_FALSE(offered(openFileFilter(), QStringLiteral("a.txt")));
    EXPECT_TRUE(offered(saveFileFilter(), QStringLiteral("found.pgn")));
    EXPECT_FALSE(offered(saveFileFilter(), QStringLiteral("found.pgn.gz")));  // an export is plain PGN
}

TEST_F(ExplorerTest, ExportWritesTheListedGamesByteForByte)
{
    // A Latin-1, CR LF file checks that export copies bytes and does not re-encode or change line
    // ends.
    const QString path = sourceFile("vanreek_dortmund.pgn");  // Latin-1, CR LF
    openAndWait(path);
    SearchFields fields;
    // With case ignored, the lower-case text must still find the accented name in Latin-1 text.
    fields.player = "reti";  // finds "Réti"
    fields.ignoreCase = true;
    window->searchBar()->setFields(fields);
    searchAndWait();
    ASSERT_GT(window->games()->rowCount(), 0);

    const QByteArray source = readAll(path);
    QByteArray expected;
    for (int row = 0; row < window->games()->rowCount(); ++row) {
        // place(row) gives each listed game's offset and length in the source. The expected export
        // is those byte ranges joined in list order.
        const auto place = window->games()->games().place(std::size_t(row));
        expected += source.mid(qsizetype(place.offset), qsizetype(place.length));
    }
    // The Latin-1 byte for the accented letter must be in the expected bytes, so the comparison
    // covers non-ASCII text.
    ASSERT_TRUE(expected.contains("R\xe9ti"));
    prompts.saveAnswer = folder.filePath("reti.pgn");
    QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
    window->exportFoundGames();
    ASSERT_TRUE(written.wait(10000));
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(readAll(prompts.saveAnswer), expected);

    // Never over the file the games come from.
    prompts.saveAnswer = path;
    window->exportFoundGames();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(readAll(path), source);
}

TEST_F(ExplorerTest, AFileThatCannotBeSearchedIsSaidOnceAndTheWindowStaysUsable)
{
    QByteArray binary;
    // 4096 bytes of i*7 mod 256. Because 7 and 256 share no factor, each byte value appears
    // sixteen times, NUL among them.
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 7 % 256);
    writeAll(folder.filePath("binary.pgn"), binary);
    // The explicit length of 14 keeps the embedded NULs, which would otherwise end the literal at
    // its first zero byte.
    writeAll(folder.filePath("utf16.pgn"), QByteArray("\xff\xfe[\0E\0v\0e\0n\0t\0", 14));
    // A FIFO no program writes to would block the search forever in open().
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("games.fifo")).constData(), 0600), 0);
    // A missing file, a folder, binary bytes, UTF-16 text and a FIFO: each must fail on its own
    // without hanging the window.
    const QString cases[] = {folder.filePath("missing.pgn"), folder.path(), folder.filePath("binary.pgn"),
                             folder.filePath("utf16.pgn"), folder.filePath("games.fifo")};
    for (const QString& path : cases) {
        prompts.errors.clear();
        // Even a failed open ends with searchFinished. Each case gives exactly one error naming
        // the file and leaves no rows, no file and the bare application title.
        openAndWait(path);
        ASSERT_EQ(prompts.errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(prompts.errors[0].contains(QFileInfo(path).fileName())) << prompts.errors[0].toStdString();
        EXPECT_EQ(window->games()->rowCount(), 0);
        EXPECT_TRUE(window->file().isEmpty());
        EXPECT_EQ(window->windowTitle(), QCoreApplication::applicationName());
    }
    prompts.errors.clear();
    // After all the failures, an ordinary file still opens and lists its seven games.
    openAndWait(sourceFile("tarrasch7games.pgn"));
    EXPECT_EQ(window->games()->rowCount(), 7);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ExplorerTest, ExportStartsEveryGameOnALineAndNothingIsReadFromAFileThatChanged)
{
    const QString path = folder.filePath("games.pgn");
    QByteArray original = readAll(sourceFile("tarrasch7games.pgn"));
    // Removes every trailing newline, so the last game ends exactly at the end of the file.
    while (original.endsWith('\n'))
        original.chop(1);  // the last game without its line end, as many files end
    writeAll(path, original);
    openAndWait(path);
    ASSERT_EQ(window->games()->rowCount(), 7);

    // Backwards, the file's last game comes first: the next one must still start a line.
    window->table()->sortByColumn(GameList::Number, Qt::DescendingOrder);
    prompts.saveAnswer = folder.filePath("backwards.pgn");
    {
        QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
        window->exportFoundGames();
        ASSERT_TRUE(written.wait(10000));
    }
    ASSERT_TRUE(prompts.errors.isEmpty());
    // Scanning the export must find all seven games, which fails if two games run together on one
    // line.
    const auto backwards = scanned(prompts.saveAnswer);
    ASSERT_EQ(backwards.size(), 7u);
    const QByteArray exported = readAll(prompts.saveAnswer);
    for (const auto& game : scanned(path)) {
        const QByteArray text = original.mid(qsizetype(game.offset), qsizetype(game.length));
        // Each game's bytes must appear in the export, with a line end added only where the source
        // game had none.
        EXPECT_TRUE(exported.contains(text.endsWith('\n') ? text : text + '\n')) << game.offset;
    }

    // Once the file has changed, its offsets are not trusted until it is searched again.
    writeAll(path, original + "\n");
    {
        // Choosing a row still emits gameShown, but since the file changed since the search, no
        // game is read into the pane.
        QSignalSpy shown(window.get(), &ExplorerWindow::gameShown);
        window->table()->setCurrentIndex(window->games()->index(3, 0));
        ASSERT_TRUE(shown.wait(10000));
    }
    EXPECT_FALSE(window->gamePane()->hasGame());
    // Export is refused with an error mentioning the change; no exportFinished is awaited, so the
    // test polls for the prompt.
    window->exportFoundGames();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.errors.isEmpty(); }, 10000));
    EXPECT_TRUE(prompts.errors[0].contains("changed")) << prompts.errors[0].toStdString();
    // A fresh search reads the changed file's offsets again, after which the same row shows its
    // game.
    searchAndWait();
    chooseRow(3);
    EXPECT_TRUE(window->gamePane()->hasGame());
}

TEST_F(ExplorerTest, ASettingsFileThatCannotBeWrittenIsSaidAndTheBookmarkIsNotClaimed)
{
    // A regular file named blocker stands where the settings folder would go, so the settings path
    // below cannot be created.
    writeAll(folder.filePath("blocker"), "a file where the settings folder would be");
    openWindow(folder.filePath("blocker/explorer.conf"));
    openAndWait(sourceFile("tarrasch7games.pgn"));
    chooseRow(0);
    prompts.answer = QStringLiteral("First");
    window->bookmarkGame();
    ASSERT_EQ(prompts.errors.size(), 1);
    // The error quotes the bookmark's name in curly quotes, and the status line must not claim it
    // was bookmarked.
    EXPECT_TRUE(prompts.errors[0].contains("\u201cFirst\u201d was not saved")) << prompts.errors[0].toStdString();
    EXPECT_FALSE(window->statusText().contains("Bookmarked"));
}

TEST_F(ExplorerTest, TheBookmarksReadAreThoseTheSettingsFileHolds)
{
    window.reset();
    // Two entries in QSettings' array form under a size key set to the largest int. Only the two
    // entries held are expected to be read.
    writeAll(folder.filePath("explorer.conf"), "[bookmarks]\n1\\name=One\n1\\file=/games.pgn\n1\\offset=0\n"
                                               "2\\name=Two\n2\\file=/games.pgn\n2\\offset=9\nsize=2147483647\n");
    openWindow();
    ASSERT_EQ(window->bookmarks().size(), 2);
    EXPECT_EQ(window->bookmarks()[1].name, "Two");
}

TEST_F(ExplorerTest, ACommentThatIsOneLongWordIsShownPromptly)
{
    const QString path = folder.filePath("long.pgn");
    // A comment of 1 MiB of one letter with no spaces, between two moves.
    writeAll(path, "[Event \"Long\"]\n\n1. e4 {" + QByteArray(1 << 20, 'x') + "} e5 *\n");
    openAndWait(path);
    window->show();
    QElapsedTimer clock;
    // The clock starts before the row is chosen, so it measures reading, parsing and laying out
    // the game.
    clock.start();
    chooseRow(0);
    // Three nodes: the start position and the two moves around the comment.
    EXPECT_EQ(window->gamePane()->game().nodes.size(), 3u);
    // The whole list laid out at the width shown, as painting it needs.
    EXPECT_GT(window->gamePane()->moveList()->document()->size().height(), 0);
    // A deadline, far above the tenth of a second this takes, far below a frozen window's minutes.
    EXPECT_LT(clock.elapsed(), 15000);
}

TEST_F(ExplorerTest, ExportToAFullDiskSaysSoInTheSystemsWords)
{
    openAndWait(sourceFile("tarrasch7games.pgn"));
    // Writes to /dev/full fail with ENOSPC, so the export meets a full disk without filling one.
    prompts.saveAnswer = QStringLiteral("/dev/full");
    QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
    window->exportFoundGames();
    // exportFinished is still emitted when writing fails, and the system's own message reaches
    // exactly one error prompt.
    ASSERT_TRUE(written.wait(10000));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("No space left on device")) << prompts.errors[0].toStdString();
}

TEST_F(ExplorerTest, TheFirstWindowFitsTheScreen)
{
    // A settings file with no saved size, so the window chooses its first size itself.
    QSettings fresh(folder.filePath("fresh.conf"), QSettings::IniFormat);
    ExplorerWindow first(fresh, prompts);
    const QSize room = first.screen()->availableGeometry().size();
    EXPECT_LE(first.width(), room.width());
    EXPECT_LE(first.height(), room.height());
}

TEST_F(ExplorerTest, AFileWithoutGamesSaysSoAndARefusedRangeEmptiesTheList)
{
    // An empty file and a file holding only a comment must both give the same "holds no games"
    // status, with a time of 0.00 s.
    writeAll(folder.filePath("empty.pgn"), "");
    writeAll(folder.filePath("notes.txt"), "{just a comment}\n");
    for (const char* name : {"empty.pgn", "notes.txt"}) {
        openAndWait(folder.filePath(name));
        EXPECT_EQ(window->statusText().toStdString(), std::string(name) + " holds no games in 0.00 s");
    }

    openAndWait(sourceFile("tarrasch7games.pgn"));
    ASSERT_EQ(window->games()->rowCount(), 7);
    SearchFields fields;
    // A range whose start follows its end is refused with one error and empties the list, instead
    // of leaving the seven rows.
    fields.yearFrom = "2010";
    fields.yearTo = "2000";
    window->searchBar()->setFields(fields);
    window->search();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(window->games()->rowCount(), 0);

    // Letters never get into a year.
    auto* year = window->searchBar()->findChild<QLineEdit*>(QStringLiteral("yearFrom"));
    // Typed keys go through the field's input filtering: "abc19x85" keeps only its digits, "1985".
    year->clear();
    QTest::keyClicks(year, "abc19x85");
    EXPECT_EQ(year->text(), "1985");
}

TEST_F(ExplorerTest, TheRestOfAGameAfterAFaultIsShownAndEmptyColumnsAreHidden)
{
    const QString path = folder.filePath("fault.pgn");
    writeAll(path,
             "[Event \"E\"]\n[White \"A\"]\n[Black \"B\"]\n[Date \"1983.05.??\"]\n\n1. e4 e5 2. Ke3 Nf6 3. d4 *\n");
    openAndWait(path);
    chooseRow(0);
    const QString shown = window->gamePane()->moveList()->toPlainText();
    EXPECT_TRUE(shown.contains("Ke3 Nf6 3. d4 *")) << shown.toStdString();
    // No game of the file has an Elo or a site: those columns take no room.
    EXPECT_TRUE(window->table()->isColumnHidden(GameList::WhiteElo));
    // Columns with no value in any game are hidden, while filled ones such as White stay visible.
    EXPECT_TRUE(window->table()->isColumnHidden(GameList::Site));
    EXPECT_FALSE(window->table()->isColumnHidden(GameList::White));
    // The Event cell's tooltip gives the tag's full text.
    EXPECT_EQ(window->games()->data(window->games()->index(0, GameList::Event), Qt::ToolTipRole).toString(), "E");
}

namespace {

// Games of one player under three spellings, and one of another, against one opponent.
QByteArray gamesUnderManyNames()
{
    // Four games against one opponent. Three write the same player in different spellings (surname
    // first with a comma, surname then initial, given name first); the fourth is another player.
    QByteArray games;
    for (const char* white : {"Kasparov, Garry", "Kasparov G", "Garry Kasparov", "Karpov, Anatoly"})
        games += QByteArray("[Event \"e\"]\n[White \"") + white +
                 "\"]\n[Black \"Short, N\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n\n";
    return games;
}

}  // namespace

TEST_F(ExplorerTest, APlayerIsFoundHoweverTheFileSpellsTheName)
{
    writeAll(folder.filePath("names.pgn"), gamesUnderManyNames());
    openAndWait(folder.filePath("names.pgn"));
    // One search: the player text, how it is matched, whether spellings of one name are merged,
    // and the expected row count.
    struct Case {
        const char* player;
        SearchFields::Match match;
        bool names;
        int rows;
    };
    // Merging names finds all three spellings. Without it, StartsWith finds the two surname-first
    // ones. "K*ov" needs the whole name to end in "ov", which none does. "K*ov*" matches the three
    // names beginning with K. "arp" appears inside only one name.
    const Case cases[] = {
        {"Kasparov", SearchFields::Match::StartsWith, true, 3},  // the default
        {"Kasparov", SearchFields::Match::StartsWith, false, 2}, {"K*ov", SearchFields::Match::Exact, false, 0},
        {"K*ov*", SearchFields::Match::Exact, false, 3},         {"arp", SearchFields::Match::Contains, false, 1},
    };
    for (const Case& c : cases) {
        SearchFields fields;
        fields.player = c.player;
        fields.match = c.match;
        fields.playerNames = c.names;
        window->searchBar()->setFields(fields);
        searchAndWait();
        EXPECT_EQ(window->games()->rowCount(), c.rows) << c.player;
    }
}

namespace {

// Enter, as a user presses it, on the first row the players table shows; true once the list is the player's.
bool enterOnFirstRow(ExplorerWindow& window, PlayersDialog& dialog)
{
    // The spy is created before Enter, so a search finishing during the key press is counted.
    QSignalSpy done(&window, &ExplorerWindow::searchFinished);
    // The dialog is activated and the table focused, then focus is awaited for up to two seconds,
    // so the key press goes through the table's own key handling.
    dialog.activateWindow();
    dialog.table()->setFocus();
    if (!QTest::qWaitFor([&] { return dialog.table()->hasFocus(); }, 2000))
        return false;
    dialog.table()->setCurrentIndex(dialog.table()->model()->index(0, 0));
    QTest::keyClick(dialog.table(), Qt::Key_Return);
    // count() covers a search that already finished during keyClick; wait() only sees later
    // emissions.
    return done.count() > 0 || done.wait(10000);  // the list is filtered at once
}

}  // namespace

TEST_F(ExplorerTest, ThePlayersOfTheListInEverySpellingAndTheirGames)
{
    writeAll(folder.filePath("names.pgn"), gamesUnderManyNames());
    openAndWait(folder.filePath("names.pgn"));
    // The three spellings are merged, so the table counts three players, not five names.
    PlayersDialog* dialog = window->showPlayers();
    EXPECT_EQ(dialog->shownRows(), 3);  // Garry Kasparov, Nigel Short, Anatoly Karpov
    // The filter ignores case and leaves one row each for "karp" and "kasp".
    dialog->filter()->setText("karp");
    ASSERT_EQ(dialog->shownRows(), 1);
    dialog->filter()->setText("kasp");
    ASSERT_EQ(dialog->shownRows(), 1);
    // Column 1 holds the player's game count: three, one for each spelling.
    EXPECT_EQ(dialog->table()->model()->index(0, 1).data().toString(), "3");

    // Making a row current fills the player's card.
    dialog->table()->setCurrentIndex(dialog->table()->model()->index(0, 0));
    // The card: three games as White, all won, all against Short.
    const QString card = dialog->card()->toPlainText().simplified();
    EXPECT_TRUE(card.contains(u"As White 3 +3 =0 \u22120 100.0%")) << card.toStdString();
    EXPECT_TRUE(card.contains(u"As Black 0")) << card.toStdString();
    EXPECT_TRUE(card.contains(u"Opponents Short, N 3 +3 =0 \u22120")) << card.toStdString();
    ASSERT_TRUE(enterOnFirstRow(*window, *dialog));
    EXPECT_EQ(window->games()->rowCount(), 3);
}

TEST_F(ExplorerTest, EnterOnAPlayersRowListsExactlyItsGamesAndLeavesTheFieldsAlone)
{
    // Two players who share a given name written first: two rows, neither the other's games.
    QByteArray games;
    // Five games: Kotov plays in the second, fourth and fifth. Filtering by that surname must give
    // one row with three games, and none of the other player sharing the given name.
    const char* const pairs[][2] = {{"Alexander Khalifman", "Peter Leko"}, {"Alexander Kotov", "Paul Keres"},
                                    {"Alexander Khalifman", "Paul Keres"}, {"Peter Leko", "Alexander Kotov"},
                                    {"Alexander Khalifman", "Alexander Kotov"}};
    for (const auto& [white, black] : pairs)
        games += QByteArray("[White \"") + white + "\"]\n[Black \"" + black + "\"]\n[Result \"*\"]\n\n1. e4 *\n\n";
    writeAll(folder.filePath("alexanders.pgn"), games);
    openAndWait(folder.filePath("alexanders.pgn"));
    // The search bar's fields are kept to show that choosing a player does not rewrite them.
    const SearchFields before = window->searchBar()->fields();
    PlayersDialog* dialog = window->showPlayers();
    dialog->filter()->setText("kotov");
    ASSERT_EQ(dialog->shownRows(), 1);
    EXPECT_EQ(dialog->table()->model()->index(0, 1).data().toString(), "3");

    ASSERT_TRUE(enterOnFirstRow(*window, *dialog));
    ASSERT_EQ(window->games()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const pgn_scan::GameRecord game = window->games()->games().record(std::size_t(row));
        // Each listed game must have this player as White or as Black.
        EXPECT_TRUE(game.white == "Alexander Kotov" || game.black == "Alexander Kotov") << row;
    }
    EXPECT_TRUE(window->searchBar()->fields() == before);  // the user's settings stay theirs
}

TEST_F(ExplorerTest, DuplicatesAreListedInGroupsAndLeftOutOfAnExport)
{
    // Game 3 repeats game 1 in other spellings and notation; game 2 has other
    // moves; game 4 repeats game 2 and game 5 repeats game 1 again.
    const QByteArray games =
        "[White \"Kasparov, Garry\"]\n[Black \"Short, N\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
        "[White \"Kasparov, Garry\"]\n[Black \"Short, N\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
        "[White \"Garry Kasparov\"]\n[Black \"Short,Nigel\"]\n[Result \"1-0\"]\n\n1.e2e4 e7e5 2.Ng1-f3 1-0\n\n"
        "[White \"Kasparov G\"]\n[Black \"Short N\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
        "[White \"Kasparov, G.\"]\n[Black \"Short, N.\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
        "[White \"Kasparov, G.\"]\n[Black \"Short, N.\"]\n[Result \"0-1\"]\n\n1. e4 e5 2. Nf3 0-1\n\n";
    // Game 6 has the moves of game 1 but a different result, so it must stay outside the group.
    const QString path = folder.filePath("repeats.pgn");
    writeAll(path, games);
    openAndWait(path);
    ASSERT_EQ(window->games()->rowCount(), 6);

    QSignalSpy found(window.get(), &ExplorerWindow::duplicatesFound);
    RepeatsDialog* dialog = window->findDuplicates();
    ASSERT_TRUE(found.wait(10000));
    // A tree model: one top row per group, and under it one child per game of that group.
    QAbstractItemModel* groups = dialog->groups()->model();
    ASSERT_EQ(groups->rowCount(), 2);
    const auto numbers = [&](int group) {
        QStringList games;
        const QModelIndex top = groups->index(group, 0);
        for (int i = 0; i < groups->rowCount(top); ++i)
            games.append(groups->index(i, 0, top).data().toString());
        return games.join(' ');
    };
    // Groups list their games by number in file order, each group starting with its first game.
    EXPECT_EQ(numbers(0), "No. 1 No. 3 No. 5");
    EXPECT_EQ(numbers(1), "No. 2 No. 4");
    // The group's heading uses its first game's spellings, the result and the number of copies.
    EXPECT_TRUE(groups->index(0, 0).data().toString().startsWith(u"Kasparov, Garry \u2013 Short, N  1-0  (3 copies)"));

    // A game of a group shows in the list.
    emit dialog->groups()->activated(groups->index(1, 3, groups->index(1, 0)));
    EXPECT_EQ(window->table()->currentIndex().row(), 3);

    prompts.saveAnswer = folder.filePath("unique.pgn");
    QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
    // Exporting with duplicates left out keeps the first game of each group. Games 1 and 2 are the
    // text before game 3, and game 6 starts at the last White tag, so games 3, 4 and 5 are
    // dropped.
    window->exportFoundGames(true);
    ASSERT_TRUE(written.wait(10000));
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(readAll(prompts.saveAnswer),
              games.left(games.indexOf("[White \"Garry")) + games.mid(games.lastIndexOf("[White")));
}

TEST_F(ExplorerTest, AFileOpenedGetsColumnsThatFitItsValues)
{
    const QString path = folder.filePath("long.pgn");
    // A 120-character site checks the cap on a column's width.
    const QByteArray site(120, 's');
    writeAll(path, "[Event \"E\"]\n[Site \"" + site +
                       "\"]\n[White \"A very long name of a player, Firstname\"]\n"
                       "[Black \"B\"]\n\n1. e4 *\n");
    openAndWait(path);
    QTableView* table = window->table();
    const QFontMetrics metrics = table->fontMetrics();
    // The White column opens at least wide enough for the whole long name in the table's font.
    EXPECT_GE(table->columnWidth(GameList::White),
              metrics.horizontalAdvance("A very long name of a player, Firstname"));
    EXPECT_LE(table->columnWidth(GameList::Site), 300);  // a very long value is cut, whole in its tooltip

    // A width the user sets stays through later searches.
    table->setColumnWidth(GameList::White, 77);
    searchAndWait();
    EXPECT_EQ(table->columnWidth(GameList::White), 77);
}
