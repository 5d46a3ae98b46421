#pragma once

#include "FakeWindowSystem.h"
#include "Form1.h"
#include "RecordingDialogs.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A Lisvor program in a temporary tree (Lisvor/, data/), with recorded
// message boxes and file dialogs, and a fake window system holding a board
// window. The single-copy lock lives in the tree too.
class LisvorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDir_ = QDir::currentPath();
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("Lisvor"));
        QDir(root.path()).mkpath(QStringLiteral("data"));
        qputenv("XDG_RUNTIME_DIR", root.path().toLocal8Bit()); // private, as the lock needs
        board = windows.addWindow("Chess", "Sarvolent  ");
    }

    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(savedDir_);
        if (savedRuntime_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    }

    QString appDir() const { return root.filePath(QStringLiteral("Lisvor")) + QDir::separator(); }
    QString settingsPath() const { return appDir() + QStringLiteral("pamet.pam"); }
    /// Where the dialog opens when no file was chosen before.
    QString dataPattern() const { return appDir() + QDir::toNativeSeparators(QStringLiteral("../data/*.pgn")); }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    /// A game file in data/; returns its full path.
    QString writeGame(const QString& name, const QByteArray& content = "[Event \"Test\"]\r\n\r\n1.e4 e5 2.Nf3 1-0\r\n")
    {
        const QString path = root.filePath(QStringLiteral("data/") + name);
        write(path, content);
        return path;
    }
    void writeSettings(const QByteArray& content) { write(settingsPath(), content); }
    QByteArray readSettings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// Starts the program with these answers for the file dialog ("" cancels);
    /// false when it refused to run.
    bool start(std::initializer_list<QString> answers = {})
    {
        dialogs.openFileAnswers.assign(answers.begin(), answers.end());
        window = std::make_unique<Form1>(LisvorEnvironment{dialogs, windows, root.filePath(QStringLiteral("Lisvor"))});
        return window->start();
    }

    /// The initial paths the file dialog was opened with, in order.
    QStringList dialogInitialPaths() const
    {
        QStringList paths;
        for (const auto& box : dialogs.shown)
            if (box.kind == RecordingDialogs::Kind::OpenFile)
                paths << box.text;
        return paths;
    }

    int resets() const
    {
        int n = 0;
        for (const auto& post : windows.posts())
            n += post.message == 1085 && post.wParam == 1026;
        return n;
    }

    std::vector<std::int64_t> moveCodes() const
    {
        std::vector<std::int64_t> codes;
        for (const auto& post : windows.posts())
            if (post.message == 1094)
                codes.push_back(post.wParam);
        return codes;
    }

    QTemporaryDir root;
    RecordingDialogs dialogs{LoadText(196)};
    FakeWindowSystem windows;
    WindowSystem::Handle board = 0;
    std::unique_ptr<Form1> window;

private:
    QString savedDir_;
    QByteArray savedRuntime_;
};
