/*
 * Checks what frmTarnel does at start-up through the fixture: the warning and later writing of a
 * missing settings file, the message when no board window exists, refusal beside another copy or
 * the file player, and restoring window places and the board window from the settings file. A
 * refused start writes no settings file on close.
 */
#include "programs/search_program/tests/TarnelFixture.h"

#include "qt/platform/SingleInstance.h"

TEST_F(TarnelFixture, FirstStartWarnsOfTheMissingSettingsFileAndWritesItAtTheEnd)
{
    writeDatabase(game("Carlsen"));
    ASSERT_TRUE(start());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnel"));
    EXPECT_EQ(window->AppDir, appDir());
    EXPECT_EQ(QDir::currentPath(), QDir(programDir()).absolutePath());
    // The missing-settings warning is the only dialog, built from texts 164 and 165 around the
    // file's full path.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, LoadText(164) + appDir() + "pamet.pam" + LoadText(165));
    EXPECT_EQ(dialogs.shown[0].title, LoadText(166));
    EXPECT_EQ(resets(), 1);  // New ran before the settings were read
    EXPECT_FALSE(window->comStop->isEnabled());
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("0"));

    // Closing the window writes the defaults: ten -100 places, an empty name and the terminator.
    window->close();
    EXPECT_EQ(readSettings(),
              QByteArray("-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n"
                         "\"\"\r\n-1,\"nic\"\r\n"));
}

TEST_F(TarnelFixture, WithoutABoardWindowNewSaysSoAndTheStartGoesOn)
{
    // With the board window gone, New shows text 152 first, then the missing-settings warning
    // follows.
    windows.removeWindow(board);
    ASSERT_TRUE(start());
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], LoadText(152));
    EXPECT_TRUE(dialogs.messages()[1].startsWith(LoadText(164)));
}

TEST_F(TarnelFixture, RefusesASecondCopyAndWritesNothing)
{
    // Holding the instance key from text 101 makes the program's own start see a copy already
    // running.
    SingleInstance first(LoadText(101));
    ASSERT_TRUE(first.isFirst());
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(163) + LoadText(203)});
    // SkipSave is why closing writes no file, and resets() stays 0 because New never ran.
    EXPECT_TRUE(window->SkipSave);
    window->close();
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_EQ(resets(), 0);
}

TEST_F(TarnelFixture, RefusesToRunBesideTheFilePlayer)
{
    // Only the title matters here; any class name is accepted.
    windows.addWindow("AnyClass", "LISVOR");  // letter case is not compared
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(202) + LoadText(196) + LoadText(203)});
    window->close();
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(TarnelFixture, SettingsFileRestoresPlacesAndTheBoardWindow)
{
    windows.window(board).minimized = true;
    // Place 4 is 0 and is refused as a size; the last two lines, 120 and -99, put the board window
    // at (-99, 120).
    writeSettings("300\r\n-99\r\n-100\r\n-100\r\n0\r\n-100\r\n600\r\n450\r\n120\r\n-99\r\n\"\"\r\n-1,\"nic\"\r\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(window->MainTop, 300);
    EXPECT_EQ(window->MainLeft, -99);
    EXPECT_EQ(window->TextHeight, -100);  // 0 is not a size
    EXPECT_EQ(window->MemWinTop, 600);
    // The minimized board window is shown normally at its recorded place.
    EXPECT_FALSE(windows.window(board).minimized);
    EXPECT_EQ(windows.window(board).rect.topLeft(), QPoint(-99, 120));
}

TEST_F(TarnelFixture, IncorrectSettingsKeepWhatWasReadAndRestoreNoBoard)
{
    // The third line is not a number: the first two places stay, the rest keep -100, and the board
    // window is never moved.
    writeSettings("300\r\n450\r\nthree\r\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(167) + appDir() + "pamet.pam" + LoadText(168)});
    EXPECT_EQ(dialogs.shown[0].title, LoadText(166));
    EXPECT_EQ(window->MainTop, 300);
    EXPECT_EQ(window->MainLeft, 450);
    EXPECT_EQ(window->TextTop, -100);
    EXPECT_EQ(windows.moveCalls(), 0);
}
