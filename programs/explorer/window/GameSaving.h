#pragma once

#include "programs/explorer/logic/GameSave.h"

#include <QObject>

class GamePane;
class Prompts;
class QSettings;

// File → Save, Save As and Append to File for the game shown, and the
// question asked before its changes would be lost. Save writes the game back
// in place of its text in its own file (logic/GameSave.h) and tells the
// window what moved there; a game without a file of its own, or from a
// compressed one, is saved as a new file instead.
class GameSaving : public QObject {
    Q_OBJECT
public:
    GameSaving(GamePane& pane, QSettings& settings, Prompts& prompts, QObject* parent);

    // Where the game shown comes from; an empty origin for a new game.
    void setOrigin(GameOrigin origin) { origin_ = std::move(origin); }
    const GameOrigin& origin() const { return origin_; }
    // The file whose games are listed: never replaced whole by one game.
    void setListedFile(const QString& file) { listedFile_ = file; }

    // Each true when the game was written.
    bool save();
    bool saveAs();
    bool appendToFile();
    // Before the game shown gives way to another (`doing`: "choosing another
    // game"): true when it may, its changes saved or left; false when the
    // user would rather stay with it.
    bool settle(const QString& doing);

signals:
    // Written in place: the games after it in `before.file` moved by `saved.shift`.
    void savedInPlace(const SavedGame& saved, const GameOrigin& before);
    // Added at the end of a file, or written as a file of its own.
    void written(const QString& file);
    void statusChanged(const QString& text);

private:
    // Whether a game whose text could not be read whole may lose the rest.
    bool mayDropUnread();
    QString folder() const;

    GamePane& pane_;
    QSettings& settings_;
    Prompts& prompts_;
    GameOrigin origin_;
    QString listedFile_;
};
