#pragma once

#include "programs/file_player/Form1.h"
#include "qt/texts/RecordingDialogs.h"
#include "qt/texts/Texts.h"
#include "testing/ProgramSandbox.h"

#include <QDir>
#include <memory>

// A Lisvor program in a temporary tree (Lisvor/, data/), with recorded
// message boxes and file dialogs, and a fake window system holding a board
// window. The single-copy lock lives in the tree too.
class LisvorFixture : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        QDir(root.path()).mkpath(QStringLiteral("Lisvor"));
        QDir(root.path()).mkpath(QStringLiteral("data"));
    }

    void TearDown() override
    {
        window.reset();
        ProgramSandbox::TearDown();
    }

    QString appDir() const { return root.filePath(QStringLiteral("Lisvor")) + QDir::separator(); }
    QString settingsPath() const { return appDir() + QStringLiteral("pamet.pam"); }
    // Where the dialog opens when no file was chosen before.
    QString dataPattern() const { return appDir() + QDir::toNativeSeparators(QStringLiteral("../data/*.pgn")); }

    // A game file in data/; returns its full path.
    QString writeGame(const QString& name, const QByteArray& content = "[Event \"Test\"]\r\n\r\n1.e4 e5 2.Nf3 1-0\r\n")
    {
        const QString path = root.filePath(QStringLiteral("data/") + name);
        write(path, content);
        return path;
    }
    void writeSettings(const QByteArray& content) { write(settingsPath(), content); }
    QByteArray readSettings() const { return read(settingsPath()); }

    // Starts the program with these answers for the file dialog ("" cancels);
    // false when it refused to run.
    bool start(std::initializer_list<QString> answers = {})
    {
        dialogs.openFileAnswers.assign(answers.begin(), answers.end());
        window = std::make_unique<Form1>(LisvorEnvironment{dialogs, windows, root.filePath(QStringLiteral("Lisvor"))});
        return window->start();
    }

    // The initial paths the file dialog was opened with, in order.
    QStringList dialogInitialPaths() const
    {
        QStringList paths;
        for (const auto& box : dialogs.shown)
            if (box.kind == RecordingDialogs::Kind::OpenFile)
                paths << box.text;
        return paths;
    }

    RecordingDialogs dialogs{LoadText(196)};
    std::unique_ptr<Form1> window;
};
