/*
 * Drives the real Qt boxes behind QtDialogs. Each test schedules a check with whenOpen, then makes
 * the blocking call; the check inspects the open box, records what it needs and presses a button
 * so that the call returns. Values captured in the check are compared after the call.
 */
#include "qt/shared_ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs check on the modal box once it is open (exec() blocks until then).
template <typename Box>
void whenOpen(std::function<void(Box&)> check)
{
    // A zero-delay timer fires only once the box's own event loop runs, that is after exec() has
    // shown it; ASSERT_NE inside the lambda leaves only the lambda, not the test.
    QTimer::singleShot(0, [check] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        check(*box);
    });
}

}  // namespace

TEST(QtDialogs, MessageHasNoIconAnOkButtonAndTheProgramTitleByDefault)
{
    QtDialogs dialogs("Lisvor");
    QString title;
    whenOpen<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text(), "Too long file");
        title = box.windowTitle();
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.message("Too long file");
    EXPECT_EQ(title, "Lisvor");

    whenOpen<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.message("text", "Warning");
    EXPECT_EQ(title, "Warning");
}

TEST(QtDialogs, QuestionAnswersYesOrNo)
{
    QtDialogs dialogs("Tarnel");
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        whenOpen<QMessageBox>([button](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box.windowTitle(), "Tarnel");
            box.button(button)->click();
        });
        // Each pass scripts one button before asking, so Yes must give true and No must give
        // false.
        EXPECT_EQ(dialogs.askYesNo("Set it?"), button == QMessageBox::Yes);
    }
}

TEST(QtDialogs, OpenFileAcceptsExistingFilesOnlyAndCancelGivesEmpty)
{
    QtDialogs dialogs("Lisvor");
    whenOpen<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.windowTitle(), "The file ");
        // The filter string given below is split at ';;' into these two name filters.
        EXPECT_EQ(dialog.nameFilters(), QStringList({"games (*.pgn)", "all files (*.*)"}));
        dialog.reject();
    });
    // Rejecting the dialog stands for cancel, which must give an empty path.
    EXPECT_TRUE(dialogs.openFile("The file ", QDir::tempPath(), "games (*.pgn);;all files (*.*)").isEmpty());
}
