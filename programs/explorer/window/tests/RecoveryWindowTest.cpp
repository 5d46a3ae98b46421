// Changes not saved, kept for the next start, offscreen: kept while the game
// shown has them and gone once they are saved, undone or given up; a new
// window over the same settings, as after a crash, brings the game back as the
// change of its file's game, or as a new game when its file has changed.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/pgn_scan/PgnScan.h"
#include "programs/explorer/logic/RecoveryFile.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GameSaving.h"
#include "programs/explorer/window/RecoveryWiring.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"

#include <QApplication>

namespace {

const QByteArray kGames = "[Event \"One\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
                          "[Event \"Two\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"*\"]\n\n"
                          "1. e4 e5 (1... c5) 2. Nf3 Nc6 *\n\n"
                          "[Event \"Three\"]\n[White \"E\"]\n[Black \"F\"]\n[Result \"0-1\"]\n\n1. c4 e5 0-1\n";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecoveryTest : public ExplorerTest {
protected:
    // The file of three games, its second shown with a move played at its end.
    void editSecondGame()
    {
        path = folder.filePath("games.pgn");
        writeAll(path, kGames);
        pgn_scan::scanFile(path.toStdString(), {}, [&](const pgn_scan::GameRecord& game) { games.push_back(game); });
        ASSERT_EQ(games.size(), 3u);
        window->recovery()->setKeepDelay(1);
        openAndWait(path);
        chooseRow(1);
        original = chess::writeGame(pane()->game());
        pane()->toEnd();
        pane()->playMove(pane()->currentPosition().legalMoves().front());
        edited = chess::writeGame(pane()->game());
    }
    GamePane* pane() const { return window->gamePane(); }
    QString kept() const { return window->recovery()->path(); }
    bool keptSoon() const
    {
        return QTest::qWaitFor([&] { return QFile::exists(kept()); }, 5000);
    }
    // A new window, as at the start after a crash, answering the offer; the game it shows once shown.
    void startAgain(bool restore)
    {
        openWindow();
        prompts.questions.clear();
        prompts.restore = restore;
        window->offerRecovery();
        if (restore)
            ASSERT_TRUE(QTest::qWaitFor([&] { return pane()->modified(); }, 10000));
    }

    QString path;
    std::vector<pgn_scan::GameRecord> games;
    std::string original, edited;
};

}  // namespace

TEST_F(RecoveryTest, TheGameIsKeptWhileItHasChangesAndClearedOnceSavedUndoneOrQuitCleanly)
{
    editSecondGame();
    ASSERT_TRUE(keptSoon());
    const RecoveryEntry entry{path, FileStamp::of(path), GameList::Place{games[1].offset, games[1].length}, edited};
    EXPECT_EQ(RecoveryFile(kept()).pending(), entry);
    EXPECT_EQ(QFileInfo(kept()).absolutePath().toStdString(), folder.path().toStdString());  // beside the settings

    pane()->undo();
    EXPECT_FALSE(QFile::exists(kept()));
    pane()->redo();
    ASSERT_TRUE(keptSoon());
    window->saveGame();
    EXPECT_FALSE(QFile::exists(kept()));

    pane()->playMove(pane()->currentPosition().legalMoves().front());
    ASSERT_TRUE(keptSoon());
    prompts.saveChoice = Prompts::SaveChoice::Discard;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(kept()));
}

TEST_F(RecoveryTest, ANewStartBringsTheGameBackAsTheChangeOfItsFilesGame)
{
    editSecondGame();
    ASSERT_TRUE(keptSoon());
    startAgain(true);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains("C \u2013 D in games.pgn")) << prompts.questions[0].toStdString();
    EXPECT_EQ(window->file(), path);
    EXPECT_EQ(chess::writeGame(pane()->game()), edited);
    EXPECT_TRUE(window->windowTitle().startsWith("games.pgn* ")) << window->windowTitle().toStdString();
    EXPECT_EQ(window->saving()->origin().place.offset, games[1].offset);

    // Undo shows the game as its file has it; Save writes the change in its place.
    pane()->undo();
    EXPECT_EQ(chess::writeGame(pane()->game()), original);
    EXPECT_FALSE(pane()->modified());
    pane()->redo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->searching(); }, 10000));
    window->saveGame();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    const QByteArray now = readAll(path);
    EXPECT_EQ(now.left(qsizetype(games[1].offset)), kGames.left(qsizetype(games[1].offset)));
    EXPECT_TRUE(now.endsWith(kGames.mid(qsizetype(games[2].offset))));
    EXPECT_EQ(chess::writeGame(chess::readGame(now.mid(qsizetype(games[1].offset)).toStdString())), edited);
    EXPECT_FALSE(QFile::exists(kept()));
}

TEST_F(RecoveryTest, AGameWhoseFileChangedComesBackAsANewGameAndDiscardGivesItUp)
{
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool restore;
    };
    const Case cases[] = {
        {"its file changed", [this] { writeAll(path, kGames + "\n"); }, true},
        {"its file gone", [this] { QFile::remove(path); }, true},
        {"a new game",
         [this] {
             window->showNewGame(chess::readGame(edited));
             pane()->playMove(pane()->currentPosition().legalMoves().front());
             edited = chess::writeGame(pane()->game());
         },
         true},
        {"discarded", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWindow();
        games.clear();
        editSecondGame();
        c.meanwhile();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return RecoveryFile(kept()).pending() && RecoveryFile(kept()).pending()->pgn == edited; }, 5000));
        startAgain(c.restore);
        EXPECT_EQ(prompts.questions.size(), 1);
        EXPECT_TRUE(window->file().isEmpty());
        if (!c.restore) {
            EXPECT_FALSE(pane()->hasGame());
            EXPECT_FALSE(QFile::exists(kept()));
            continue;
        }
        EXPECT_EQ(chess::writeGame(pane()->game()), edited);
        EXPECT_TRUE(window->saving()->origin().file.isEmpty());
        EXPECT_TRUE(window->windowTitle().startsWith("*")) << window->windowTitle().toStdString();
        pane()->undo();
        EXPECT_EQ(pane()->game().nodes.size(), 1u);  // the new game before the change
        EXPECT_FALSE(pane()->modified());
        EXPECT_FALSE(QFile::exists(kept()));  // nothing left to bring back
    }
}
