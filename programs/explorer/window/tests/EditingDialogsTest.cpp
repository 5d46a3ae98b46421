// The dialogs that edit a game, offscreen, driven with keys and clicks as a
// user drives them: each refuses what cannot be written or played from,
// saying why, and gives back what was set once it can be.
#include "lib/chess/GameReader.h"
#include "programs/explorer/window/PositionEditor.h"
#include "programs/explorer/window/TagsDialog.h"
#include "qt/board_view/BoardView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void clickOk(QDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

chess::Square square(const char* name)
{
    return chess::squareAt(name[0] - 'a', name[1] - '1');
}

}  // namespace

TEST(TagsDialog, EditsTheRosterAndOtherTagsRefusingWhatPgnCannotHold)
{
    const chess::Game game = chess::readGame("[Event \"Club\"]\n[Date \"1993.09.07\"]\n[White \"Short\"]\n"
                                             "[ECO \"B90\"]\n[Opening \"Sicilian\"]\n\n1. e4 c5 *\n");
    TagsDialog dialog(game);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.rosterField(1)->text(), "?");  // the roster whole, a tag not there as not known
    EXPECT_EQ(dialog.resultBox()->currentText(), "*");
    ASSERT_EQ(dialog.others()->rowCount(), 2);

    // A month that is none: Enter is OK, refused with the reason.
    QLineEdit* date = dialog.rosterField(kDateTag);
    retype(date, QStringLiteral("1993.13.07"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.reason()->text(), "The Date's month \"13\" is not 01 to 12 or ??.");
    retype(date, QStringLiteral("1993.09.??"));

    dialog.resultBox()->setFocus();
    QTest::keyClick(dialog.resultBox(), Qt::Key_Up);  // from * to 1/2-1/2

    // A tag added: its name, Tab to its value, Enter.
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Annotator"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nunn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // ECO removed: its row clicked, then Remove.
    QTableWidget* table = dialog.others();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QTest::mouseClick(dialog.removeButton(), Qt::LeftButton);

    clickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.reason()->text().toStdString();
    const Tags edited = {{"Event", "Club"},     {"Site", "?"},           {"Date", "1993.09.??"},
                         {"Round", "?"},        {"White", "Short"},      {"Black", "?"},
                         {"Result", "1/2-1/2"}, {"Opening", "Sicilian"}, {"Annotator", "Nunn"}};
    EXPECT_EQ(dialog.tags(), edited);
}

TEST(PositionEditor, SetsUpAPositionWithClicksDragsAndFen)
{
    PositionEditor editor(chess::Position::starting());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    BoardView* board = editor.board();
    const auto at = [&](const char* name) { return board->squareRect(square(name)).center().toPoint(); };
    const auto click = [&](const char* name, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(board, button, {}, at(name));
    };
    const auto drag = [&](const char* from, const char* to) {
        QTest::mousePress(board, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(board, at(to));
        QTest::mouseRelease(board, Qt::LeftButton, {}, at(to));
    };
    const auto choose = [&](chess::PieceKind kind, chess::Colour colour) {
        QTest::mouseClick(editor.paletteButton({kind, colour}), Qt::LeftButton);
    };
    const auto fen = [&] { return editor.fenField()->text().toStdString(); };
    const auto reason = [&] { return editor.reason()->text().toStdString(); };
    using chess::Colour;
    using chess::PieceKind;
    EXPECT_EQ(fen(), chess::Position::starting().fen());

    QTest::mouseClick(editor.clearButton(), Qt::LeftButton);
    EXPECT_EQ(fen(), "8/8/8/8/8/8/8/8 w - - 0 1");
    clickOk(editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(reason(), "White has no king.");

    choose(PieceKind::King, Colour::White);
    click("e1");
    choose(PieceKind::King, Colour::Black);
    click("e8");
    choose(PieceKind::Rook, Colour::White);
    click("a1");
    click("h1");
    choose(PieceKind::Pawn, Colour::Black);
    click("d8");
    EXPECT_EQ(reason(), "Black pawn on the last rank (d8).");
    click("d8");  // the same piece again takes it off
    click("d4");
    EXPECT_EQ(fen(), "4k3/8/8/8/3p4/8/8/R3K2R w - - 0 1");
    EXPECT_EQ(reason(), "");

    // Castling rights need the rook in its corner.
    QTest::mouseClick(editor.castlingBox(0), Qt::LeftButton);
    QTest::mouseClick(editor.castlingBox(1), Qt::LeftButton);
    drag("h1", "h2");
    EXPECT_EQ(fen(), "4k3/8/8/8/3p4/8/7R/R3K3 w KQ - 0 1");
    clickOk(editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(reason(), "Castling right K without its rook.");
    click("h2", Qt::RightButton);  // the right button empties a square
    QTest::mouseClick(editor.castlingBox(0), Qt::LeftButton);

    // Black to move after e2-e4: the en passant square follows the pawn's double step.
    choose(PieceKind::Pawn, Colour::White);
    click("e4");
    QTest::mouseClick(editor.blackToMove(), Qt::LeftButton);
    editor.enPassantBox()->setFocus();
    for (int file = 0; file <= 4; ++file)
        QTest::keyClick(editor.enPassantBox(), Qt::Key_Down);
    EXPECT_EQ(fen(), "4k3/8/8/8/3pP3/8/8/R3K3 b Q e3 0 1");
    EXPECT_EQ(reason(), "");
    drag("e4", "e5");
    EXPECT_EQ(reason(), "En passant square e3 does not follow a pawn's double step.");
    drag("e5", "e4");
    choose(PieceKind::Knight, Colour::White);
    click("e2");  // where the pawn came from
    EXPECT_EQ(reason(), "En passant square e3 does not follow a pawn's double step.");
    QTest::mouseClick(editor.paletteButton({}), Qt::LeftButton);  // the eraser
    click("e2");
    drag("e8", "h8");
    EXPECT_EQ(fen(), "7k/8/8/8/3pP3/8/8/R3K3 b Q e3 0 1");
    EXPECT_EQ(reason(), "");

    // A FEN typed that does not read says why and leaves the board; one that reads sets it.
    retype(editor.fenField(), QStringLiteral("8/8/8 w"));
    EXPECT_EQ(reason().rfind("The FEN does not read: ", 0), 0u) << reason();
    EXPECT_EQ(board->position().at(square("e1")), (chess::Piece{PieceKind::King, Colour::White}));
    clickOk(editor);
    EXPECT_TRUE(editor.isVisible());
    const QString typed = QStringLiteral("r3k2r/8/8/8/8/8/8/4K3 w kq - 5 40");
    retype(editor.fenField(), typed);
    EXPECT_EQ(reason(), "");
    EXPECT_EQ(board->position().at(square("a8")), (chess::Piece{PieceKind::Rook, Colour::Black}));
    EXPECT_FALSE(editor.blackToMove()->isChecked());
    EXPECT_TRUE(editor.castlingBox(2)->isChecked() && editor.castlingBox(3)->isChecked());
    EXPECT_EQ(editor.moveNumberBox()->value(), 40);
    QTest::keyClick(editor.fenField(), Qt::Key_Return);
    ASSERT_EQ(editor.result(), QDialog::Accepted) << reason();
    EXPECT_EQ(editor.position().fen(), typed.toStdString());
}

TEST(EditingDialogs, FitAScreenOf1024By768)
{
    const chess::Game game = chess::readGame("[Event \"Club\"]\n\n1. e4 *\n");
    TagsDialog tags(game);
    PositionEditor editor(chess::Position::starting());
    for (QDialog* dialog : {static_cast<QDialog*>(&tags), static_cast<QDialog*>(&editor)}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Less the window manager's frame and a panel.
        EXPECT_LE(dialog->minimumSizeHint().width(), 1024 - 16) << dialog->windowTitle().toStdString();
        EXPECT_LE(dialog->minimumSizeHint().height(), 768 - 40 - 32) << dialog->windowTitle().toStdString();
        const QSize room = dialog->screen()->availableGeometry().size();
        EXPECT_LE(dialog->frameGeometry().width(), room.width());
        EXPECT_LE(dialog->frameGeometry().height(), room.height());
    }
    // The board takes the room it is given: a board of 400 pixels at least on the first size.
    EXPECT_GE(std::min(editor.board()->width(), editor.board()->height()), 400);
}
