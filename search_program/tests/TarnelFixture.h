/*
 * Test fixture for the Tarnel window. SetUp makes a temporary tree with Tarnel and dataTarnel
 * folders, points XDG_RUNTIME_DIR into it and registers a board window in the fake window system.
 * TearDown destroys the window first, then restores the working folder and the variable. Tests
 * write the database and settings with the helpers, call start to build a frmTarnel wired to the
 * recording dialogs, the fake windows and a finder over Najdi_, drive a search with searchWhite,
 * and read back what was posted to the board through resets and moveCodes.
 */
#pragma once

#include "CountBox.h"
#include "FakeWindowSystem.h"
#include "NajdiLibrary.h"
#include "RecordingDialogs.h"
#include "Texts.h"
#include "frmTarnel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A Tarnel program in a temporary tree (Tarnel/, dataTarnel/), with recorded
// message boxes, a fake window system holding a board window, and the real
// search library linked in.
class TarnelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are saved before anything changes them; TearDown restores them, so one test's
        // changes do not leak into the next.
        savedDir_ = QDir::currentPath();
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("Tarnel"));
        QDir(root.path()).mkpath(QStringLiteral("dataTarnel"));
        qputenv("XDG_RUNTIME_DIR", root.path().toLocal8Bit()); // where the single-copy lock lives
        board = windows.addWindow("Chess", "Sarvolent  ");
    }

    void TearDown() override
    {
        // Destroyed before the folder and environment are restored, so it shuts down in the same
        // setting it ran in.
        window.reset();
        QDir::setCurrent(savedDir_);
        // A variable that was unset is unset again rather than left set to an empty value.
        if (savedRuntime_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    }

    QString programDir() const { return root.filePath(QStringLiteral("Tarnel")); }
    // Ends with a separator because settingsPath appends the file name directly.
    QString appDir() const { return programDir() + QDir::separator(); }
    QString settingsPath() const { return appDir() + QStringLiteral("pamet.pam"); }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void writeDatabase(const QByteArray& content) { write(root.filePath(QStringLiteral("dataTarnel/book_x_xx.pgn")), content); }
    void writeSettings(const QByteArray& content) { write(settingsPath(), content); }
    QByteArray readSettings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

public:
    /// One game in the layout the search needs.
    static QByteArray game(const QByteArray& white, const QByteArray& moves = "1.e4 e5 2.Nf3 Nc6 1-0",
                           const QByteArray& eol = "\r\n")
    {
        // Tags in this fixed order, a blank line, the moves and another blank line, each line
        // ended by eol, so tests can vary line ends and move text.
        return "[Event \"Test\"]" + eol + "[Site \"Here\"]" + eol + "[Date \"1990.01.01\"]" + eol + "[Round \"1\"]" + eol
            + "[White \"" + white + "\"]" + eol + "[Black \"Other\"]" + eol + "[Result \"1-0\"]" + eol + "[ECO \"C20\"]"
            + eol + eol + moves + eol + eol;
    }

protected:
    /// Starts the program; false when it refused to run.
    bool start()
    {
        // Built anew on each call; replacing the unique_ptr destroys any earlier window.
        window = std::make_unique<frmTarnel>(TarnelEnvironment{dialogs, windows, programDir(), finder, {}});
        return window->start();
    }

    /// Ticks only the White criterion, with this prefix.
    void searchWhite(const QString& prefix, bool all)
    {
        // Every other criterion is cleared so state left in the window cannot narrow the search.
        for (QCheckBox* box : {window->chkMisto, window->chkRok, window->chkKolo, window->chkCerny, window->chkVysl,
                               window->chkECO})
            box->setChecked(false);
        window->chkBily->setChecked(true);
        window->txtBily->setText(prefix);
        window->chkVsechno->setChecked(all);
        window->comHledej->click();
    }

    // Counts the posts carrying this one message and parameter pair.
    int resets() const
    {
        int n = 0;
        for (const auto& post : windows.posts())
            n += post.message == 1085 && post.wParam == 1026;
        return n;
    }

    // The parameters of every post with this message, in the order they were posted.
    std::vector<std::int64_t> moveCodes() const
    {
        std::vector<std::int64_t> codes;
        for (const auto& post : windows.posts())
            if (post.message == 1094)
                codes.push_back(post.wParam);
        return codes;
    }

    QTemporaryDir root;
    RecordingDialogs dialogs;
    FakeWindowSystem windows;
    WindowSystem::Handle board = 0;
    // The real library search, so fixture tests exercise the actual Najdi_.
    GameFinder finder = finderFor(&Najdi_);
    std::unique_ptr<frmTarnel> window;

private:
    QString savedDir_;
    QByteArray savedRuntime_;
};
