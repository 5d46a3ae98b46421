#pragma once

#include <QString>
#include <utility>

// Everything modal the programs ask of the user goes through this seam, so that
// tests can record what was shown and answer as scripted. A box without a title
// of its own bears the program's title ("Tarnel" or "Lisvor").
class Dialogs {
public:
    explicit Dialogs(QString programTitle) : programTitle_(std::move(programTitle)) {}
    virtual ~Dialogs() = default;

    const QString& programTitle() const { return programTitle_; }

    // A message box with an OK button and no icon; returns when it is closed.
    void message(const QString& text, const QString& title) { showMessage(text, title); }
    // The same, titled with the program's title.
    void message(const QString& text) { showMessage(text, programTitle_); }
    // A question with Yes and No buttons; true for Yes.
    bool askYesNo(const QString& text, const QString& title) { return showQuestion(text, title); }
    bool askYesNo(const QString& text) { return showQuestion(text, programTitle_); }
    // The file-open dialog. Returns the chosen path, or an empty string when cancelled.
    // filter uses Qt's "Description (*.pgn);;..." form; only existing files can be chosen.
    virtual QString openFile(const QString& title, const QString& initialPath, const QString& filter) = 0;

protected:
    // Non-virtual overloads above, so an implementation overrides one name each.
    virtual void showMessage(const QString& text, const QString& title) = 0;
    virtual bool showQuestion(const QString& text, const QString& title) = 0;

private:
    QString programTitle_;
};
