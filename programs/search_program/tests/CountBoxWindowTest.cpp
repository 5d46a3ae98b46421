/*
 * Drives the main window's count box with three found games: how leaving it corrects the number,
 * how a double-click steps back, and how Display text, Move and the access keys use the chosen
 * game. Each test starts with all three games found and the dialog record cleared.
 */
#include "programs/search_program/tests/TarnelFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace {

// Sends a plain focus-out with a chosen reason, Tab by default, since only some reasons make the
// window check the box.
void leave(QWidget* box, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
}

}  // namespace

class FoundGamesTest : public TarnelFixture {
protected:
    void SetUp() override
    {
        TarnelFixture::SetUp();
        // Three games with the same White value, so the search finds exactly 3.
        writeDatabase(game("Carlsen", "1.e4 e5 1-0", "\n") + game("Carlsen", "1.d4 d5 0-1", "\n") +
                      game("Carlsen", "1.c4 c5 1/2-1/2", "\n"));
        ASSERT_TRUE(start());
        searchWhite(QStringLiteral("Carlsen"), true);
        ASSERT_EQ(window->found.FoundCount, 3);
        // Cleared so each test sees only its own messages.
        dialogs.clear();
    }
};

TEST_F(FoundGamesTest, LeavingTheCountBoxChecksIt)
{
    // Values inside 0..3 are cut to a whole number, "2.9" to " 2"; text that reads 0 becomes " 0"
    // with no message; above 3, negative or unreadable gives text 169, " 3" and text 201, and the
    // box becomes " 3".
    const struct {
        const char* typed;
        const char* after;
        bool message;
    } cases[] = {
        {"2.9", " 2", false}, {"abc", " 0", false}, {"0", " 0", false},
        {"7", " 3", true},    {"-1", " 3", true},   {"1e999", " 3", true},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        window->txtPosledniNalez->setText(QString::fromLatin1(c.typed));
        leave(window->txtPosledniNalez);
        EXPECT_EQ(window->txtPosledniNalez->text(), QString::fromLatin1(c.after)) << c.typed;
        EXPECT_EQ(dialogs.messages(), c.message ? QStringList{LoadText(169) + " 3" + LoadText(201)} : QStringList())
            << c.typed;
    }
}

TEST_F(FoundGamesTest, OnlyLeavingForAnotherControlChecksTheBox)
{
    // A message box or another program taking the focus is no leaving, and a
    // disabled box (during a search, after an error) takes no double-click.
    window->txtPosledniNalez->setText(QStringLiteral("7"));
    leave(window->txtPosledniNalez, Qt::ActiveWindowFocusReason);
    window->txtPosledniNalez->setEnabled(false);
    const int resetsBefore = resets();
    QTest::mouseDClick(window->txtPosledniNalez, Qt::LeftButton);
    // The "7" left in place and the lack of any message show that neither event checked the box.
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("7"));
    EXPECT_EQ(resets(), resetsBefore);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FoundGamesTest, DoubleClickStepsBackResetsAndShowsTheText)
{
    const int resetsBefore = resets();
    window->txtPosledniNalez->setText(QStringLiteral("3"));
    QTest::mouseDClick(window->txtPosledniNalez, Qt::LeftButton);
    // Stepping back from 3 gives " 2", sends one reset and opens the text window on game 2.
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral(" 2"));
    EXPECT_EQ(resets(), resetsBefore + 1);
    ASSERT_TRUE(window->textWindow() && window->textWindow()->isVisible());
    EXPECT_TRUE(window->textWindow()->Text1->toPlainText().contains(QStringLiteral("1.d4 d5 0-1")));
}

TEST_F(FoundGamesTest, DisplayTextShowsOneGameWithItsLinesOnLinesOfTheirOwn)
{
    window->txtPosledniNalez->setText(QStringLiteral(" 1"));
    window->comZobraz->click();
    ASSERT_TRUE(window->textWindow());
    const QStringList lines = window->textWindow()->Text1->toPlainText().split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("[Event \"Test\"]"));
    EXPECT_EQ(lines.last(), QStringLiteral("1.e4 e5 1-0"));  // cut before the next game, trailing line ends gone
    EXPECT_EQ(lines.size(), 10);                             // eight tags, a blank line, the moves
    // The playback is handed the game's text as well, its first line ending in a bare LF.
    EXPECT_TRUE(window->playback().stepper.GameText.startsWith(QStringLiteral("[Event \"Test\"]\n")));

    // No valid game: text 158, the window unchanged.
    window->txtPosledniNalez->setText(QStringLiteral("0"));
    window->comZobraz->click();
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(158)});
    EXPECT_EQ(window->textWindow()->Text1->toPlainText().split(u'\n').last(), QStringLiteral("1.e4 e5 1-0"));
}

TEST_F(FoundGamesTest, MovePlaysTheChosenGameOnTheBoard)
{
    window->txtPosledniNalez->setText(QStringLiteral(" 1"));
    window->Command1->click();
    window->Command1->click();
    // Two clicks send the first two half-moves; the move number box shows 1 and Black's
    // destination box e5.
    EXPECT_EQ(moveCodes(), (std::vector<std::int64_t>{1571, 9764}));
    EXPECT_EQ(window->txtTah->text(), QStringLiteral("1"));
    EXPECT_EQ(window->txtNa[1]->text(), QStringLiteral("e5"));
    window->Command1->click();
    // A third click finds the game over: text 160 with the result, then text 132.
    EXPECT_EQ(dialogs.messages(), (QStringList{LoadText(160) + "1-0", LoadText(132)}));

    // The main window's place is recorded after each move sent.
    EXPECT_GT(window->MainTop, -100);

    window->txtPosledniNalez->setText(QStringLiteral("5"));
    dialogs.clear();
    window->Command1->click();
    // Game 5 is beyond the three found, so text 158 again.
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(158)});
}

TEST_F(FoundGamesTest, EveryRepeatedAltMPlaysTheNextHalfMove)
{
    window->txtPosledniNalez->setText(QStringLiteral(" 1"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A held key repeats faster than a button's animated click lasts.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(window.get(), Qt::Key_M, Qt::AltModifier);
    // Two codes show the second press was not lost.
    EXPECT_EQ(moveCodes(), (std::vector<std::int64_t>{1571, 9764}));
}

TEST_F(FoundGamesTest, AltDShowsTheTextAndRestoresAMinimizedTextWindow)
{
    window->txtPosledniNalez->setText(QStringLiteral(" 2"));
    window->comZobraz->click();
    ASSERT_TRUE(window->textWindow());
    window->textWindow()->showMinimized();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The press only moves the focus to comZobraz; the text is shown on the release, which goes to
    // the focused control as a real key release would.
    QTest::keyPress(window.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(window->comZobraz->hasFocus());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);  // to the focused control
    // The restoring of the minimized window is waited for, up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->textWindow()->isMinimized(); }, 2000));
}

TEST_F(FoundGamesTest, LeavingTheCountBoxByAnAccessKeyChecksItBeforeTheClick)
{
    window->show();
    // Each access key leaves the count box for its button; the box must be checked, and its
    // message shown, before that button acts.
    const struct {
        Qt::Key key;
        const char* button;
    } keys[] = {
        {Qt::Key_M, "Command1"}, {Qt::Key_D, "comZobraz"},  {Qt::Key_E, "comPamet"},
        {Qt::Key_N, "comNovy"},  {Qt::Key_R, "chkVsechno"},
    };
    const struct {
        const char* typed;
        const char* after;
        bool message;
    } cases[] = {
        {"7", " 3", true},
        {"2.9", " 2", false},
        {"-1", " 3", true},
    };
    for (const auto& k : keys) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.button) + " leaving " + c.typed);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            window->txtPosledniNalez->setFocus();
            window->txtPosledniNalez->setText(QString::fromLatin1(c.typed));
            dialogs.clear();
            QTest::keyClick(window.get(), k.key, Qt::AltModifier);
            ASSERT_NE(window->focusWidget(), nullptr);
            EXPECT_EQ(window->focusWidget()->objectName().toStdString(), k.button);
            EXPECT_EQ(window->txtPosledniNalez->text(), QString::fromLatin1(c.after));
            const QStringList messages = dialogs.messages();
            // The count message must come first; the button's own action may add more. For "2.9"
            // only the count message must be absent.
            if (c.message)
                EXPECT_EQ(messages.value(0), LoadText(169) + " 3" + LoadText(201));
            else
                EXPECT_FALSE(messages.contains(LoadText(169) + " 3" + LoadText(201)));
        }
    }
}
