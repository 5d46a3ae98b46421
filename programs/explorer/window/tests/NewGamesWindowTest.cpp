// The Edit menu's dialogs and Paste in the window, offscreen: the tags edited
// as one step that Undo takes back, a position set up from the board's and a
// FEN or games pasted becoming a new game, and Ctrl+V left to a field that has
// the keys.
#include "lib/chess/GameWriter.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GameSaving.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/PositionEditor.h"
#include "programs/explorer/window/SearchBar.h"
#include "programs/explorer/window/TagsDialog.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "qt/board_view/BoardView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

const QByteArray kGames = "[Event \"One\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
                          "[Event \"Two\"]\n[White \"C\"]\n[Black \"D\"]\n[Result \"*\"]\n\n"
                          "1. e4 e5 (1... c5) 2. Nf3 Nc6 *\n";

// Answers the modal dialog of this kind as soon as it shows, for as long as the test runs.
template <typename Dialog>
class Answering {
public:
    explicit Answering(std::function<void(Dialog&)> answer)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                timer_.stop();
                answered_ = true;
                answer(*dialog);
            }
        });
        timer_.start();
    }

    bool answered() const { return answered_; }

private:
    QTimer timer_;
    bool answered_ = false;
};

void clickOk(QDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

class NewGamesTest : public ExplorerTest {
protected:
    // The file of two games, the second shown, its moves with the keys.
    void openGames()
    {
        path = folder.filePath("games.pgn");
        openActive(path, kGames, 1);
        pane = window->gamePane();
        pane->moveList()->setFocus();
    }
    void press(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(where, key, modifiers); }
    std::string shown() const { return chess::writeGame(pane->game()); }

    QString path;
    GamePane* pane = nullptr;
};

}  // namespace

TEST_F(NewGamesTest, EditTagsIsOneStepThatSetsTheResultAndUndoTakesItBack)
{
    openGames();
    const std::string before = shown();
    {
        Answering<TagsDialog> answer([](TagsDialog& dialog) {
            dialog.rosterField(4)->setText(QStringLiteral("Kasparov"));
            dialog.resultBox()->setCurrentText(QStringLiteral("0-1"));
            clickOk(dialog);
        });
        press(pane->moveList(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // The keys go to the window again, as the window system gives it back its focus.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(pane->game().tag("White"), "Kasparov");
    EXPECT_EQ(pane->game().tag("Result"), "0-1");
    EXPECT_EQ(pane->game().result, "0-1");
    EXPECT_NE(shown().find("2. Nf3 Nc6 0-1"), std::string::npos) << shown();
    EXPECT_TRUE(window->windowTitle().startsWith("games.pgn* ")) << window->windowTitle().toStdString();

    press(pane->moveList(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(pane->modified());
    EXPECT_FALSE(pane->editor().canUndo());

    // OK with nothing changed is no step, though the game lacks roster tags the dialog shows.
    {
        Answering<TagsDialog> answer([](TagsDialog& dialog) { clickOk(dialog); });
        press(pane->moveList(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_FALSE(pane->editor().canUndo());
    EXPECT_FALSE(pane->modified());
}

TEST_F(NewGamesTest, APositionSetUpFromTheBoardsIsANewGame)
{
    openGames();
    pane->goTo(pane->game().mainLine()[2]);  // after 1. e4 e5
    const std::string board = pane->currentPosition().fen();
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    std::string offered;
    {
        Answering<PositionEditor> answer([&](PositionEditor& editor) {
            offered = editor.fenField()->text().toStdString();
            editor.fenField()->selectAll();
            QTest::keyClicks(editor.fenField(), QString::fromStdString(fen));
            clickOk(editor);
        });
        press(pane->moveList(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(offered, board);
    ASSERT_EQ(pane->game().nodes.size(), 1u);
    EXPECT_EQ(pane->currentPosition().fen(), fen);
    EXPECT_TRUE(window->saving()->origin().file.isEmpty());
    EXPECT_FALSE(window->table()->currentIndex().isValid());
}

TEST_F(NewGamesTest, CtrlVWhereTheGameIsStartsANewGameFromAFenOrTheFirstOfTheGamesPasted)
{
    openGames();
    const std::string fen = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";
    struct Case {
        const char* what;
        QString clipboard;
        bool atBoard;                      // Ctrl+V at the board, else at the move list
        Prompts::SaveChoice changesShown;  // what becomes of the changes of the game shown
        std::string pasted;                // the new game's start and moves; empty: the game shown stays
        const char* status;
    };
    const Case cases[] = {
        {"a FEN", QString::fromStdString(fen), false, Prompts::SaveChoice::Discard, fen + " *",
         "A new game from the position pasted."},
        {"two games", QString::fromUtf8(kGames), true, Prompts::SaveChoice::Discard,
         chess::Position::starting().fen() + " 1. d4 d5 1-0", "2 games pasted; the first is shown."},
        {"neither", QStringLiteral("Kasparov won"), false, Prompts::SaveChoice::Discard, "",
         "Nothing pasted. The text is neither a position in FEN nor games in PGN."},
        {"the changes shown kept", QString::fromStdString(fen), false, Prompts::SaveChoice::Cancel, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->newGame();  // the second game afresh, changed
        chooseRow(1);
        pane->toEnd();
        pane->playMove(pane->currentPosition().legalMoves().front());
        const std::string before = shown();
        prompts.saveChoice = c.changesShown;
        window->say(QString());
        QApplication::clipboard()->setText(c.clipboard);
        QWidget* where = c.atBoard ? static_cast<QWidget*>(pane->board()) : pane->moveList();
        where->setFocus();
        press(where, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(window->statusText().toStdString(), c.status);
        if (c.pasted.empty()) {
            EXPECT_EQ(shown(), before);
            EXPECT_TRUE(pane->modified());
        } else {
            // A new game: none of the file's, nothing to save until it changes.
            const std::string text = shown();
            EXPECT_EQ(pane->game().nodes.front().position.fen() + " " + text.substr(text.find("\n\n") + 2),
                      c.pasted + "\n\n");
            EXPECT_FALSE(pane->modified());
            EXPECT_TRUE(window->saving()->origin().file.isEmpty());
            EXPECT_FALSE(window->table()->currentIndex().isValid());
        }
        prompts.saveChoice = Prompts::SaveChoice::Discard;
    }

    // In a search field Ctrl+V is the field's; in the list of games, nobody's.
    window->newGame();
    chooseRow(1);
    const std::string second = shown();
    QLineEdit* field = window->searchBar()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->clear();
    QApplication::clipboard()->setText(QString::fromStdString(fen));
    press(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text().toStdString(), fen);
    window->table()->setFocus();
    press(window->table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), second);
}
