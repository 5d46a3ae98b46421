#pragma once

#include "programs/search_program/CountBox.h"
#include "programs/search_program/NajdiLibrary.h"
#include "programs/search_program/frmTarnel.h"
#include "qt/texts/RecordingDialogs.h"
#include "qt/texts/Texts.h"
#include "testing/ProgramSandbox.h"

#include <QDir>
#include <memory>

// A Tarnel program in a temporary tree (Tarnel/, dataTarnel/), with recorded
// message boxes, a fake window system holding a board window, and the real
// search library linked in.
class TarnelFixture : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        QDir(root.path()).mkpath(QStringLiteral("Tarnel"));
        QDir(root.path()).mkpath(QStringLiteral("dataTarnel"));
    }

    void TearDown() override
    {
        window.reset();
        ProgramSandbox::TearDown();
    }

    QString programDir() const { return root.filePath(QStringLiteral("Tarnel")); }
    QString appDir() const { return programDir() + QDir::separator(); }
    QString settingsPath() const { return appDir() + QStringLiteral("pamet.pam"); }

    void writeDatabase(const QByteArray& content)
    {
        write(root.filePath(QStringLiteral("dataTarnel/book_x_xx.pgn")), content);
    }
    void writeSettings(const QByteArray& content) { write(settingsPath(), content); }
    QByteArray readSettings() const { return read(settingsPath()); }

public:
    // One game in the layout the search needs.
    static QByteArray game(const QByteArray& white, const QByteArray& moves = "1.e4 e5 2.Nf3 Nc6 1-0",
                           const QByteArray& eol = "\r\n")
    {
        return "[Event \"Test\"]" + eol + "[Site \"Here\"]" + eol + "[Date \"1990.01.01\"]" + eol + "[Round \"1\"]" +
               eol + "[White \"" + white + "\"]" + eol + "[Black \"Other\"]" + eol + "[Result \"1-0\"]" + eol +
               "[ECO \"C20\"]" + eol + eol + moves + eol + eol;
    }

protected:
    // Starts the program; false when it refused to run.
    bool start()
    {
        window = std::make_unique<frmTarnel>(TarnelEnvironment{dialogs, windows, programDir(), finder, {}});
        return window->start();
    }

    // Ticks only the White criterion, with this prefix.
    void searchWhite(const QString& prefix, bool all)
    {
        for (QCheckBox* box :
             {window->chkMisto, window->chkRok, window->chkKolo, window->chkCerny, window->chkVysl, window->chkECO})
            box->setChecked(false);
        window->chkBily->setChecked(true);
        window->txtBily->setText(prefix);
        window->chkVsechno->setChecked(all);
        window->comHledej->click();
    }

    RecordingDialogs dialogs;
    GameFinder finder = finderFor(&Najdi_);
    std::unique_ptr<frmTarnel> window;
};
