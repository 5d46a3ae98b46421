// The game shown as the user changes and saves it, offscreen: each change by
// its keys, Undo and Redo, the title's mark and the question before changes
// would be lost, and saving in place, held to a new scan of the file written.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"
#include "lib/pgn_scan/PgnScan.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GamesModel.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "qt/board_view/BoardView.h"
#include "testing/GameTreePaths.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <sstream>

namespace {

// Three games, each with its own Event, players and Result; the tests open row 1, the second,
// whose movetext nests a variation inside a variation so that every edit below has a branch to
// work on.
const QByteArray kGames = "[Event \"One\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
                          "[Event \"Two\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"*\"]\n\n"
                          "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *\n\n"
                          "[Event \"Three\"]\n[White \"E\"]\n[Black \"F\"]\n[Result \"0-1\"]\n\n1. c4 e5 0-1\n";
// The second game's movetext exactly as movesOf gives it back, which is also how it stands in
// kGames; each Undo must return the game to this string.
const std::string kMoves = "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *";

// A file that cannot be opened reads as an empty array, so a save that wrote nothing fails the
// comparison instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh scan of the file as it is on disk, with default options; its offsets and lengths are
// what the list, the bookmarks and the saved bytes are held to.
std::vector<pgn_scan::GameRecord> scanned(const QString& path)
{
    std::vector<pgn_scan::GameRecord> games;
    pgn_scan::scanFile(path.toStdString(), {}, [&](const pgn_scan::GameRecord& game) { games.push_back(game); });
    return games;
}

// Tests that skip openGames set path and pane themselves; moves is used only after openGames has
// set it.
class EditingTest : public ExplorerTest {
protected:
    // The file of three games, its second shown, the window active for keys.
    void openGames()
    {
        path = folder.filePath("games.pgn");
        // Opens the file into a window made active and shows row 1, the game of kMoves.
        openActive(path, kGames, 1);
        pane = window->gamePane();
        moves = pane->moveList();
        // Key clicks go to the move list, so it must hold the focus before any typing.
        moves->setFocus();
    }
    // The path is the moves from the start, separated by spaces, and an empty path is the start
    // itself; nodeAt gives a negative number when there is no such line.
    void goTo(const std::string& path)
    {
        const int node = nodeAt(pane->game(), path);
        // A failed ASSERT here leaves only this helper, so the test goes on and reports whatever
        // fails after it.
        ASSERT_GE(node, 0) << path;
        pane->goTo(node);
    }
    // Typing is held until Return, which plays the move or sets the mark that was typed.
    void type(const char* text)
    {
        QTest::keyClicks(moves, text);
        QTest::keyClick(moves, Qt::Key_Return);
    }

    QString path;
    GamePane* pane = nullptr;
    QWidget* moves = nullptr;
};

}  // namespace

TEST_F(EditingTest, EachChangeByItsKeysIsOneStepThatUndoAndRedoTakeBackAndMakeAgain)
{
    openGames();
    ASSERT_EQ(movesOf(pane->game()), kMoves);
    // at is the line shown before the keys are pressed and shown is the line expected to be
    // current after them; moves is the whole movetext after the change.
    struct Case {
        const char* at;
        std::function<void()> keys;
        std::string moves;  // after it
        const char* shown;
    };
    // Each case is stored and run later, so the key and its modifiers are captured by value.
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [this, key, modifiers] { QTest::keyClick(moves, key, modifiers); };
    };
    // As the cases show: Ctrl+Shift+Up makes the variation the main line, Ctrl+Up moves it one
    // place earlier among its siblings, Delete removes the variation and shows its parent,
    // Ctrl+Delete cuts the moves after the current one, Ctrl+Shift+Delete cuts the moves before it
    // and leaves the start shown, and Ctrl+K or Ctrl+Shift+K sets a comment after or before the
    // move.
    const Case cases[] = {
        // F flips the board in the list; here it begins a move.
        {"e4 e5", [&] { type("f4"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 (2. f4) 2... Nc6 3. Bb5 *", "e4 e5 f4"},
        {"e4 e5 Nf3 Nc6 Bb5", [&] { type("a7a6"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 a6 *", "e4 e5 Nf3 Nc6 Bb5 a6"},
        {"e4 e5 Nf3", [&] { type("!?"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 $5 Nc6 3. Bb5 *", "e4 e5 Nf3"},
        {"e4 e5 Nf3 Nc6 Bb5", [&] { type("+="); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 $14 *", "e4 e5 Nf3 Nc6 Bb5"},
        {"e4 c5 Nf3", key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier),
         "1. e4 c5 (1... e5 2. Nf3 Nc6 3. Bb5) (1... e6) 2. Nf3 (2. c3 d5) 2... d6 *", "e4 c5 Nf3"},
        {"e4 e6", key(Qt::Key_Up, Qt::ControlModifier),
         "1. e4 e5 (1... e6) (1... c5 2. Nf3 (2. c3 d5) 2... d6) 2. Nf3 Nc6 3. Bb5 *", "e4 e6"},
        {"e4 c5 c3 d5", key(Qt::Key_Delete), "1. e4 e5 (1... c5 2. Nf3 d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 c5"},
        {"e4 e5 Nf3", key(Qt::Key_Delete, Qt::ControlModifier),
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 *", "e4 e5 Nf3"},
        {"e4 e5", key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier), "2. Nf3 Nc6 3. Bb5 *", ""},
        {"e4 e5 Nf3",
         [&] {
             // The answer holds a newline, and the movetext is expected with a space in its place.
             prompts.answer = QStringLiteral("The main\nline");
             QTest::keyClick(moves, Qt::Key_K, Qt::ControlModifier);
         },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 {The main line} 2... Nc6 3. Bb5 *",
         "e4 e5 Nf3"},
        {"e4 e6",
         [&] {
             prompts.answer = QStringLiteral("French");
             QTest::keyClick(moves, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
         },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) ({French} 1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 e6"},
    };
    // Every case ends undone, so each one starts again from kMoves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        goTo(c.at);
        // Kept so that Undo can be checked to bring back the node that was current, and not just
        // the moves.
        const int at = pane->currentNode();
        c.keys();
        EXPECT_EQ(movesOf(pane->game()), c.moves);
        EXPECT_EQ(pane->currentNode(), nodeAt(pane->game(), c.shown));
        // A game with changes shows its file name followed by a star in the title.
        EXPECT_TRUE(window->windowTitle().startsWith("games.pgn* ")) << window->windowTitle().toStdString();
        // Typing f4 starts with F, the key that otherwise flips the board; this check proves it
        // went into the move.
        EXPECT_FALSE(pane->board()->flipped());

        QTest::keyClick(moves, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(movesOf(pane->game()), kMoves);
        EXPECT_EQ(pane->currentNode(), at);
        EXPECT_TRUE(window->windowTitle().startsWith("games.pgn ")) << window->windowTitle().toStdString();
        // Redo must make the very same change again.
        QTest::keyClick(moves, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(movesOf(pane->game()), c.moves);
        // Undone once more, so the next case and the checks after the loop see the game as it was
        // read.
        QTest::keyClick(moves, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_FALSE(pane->modified());
    // Undo and Redo touch only the game in memory; the file still holds the bytes it had.
    EXPECT_EQ(readAll(path), kGames);  // nothing is written unless saved
}

TEST_F(EditingTest, WhatIsTypedIsShownAndAMoveThatIsNoneSaysWhy)
{
    openGames();
    goTo("e4 e5");
    QLabel* typed = pane->typedLabel();
    QTest::keyClicks(moves, "Nf");
    // Letters typed so far are shown in the label before Return is pressed.
    EXPECT_TRUE(typed->isVisible());
    EXPECT_TRUE(typed->text().contains("Nf")) << typed->text().toStdString();
    // Escape drops what was typed and leaves the current move where it was.
    QTest::keyClick(moves, Qt::Key_Escape);
    EXPECT_FALSE(typed->isVisible());
    EXPECT_EQ(pane->currentNode(), nodeAt(pane->game(), "e4 e5"));

    // No white knight reaches f5 after 1. e4 e5, so the label gives the reason, naming the knight,
    // and the game stays as it was.
    type("Nf5");
    EXPECT_TRUE(typed->isVisible());
    EXPECT_TRUE(typed->text().contains("knight")) << typed->text().toStdString();
    EXPECT_EQ(movesOf(pane->game()), kMoves);
    EXPECT_FALSE(pane->modified());

    // The game's own move typed is followed; Backspace takes back a letter.
    QTest::keyClicks(moves, "Nf3x");
    QTest::keyClick(moves, Qt::Key_Backspace);
    QTest::keyClick(moves, Qt::Key_Return);
    EXPECT_EQ(pane->currentNode(), nodeAt(pane->game(), "e4 e5 Nf3"));
    EXPECT_FALSE(pane->modified());
    // With nothing typed, Backspace steps back as before.
    QTest::keyClick(moves, Qt::Key_Backspace);
    EXPECT_EQ(pane->currentNode(), nodeAt(pane->game(), "e4 e5"));
}

TEST_F(EditingTest, SaveWritesTheGameInItsPlaceAndTheListAndBookmarksFollowTheGamesAfterIt)
{
    path = folder.filePath("tarrasch.pgn");
    const QByteArray before = readAll(sourceFile("tarrasch7games.pgn"));
    // A copy in the test folder, because saving rewrites the file in place.
    writeAll(path, before);
    const auto was = scanned(path);
    ASSERT_EQ(was.size(), 7u);
    openAndWait(path);
    chooseRow(4);
    // The bookmark takes the prompt's answer as its name; it marks game 4, after the one to be
    // saved, so its offset must move.
    prompts.answer = QStringLiteral("Later");
    window->bookmarkGame();
    chooseRow(1);
    pane = window->gamePane();

    // A move at the end and another result, saved.
    pane->toEnd();
    const std::vector<chess::Move> legal = pane->currentPosition().legalMoves();
    ASSERT_FALSE(legal.empty());
    // Any legal move will do; it is played after the last move, so the saved game grows longer.
    pane->playMove(legal.front());
    pane->edit([](GameEditor& editor, int node) { return editor.setResult(node, "1/2-1/2"); });
    EXPECT_TRUE(window->windowTitle().startsWith("tarrasch.pgn* "));
    window->saveGame();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    EXPECT_FALSE(pane->modified());
    EXPECT_TRUE(window->windowTitle().startsWith("tarrasch.pgn ")) << window->windowTitle().toStdString();

    // Every other byte stays, the game reads back as shown, and the list and
    // the bookmark find the games where a new scan does.
    const QByteArray after = readAll(path);
    const auto now = scanned(path);
    ASSERT_EQ(now.size(), 7u);
    // The bytes before the saved game stay exactly as they were.
    EXPECT_EQ(after.left(qsizetype(was[1].offset)), before.left(qsizetype(was[1].offset)));
    // The games after it keep their bytes but start at a new offset, because the saved game has
    // grown; the next check makes sure it has.
    EXPECT_EQ(after.mid(qsizetype(now[2].offset)), before.mid(qsizetype(was[2].offset)));
    EXPECT_NE(now[2].offset, was[2].offset);
    const auto savedText = [&] { return readAll(path).mid(qsizetype(now[1].offset), qsizetype(now[1].length)); };
    EXPECT_EQ(movesOf(chess::readGame(savedText().toStdString())), movesOf(pane->game()));
    EXPECT_EQ(now[1].result, "1/2-1/2");
    const GameList& list = window->games()->games();
    // The list's place for each row must agree with the new scan, including the rows before the
    // saved game.
    for (std::size_t row = 0; row < now.size(); ++row) {
        EXPECT_EQ(list.place(row).offset, now[row].offset) << row;
        EXPECT_EQ(list.place(row).length, now[row].length) << row;
    }
    EXPECT_EQ(window->games()->index(1, GameList::Result).data().toString(), "1/2-1/2");
    ASSERT_EQ(window->bookmarks().size(), 1);
    EXPECT_EQ(window->bookmarks()[0].offset, now[4].offset);
    // The work on the list reads the file as it now is: the games export whole.
    prompts.saveAnswer = folder.filePath("all.pgn");
    {
        // Export runs in the background and reports its end with the signal; it is given ten
        // seconds.
        QSignalSpy written(window.get(), &ExplorerWindow::exportFinished);
        window->exportFoundGames();
        ASSERT_TRUE(written.wait(10000));
    }
    // Exported whole, the found games equal the file as rewritten, which shows the export read the
    // new offsets.
    EXPECT_EQ(readAll(prompts.saveAnswer), after);

    // Saved again from where it now lies; a later game opens from its new place.
    pane->playMove(pane->currentPosition().legalMoves().front());
    // A key shortcut needs the window active and the move list focused, which the earlier direct
    // calls did not need.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pane->moveList()->setFocus();
    QTest::keyClick(pane->moveList(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    const auto again = scanned(path);
    // The second save starts from the offset the first save left behind, and again leaves every
    // later game's bytes as they were.
    EXPECT_EQ(readAll(path).mid(qsizetype(again[2].offset)), before.mid(qsizetype(was[2].offset)));
    EXPECT_EQ(chess::readGame(readAll(path).mid(qsizetype(again[1].offset), qsizetype(again[1].length)).toStdString())
                  .mainLine()
                  .size(),
              pane->game().mainLine().size());
    chooseRow(4);
    // Game 4 opens from its moved offset; its tags must match those of the new scan.
    EXPECT_TRUE(window->gamePane()->hasGame());
    EXPECT_EQ(window->gamePane()->game().tag("White"), again[4].white);
    EXPECT_EQ(window->gamePane()->game().tag("Round"), again[4].round);
}

TEST_F(EditingTest, AGameThatCannotBeWrittenInPlaceIsOfferedAsANewFileAndNothingElseIsWritten)
{
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const QString& path)> meanwhile;
        const char* question;
    };
    const Case cases[] = {
        {"the file changed", "games.pgn", [](const QString& path) { writeAll(path, kGames + "\n"); }, "changed"},
        {"a compressed file", "games.pgn.gz", [](const QString&) {}, "compressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path = folder.filePath(c.file);
        writeAll(folder.filePath("games.pgn"), kGames);
        if (QString(c.file).endsWith(".gz")) {
            // gzip -k keeps games.pgn and -f replaces any .gz left from an earlier run; a non-zero
            // exit status means no compressed file was made.
            ASSERT_EQ(std::system(("gzip -kf '" + folder.filePath("games.pgn").toStdString() + "'").c_str()), 0);
        }
        openAndWait(path);
        chooseRow(1);
        pane = window->gamePane();
        pane->toEnd();
        pane->playMove(pane->currentPosition().legalMoves().front());
        // The change on disk comes after the edit and just before the save, as it would if another
        // program wrote the file.
        c.meanwhile(path);
        const QByteArray there = readAll(path);
        prompts.questions.clear();
        // Yes accepts the offer of a new file, and saveAnswer names that file.
        prompts.yes = true;
        prompts.saveAnswer = folder.filePath("copy.pgn");
        window->saveGame();
        ASSERT_EQ(prompts.questions.size(), 1);
        EXPECT_TRUE(prompts.questions[0].contains(c.question)) << prompts.questions[0].toStdString();
        // The file that could not be written in place keeps the bytes it had just before the save.
        EXPECT_EQ(readAll(path), there);
        // The new file holds only this game, exactly as writeGame writes it.
        EXPECT_EQ(readAll(prompts.saveAnswer), QByteArray::fromStdString(chess::writeGame(pane->game())));
        EXPECT_FALSE(pane->modified());
        // Removed so that the next case cannot pass on the copy made here.
        QFile::remove(prompts.saveAnswer);
    }
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

TEST_F(EditingTest, ChoosingAnotherGameAsksFirstAndCancelKeepsTheGameAndItsRow)
{
    openGames();
    goTo("e4 e5 Nf3 Nc6 Bb5");
    type("a6");
    ASSERT_TRUE(pane->modified());
    const std::string edited = chess::writeGame(pane->game());

    // Cancel: the game stays with its change, its row current again.
    prompts.saveChoice = Prompts::SaveChoice::Cancel;
    // Set on the table directly, so the question comes from the change of row itself.
    window->table()->setCurrentIndex(window->games()->index(2, 0));
    ASSERT_EQ(prompts.questions.size(), 1);
    // The row returns to 1 some time after Cancel, so the test waits for it, up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->table()->currentIndex().row() == 1; }, 2000));
    EXPECT_EQ(chess::writeGame(pane->game()), edited);
    EXPECT_TRUE(window->windowTitle().contains('*'));

    // Save: written, then the game chosen is shown from its new place.
    prompts.saveChoice = Prompts::SaveChoice::Save;
    chooseRow(2);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(pane->game().tag("Event"), "Three");
    // Save wrote the game in place before the other game was shown.
    EXPECT_TRUE(readAll(path).contains("3. Bb5 a6 *"));
    EXPECT_FALSE(window->windowTitle().contains('*'));

    // Discard: nothing written.
    const QByteArray saved = readAll(path);
    pane->playMove(pane->currentPosition().legalMoves().front());
    prompts.saveChoice = Prompts::SaveChoice::Discard;
    chooseRow(0);
    EXPECT_EQ(prompts.questions.size(), 3);
    // Discard drops the extra move; the file holds the bytes of the last save.
    EXPECT_EQ(readAll(path), saved);
    EXPECT_EQ(pane->game().tag("Event"), "One");
    // The game just opened has no change, so moving away from it asks nothing.
    chooseRow(2);  // unchanged: nothing asked
    EXPECT_EQ(prompts.questions.size(), 3);
}

TEST_F(EditingTest, MovesFromTheEmptyBoardAreCopiedAndANewGameIsSavedAsANewFile)
{
    GamePane* scratch = window->gamePane();
    // The SAN is assumed to parse; each move is played from the position currently shown.
    const auto play = [&](const char* san) { scratch->playMove(*chess::parseSan(scratch->currentPosition(), san)); };
    play("e4");
    play("c5");
    // Cleared first, so text left from an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    window->copyPgn();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("1. e4 c5 *")) << QApplication::clipboard()->text().toStdString();
    // Moves tried on the empty board are no game to ask about.
    EXPECT_FALSE(window->windowTitle().contains('*'));
    window->newGame();
    // Moves tried on the empty board are no game, so New asks nothing.
    EXPECT_TRUE(prompts.questions.isEmpty());

    // A new game is: Save with no file of its own is Save As.
    play("e4");
    play("c5");
    // After New, the moves make a game of their own, and with no file name the title starts with
    // the star.
    EXPECT_TRUE(window->windowTitle().startsWith('*')) << window->windowTitle().toStdString();
    prompts.saveChoice = Prompts::SaveChoice::Save;
    prompts.saveAnswer = folder.filePath("new.pgn");
    // Save chosen at the question, for a game with no file, is Save As to saveAnswer.
    window->newGame();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(readAll(prompts.saveAnswer).contains("1. e4 c5 *"));
    // Only the starting node remains: the new game begins empty and unmodified.
    EXPECT_EQ(scratch->game().nodes.size(), 1u);
    EXPECT_FALSE(scratch->modified());

    // Appended to that file, the next new game is its second.
    play("d4");
    // Appending to the file just written makes the new game its second, found after the first by a
    // fresh scan.
    prompts.appendAnswer = prompts.saveAnswer;
    window->appendGameToFile();
    const auto games = scanned(prompts.saveAnswer);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_TRUE(readAll(prompts.saveAnswer).mid(qsizetype(games[1].offset)).contains("1. d4 *"));
    EXPECT_FALSE(scratch->modified());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}
