// Playing the chosen file, the window's place and size, and the About window.
#include "programs/file_player/tests/LisvorFixture.h"

#include "qt/shared_ui/Twips.h"
#include "qt/shared_ui/frmAbout.h"

#include <QApplication>
#include <QTest>

namespace {

const QByteArray Header = "[Event \"Test\"]\r\n[Site \"Here\"]\r\n\r\n";

}  // namespace

// The unpadded game is padded with blanks to exactly 65534 bytes and is played. One more blank
// makes 65535 bytes, which gives two messages and no move.
TEST_F(LisvorFixture, FilesBelow65535BytesArePlayedLargerOnesRefused)
{
    QByteArray game = Header + "1.e4 e5 1-0";
    game += QByteArray(65534 - game.size(), ' ');
    const struct {
        QByteArray content;
        std::vector<std::int64_t> codes;
        QStringList messages;
    } cases[] = {
        {game, {1571}, {}},
        {game + ' ', {}, {LoadText(193), LoadText(191)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.size());
        // Each case starts with a fresh window and an empty record of posts, so moveCodes() sees
        // only this case's click.
        window.reset();
        windows.clearPosts();
        const QString path = writeGame(QStringLiteral("sized.pgn"), c.content);
        ASSERT_TRUE(start({path}));
        // Start-up messages are dropped here, so only what the Move click shows is compared.
        dialogs.clear();
        window->Command1->click();
        EXPECT_EQ(moveCodes(), c.codes);
        EXPECT_EQ(dialogs.messages(), c.messages);
    }
    // The window now belongs to the last, refused case, so its stepper never got past position 1.
    EXPECT_EQ(window->playback().stepper.TextPos, 1);  // the refused file stays unopened
}

// Two clicks play e4 and e5. New is then answered with Cancel, which resets the board a second
// time (resets() is 1 at start and 2 after New) but keeps game.pgn open. The next click therefore
// sends 1571 again, as the first click did.
TEST_F(LisvorFixture, NewWithCancelReplaysTheSameFileFromItsStart)
{
    const QString game = writeGame(QStringLiteral("game.pgn"), Header + "1.e4 e5 2.Nf3 1-0");
    ASSERT_TRUE(start({game}));
    dialogs.clear();
    window->Command1->click();
    window->Command1->click();
    EXPECT_EQ(window->txtNa[1]->text(), QStringLiteral("e5"));

    // An empty answer cancels the file dialog that New opens.
    dialogs.openFileAnswers = {QString()};
    window->comNovy->click();
    EXPECT_EQ(resets(), 2);
    EXPECT_EQ(window->txtTah->text(), QStringLiteral("0"));
    EXPECT_TRUE(window->txtNa[1]->text().isEmpty());
    EXPECT_EQ(window->lblSoubor->text(), QStringLiteral("game.pgn"));
    EXPECT_TRUE(window->Command1->isEnabled());
    window->Command1->click();
    EXPECT_EQ(moveCodes(), (std::vector<std::int64_t>{1571, 9764, 1571}));
    EXPECT_EQ(dialogs.messages(), QStringList());
}

// The board window stands at x 40, y 30. After one move and the close, the file holds MainTop
// 1845, MainLeft 7605, BoardTop 30 and BoardLeft 40, in that order.
TEST_F(LisvorFixture, AMoveRecordsBothPlacesForTheNextStart)
{
    windows.window(board).rect = QRect(40, 30, 400, 400);
    const QString game = writeGame(QStringLiteral("game.pgn"));
    ASSERT_TRUE(start({game}));
    window->Command1->click();
    window->close();
    // The window stands at its design place, 7605 and 1845 twips.
    EXPECT_EQ(readSettings(), "1845\r\n7605\r\n30\r\n40\r\n\"" + game.toLocal8Bit() + "\"\r\n");
}

TEST_F(LisvorFixture, MoveHasTheFocusAndTheMoveBoxesCannotBeEdited)
{
    ASSERT_TRUE(start({writeGame(QStringLiteral("game.pgn"))}));
    window->show();
    // The window must be active before the focus widget can be checked.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->Command1);

    // Keys typed into the move boxes change neither their text nor the move number, which stays
    // "0".
    QTest::keyClicks(window->txtNa[0], QStringLiteral("e4"));
    QTest::keyClicks(window->txtTah, QStringLiteral("7"));
    EXPECT_TRUE(window->txtNa[0]->text().isEmpty());
    EXPECT_EQ(window->txtTah->text(), QStringLiteral("0"));
}

TEST_F(LisvorFixture, TheWindowKeepsItsSizeAndReturnsToTheRecordedPlace)
{
    // Top 300 and left 450 twips are recorded; the board has no recorded place.
    writeSettings("300\r\n450\r\n-100\r\n-100\r\n\"\"\r\n");
    ASSERT_TRUE(start({QString()}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QSize size = window->size();
    // QPoint takes x first, so the recorded left comes before the recorded top.
    const QPoint recorded(Twips::toPixels(450, window.get()), Twips::toPixels(300, window.get()));
    EXPECT_EQ(window->frameGeometry().topLeft(), recorded);

    window->resize(size * 2);
    window->move(recorded + QPoint(100, 100));  // moving records nothing
    // Minimising and restoring brings back the original size and the recorded place, undoing the
    // resize and the move.
    window->showMinimized();
    window->showNormal();
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(window->frameGeometry().topLeft(), recorded);

    window->close();
    // Neither the resize nor the move changed the recorded places, so the file is written back
    // byte for byte.
    EXPECT_EQ(readSettings(), "300\r\n450\r\n-100\r\n-100\r\n\"\"\r\n");
}

TEST_F(LisvorFixture, AboutShowsTheLisvorInformationAndClosesWithTheProgram)
{
    ASSERT_TRUE(start({QString()}));
    window->comAbout->click();
    frmAbout* about = frmAbout::current();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The About window is not modal, so it can stay open while the program goes on. It still
    // disappears when the main window closes.
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Lisvor"));
    EXPECT_EQ(about->lblDescription->text(), QStringLiteral("It replays chess games."));
    EXPECT_EQ(window->comAbout->text(), LoadText(222));

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return frmAbout::current() == nullptr; }, 2000));
}
