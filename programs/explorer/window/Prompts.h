#pragma once

#include <QString>
#include <optional>

class QSettings;
class QWidget;

// What the explorer asks of the user in modal dialogs, behind one seam, so that
// tests answer as scripted.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual void error(const QString& text) = 0;
    virtual void inform(const QString& title, const QString& text) = 0;
    // A line of text, or nothing when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) = 0;
    // A whole number in [min, max], or nothing when cancelled.
    virtual std::optional<int> askNumber(const QString& title, const QString& label, int initial, int min, int max) = 0;
    // A PGN file to open, or an empty text when cancelled.
    virtual QString fileToOpen(const QString& folder) = 0;
    // A PGN file to write, or an empty text when cancelled.
    virtual QString fileToSave(const QString& folder) = 0;

    // Text of several lines (a comment), or nothing when cancelled.
    virtual std::optional<QString> askLongText(const QString& title, const QString& label, const QString& initial) = 0;
    // Yes or no.
    virtual bool askYesNo(const QString& text) = 0;
    enum class SaveChoice { Save, Discard, Cancel };
    // What becomes of changes not saved before they would be lost.
    virtual SaveChoice askSaveChanges(const QString& text) = 0;
    // A file to save the game shown in, or to add it to the end of; an empty text when cancelled.
    virtual QString fileToSaveGameAs(const QString& folder) = 0;
    virtual QString fileToAppendTo(const QString& folder) = 0;
    // Changes an earlier run left unsaved: true to restore them, false to discard them.
    virtual bool askRestore(const QString& text) = 0;
};

// What the file dialogs offer: to open, every kind of file read as PGN, plain
// or compressed; to export, plain PGN, which is what is written.
QString openFileFilter();
QString saveFileFilter();

// The real dialogs, over a parent window.
class QtPrompts : public Prompts {
public:
    void setParent(QWidget* parent) { parent_ = parent; }

    void error(const QString& text) override;
    void inform(const QString& title, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    std::optional<int> askNumber(const QString& title, const QString& label, int initial, int min, int max) override;
    QString fileToOpen(const QString& folder) override;
    QString fileToSave(const QString& folder) override;
    std::optional<QString> askLongText(const QString& title, const QString& label, const QString& initial) override;
    bool askYesNo(const QString& text) override;
    SaveChoice askSaveChanges(const QString& text) override;
    QString fileToSaveGameAs(const QString& folder) override;
    QString fileToAppendTo(const QString& folder) override;
    bool askRestore(const QString& text) override;

private:
    QWidget* parent_ = nullptr;
};

// Writes the settings file now; says plainly what was not saved when it cannot.
bool syncSettings(QSettings& settings, Prompts& prompts, const QString& what);
