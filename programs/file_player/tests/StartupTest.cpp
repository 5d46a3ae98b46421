// Start-up, the file dialog, the settings file and the refusals of the Lisvor program.
#include "programs/file_player/tests/LisvorFixture.h"

#include "qt/platform/SingleInstance.h"
#include "qt/shared_ui/Twips.h"

namespace {

// This is the filter passed to the open-file dialog: two entries separated by ";;".
const QString GameFilter = QStringLiteral("games written modern internationally(*.pgn);;all files(*)");

}  // namespace

// With no settings file, start-up first shows the warning box and then the file dialog at
// dataPattern(). Choosing game.pgn enables Move and resets the board once. Closing then writes
// four -100 places and the quoted path.
TEST_F(LisvorFixture, FirstStartWarnsOpensTheDataFolderAndWritesFiveLinesAtTheEnd)
{
    const QString game = writeGame(QStringLiteral("game.pgn"));
    ASSERT_TRUE(start({game}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lisvor"));
    EXPECT_EQ(window->AppDir, appDir());
    // Start-up changes the current directory to the program's own folder.
    EXPECT_EQ(QDir::currentPath(), QDir(appDir()).absolutePath());

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, LoadText(164) + "pamet.pam" + LoadText(206));
    EXPECT_EQ(dialogs.shown[0].title, LoadText(166));
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("The file "));
    EXPECT_EQ(dialogs.shown[1].text, dataPattern());
    EXPECT_EQ(dialogs.shown[1].filter, GameFilter);

    EXPECT_EQ(window->lblSoubor->text(), QStringLiteral("game.pgn"));
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_EQ(resets(), 1);

    window->close();
    EXPECT_EQ(readSettings(), "-100\r\n-100\r\n-100\r\n-100\r\n\"" + game.toLocal8Bit() + "\"\r\n");
}

TEST_F(LisvorFixture, CancelAtTheFirstStartLeavesNoFileAndTheBoardAlone)
{
    ASSERT_TRUE(start({QString()}));
    EXPECT_TRUE(window->lblSoubor->text().isEmpty());
    EXPECT_FALSE(window->Command1->isEnabled());
    // With no file chosen, nothing is posted to the board and only one window lookup happens.
    EXPECT_EQ(windows.lookups(), 1);  // the look for the Tarnel program only
    EXPECT_TRUE(windows.posts().empty());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(164) + "pamet.pam" + LoadText(206)});
}

// LastFile is recorded, but the start-up dialog is cancelled. The recorded board place (top 30,
// left 40) is never applied, since the board is not looked up.
TEST_F(LisvorFixture, CancelAtALaterStartKeepsLastFileForTheNextNewAndTheEnd)
{
    const QString game = writeGame(QStringLiteral("game.pgn"));
    const QByteArray settings = "1\r\n2\r\n30\r\n40\r\n\"" + game.toLocal8Bit() + "\"\r\n";
    writeSettings(settings);
    ASSERT_TRUE(start({QString()}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(window->lblSoubor->text().isEmpty());
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_EQ(window->LastFile, game);
    // No board lookup, so the recorded board place is not restored either.
    EXPECT_EQ(windows.lookups(), 1);
    EXPECT_EQ(windows.moveCalls(), 0);

    dialogs.openFileAnswers = {QString()};
    window->comNovy->click();
    // Both dialogs open at the recorded file: the one at start and the one from New.
    EXPECT_EQ(dialogInitialPaths(), QStringList({game, game}));
    window->close();
    EXPECT_EQ(readSettings(), settings);
}

// First case: four lines give the fault message, but top 300, left 450 and the board place (x -99,
// y 120) are applied. Second case: the fault at "left" leaves MainLeft -100, so the window takes
// its design left, and the board stays where it was. Third case: -250 reads as -100. The board top
// is not recorded, so BoardLeft 7 is not applied.
TEST_F(LisvorFixture, SettingsFilePlacesAreAppliedAndAFaultKeepsWhatWasRead)
{
    const QString game = writeGame(QStringLiteral("game.pgn"));
    const struct {
        QByteArray content;
        bool incorrect;
        int top, left;      // twips; the window's place follows
        QPoint boardPlace;  // where the board window ends up (pixels)
    } cases[] = {
        {"300\r\n450\r\n120\r\n-99\r\n", true, 300, 450, QPoint(-99, 120)},  // four lines: still restored
        {"300\r\nleft\r\n120\r\n-99\r\n\"x\"\r\n", true, 300, -100, QPoint(5, 6)},
        {"-100\r\n-250\r\n-100\r\n7\r\n\"\"\r\n", false, -100, -100, QPoint(5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.constData());
        // Each case puts the board back at (5, 6), minimised. A board that was moved is therefore
        // also shown restored.
        windows.window(board).rect = QRect(5, 6, 400, 400);
        windows.window(board).minimized = true;
        dialogs.clear();
        window.reset();
        writeSettings(c.content);
        ASSERT_TRUE(start({game}));

        const QStringList expected =
            c.incorrect ? QStringList{LoadText(167) + "pamet.pam" + LoadText(207)} : QStringList();
        EXPECT_EQ(dialogs.messages(), expected);
        if (c.incorrect) {
            EXPECT_EQ(dialogs.shown[0].title, LoadText(166));
        }
        // No case yields a usable name: one lacks the fifth item, one faults before it, and one
        // records it empty.
        EXPECT_EQ(dialogInitialPaths(), QStringList{dataPattern()});  // no LastFile was read
        EXPECT_EQ(window->MainTop, c.top);
        EXPECT_EQ(window->MainLeft, c.left);
        // A place of -100 or less falls back to the design place of 7605 twips left and 1845 twips
        // top.
        const QPoint place(Twips::toPixels(c.left > -100 ? c.left : 7605, window.get()),
                           Twips::toPixels(c.top > -100 ? c.top : 1845, window.get()));
        EXPECT_EQ(window->frameGeometry().topLeft(), place);
        EXPECT_EQ(windows.window(board).rect.topLeft(), c.boardPlace);
        EXPECT_EQ(windows.window(board).minimized, c.boardPlace == QPoint(5, 6));
    }
}

// The path is written at the close of the first run and read again at the second start, where the
// dialog opens at it.
TEST_F(LisvorFixture, APathWithACommaAndAQuoteSurvivesSaveAndLoad)
{
    const QString game = writeGame(QStringLiteral("Tal, Riga \"1960\".pgn"));
    ASSERT_TRUE(start({game}));
    window->close();
    window.reset();
    dialogs.clear();
    ASSERT_TRUE(start({QString()}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(window->LastFile, game);
    EXPECT_EQ(dialogInitialPaths(), QStringList{game});
}

TEST_F(LisvorFixture, ASettingsFileThatCannotBeWrittenIsReportedWithItsFullPath)
{
    QDir().mkpath(settingsPath());  // a folder where the file should be
    ASSERT_TRUE(start({QString()}));
    // Start-up messages are dropped, so only the message shown at the close is counted.
    dialogs.clear();
    window->close();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, LoadText(164) + appDir() + "pamet.pam");
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Lisvor"));
}

TEST_F(LisvorFixture, RefusesASecondCopyAndWritesNothing)
{
    // This instance holds the name that Lisvor checks for at start-up, so Lisvor counts as a
    // second copy.
    SingleInstance first(LoadText(196));
    ASSERT_TRUE(first.isFirst());
    // start() fails; no file dialog opens and, once closed, no settings file is written.
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(163) + LoadText(203)});
    EXPECT_TRUE(dialogInitialPaths().isEmpty());
    window->close();
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(LisvorFixture, RefusesToRunBesideTheTarnelProgram)
{
    // The window is found by its title alone, whatever its class.
    windows.addWindow("AnyClass", "TARNEL");  // letter case is not compared
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(202) + LoadText(101) + LoadText(203)});
    EXPECT_TRUE(dialogInitialPaths().isEmpty());
    window->close();
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_TRUE(windows.posts().empty());
}
