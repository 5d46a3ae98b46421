/*
 * Checks that every kind of box is recorded in call order and that the scripted queues, once used
 * up, answer No and cancel.
 */
#include "qt/texts/RecordingDialogs.h"

#include <gtest/gtest.h>

TEST(RecordingDialogs, RecordsInOrderAndAnswersFromTheQueues)
{
    RecordingDialogs dialogs;
    dialogs.yesNoAnswers = {true};
    dialogs.openFileAnswers = {"game.pgn"};

    dialogs.message("one");
    EXPECT_TRUE(dialogs.askYesNo("two"));
    EXPECT_FALSE(dialogs.askYesNo("three"));  // queue used up: No
    dialogs.message("four", "Warning");
    EXPECT_EQ(dialogs.openFile("The file ", "dir", "*.pgn"), "game.pgn");
    EXPECT_EQ(dialogs.openFile("The file ", "dir", "*.pgn"), "");  // cancel

    // Six entries: a message, two questions, a message, two file dialogs; index 3 is the titled
    // message and index 4 the first file dialog.
    ASSERT_EQ(dialogs.shown.size(), 6u);
    EXPECT_EQ(dialogs.shown[0].title, "Tarnel");
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::Question);
    EXPECT_EQ(dialogs.shown[3].title, "Warning");
    EXPECT_EQ(dialogs.shown[4].filter, "*.pgn");
    EXPECT_EQ(dialogs.messages(), QStringList({"one", "four"}));
}
