#pragma once
// The explorer's window over a settings file of its own, with dialogs answered
// as a test scripts them.

#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/window/GamesModel.h"
#include "programs/explorer/window/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class RecordingPrompts : public Prompts {
public:
    void error(const QString& text) override { errors.append(text); }
    void inform(const QString&, const QString&) override {}
    std::optional<QString> askText(const QString&, const QString&, const QString& initial) override
    {
        asked.append(initial);
        return answer;
    }
    std::optional<int> askNumber(const QString&, const QString&, int initial, int, int) override
    {
        return numberAnswer ? numberAnswer : std::optional<int>(initial);
    }
    QString fileToOpen(const QString&) override { return openAnswer; }
    QString fileToSave(const QString&) override { return saveAnswer; }
    std::optional<QString> askLongText(const QString&, const QString&, const QString& initial) override
    {
        asked.append(initial);
        return answer;
    }
    bool askYesNo(const QString& text) override
    {
        questions.append(text);
        return yes;
    }
    SaveChoice askSaveChanges(const QString& text) override
    {
        questions.append(text);
        return saveChoice;
    }
    QString fileToSaveGameAs(const QString&) override { return saveAnswer; }
    QString fileToAppendTo(const QString&) override { return appendAnswer; }
    bool askRestore(const QString& text) override
    {
        questions.append(text);
        return restore;
    }

    QStringList errors;
    QStringList asked;
    std::optional<QString> answer;
    std::optional<int> numberAnswer;
    QString openAnswer, saveAnswer, appendAnswer;
    QStringList questions;  // yes or no, and save or not
    bool yes = false;
    bool restore = true;
    SaveChoice saveChoice = SaveChoice::Discard;  // a test that edits and moves on keeps nothing
};

class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        openWindow();
    }

    // A new window on the same settings, as at the next start.
    void openWindow(const QString& settingsFile = {})
    {
        window.reset();
        settings = std::make_unique<QSettings>(settingsFile.isEmpty() ? folder.filePath("explorer.conf") : settingsFile,
                                               QSettings::IniFormat);
        window = std::make_unique<ExplorerWindow>(*settings, prompts);
        window->resize(1000, 800);
    }

    QString sourceFile(const char* name) const { return QStringLiteral(TARNEL_TESTDATA_DIR "/sources/") + name; }

    // Opens a file (or runs the search) and waits for the search to end.
    void openAndWait(const QString& path)
    {
        QSignalSpy done(window.get(), &ExplorerWindow::searchFinished);
        window->openFile(path);
        ASSERT_TRUE(done.wait(20000));
    }
    void searchAndWait()
    {
        QSignalSpy done(window.get(), &ExplorerWindow::searchFinished);
        window->search();
        ASSERT_TRUE(done.wait(20000));
    }
    // Writes `text` to `path`, opens it, makes the window active for keys and shows game `row`.
    void openActive(const QString& path, const QByteArray& text, int row)
    {
        writeAll(path, text);
        openAndWait(path);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        chooseRow(row);
    }
    // Makes a row current and waits until its game is shown.
    void chooseRow(int row)
    {
        QSignalSpy shown(window.get(), &ExplorerWindow::gameShown);
        window->table()->setCurrentIndex(window->games()->index(row, 0));
        ASSERT_TRUE(shown.wait(10000));
    }

    QTemporaryDir folder;
    RecordingPrompts prompts;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ExplorerWindow> window;
};
