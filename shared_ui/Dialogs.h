#pragma once

#include <QString>

// Everything modal the programs ask of the user goes through this seam, so that
// tests can record what was shown and answer as scripted.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /// A message box with an OK button and no icon; returns when it is closed.
    virtual void message(const QString& text, const QString& title) = 0;
    /// A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    /// The file-open dialog. Returns the chosen path, or an empty string when cancelled.
    /// filter uses Qt's "Description (*.pgn);;..." form; only existing files can be chosen.
    virtual QString openFile(const QString& title, const QString& initialPath, const QString& filter) = 0;
};
