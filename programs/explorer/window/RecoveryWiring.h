#pragma once

#include "programs/explorer/logic/RecoveryFile.h"

#include <QObject>
#include <QTimer>
#include <optional>

class GamePane;
class GameSaving;
class Prompts;
class QSettings;

// The game shown, while it has changes not saved, kept in the recovery file
// (logic/RecoveryFile.h) a few seconds after it changes, so that a crash
// loses those seconds at most; the file cleared once the changes are saved,
// undone or given up, and at a clean quit. At the next start the window asks
// here whether to bring back what the file holds.
class RecoveryWiring : public QObject {
    Q_OBJECT
public:
    RecoveryWiring(const GamePane& pane, const GameSaving& saving, QSettings& settings, Prompts& prompts,
                   QObject* parent);

    // The entry an earlier run left, when the user wants it back; given up, it is cleared.
    std::optional<RecoveryEntry> offer();
    // Whether the entry's game goes back into its file: the file is the one it was read from.
    static bool fitsItsFile(const RecoveryEntry& entry);
    // Nothing to keep any more: the window ends cleanly.
    void clear();
    const QString& path() const { return file_.path(); }
    // For tests: how long after a change the game is kept.
    void setKeepDelay(int milliseconds) { due_.setInterval(milliseconds); }

signals:
    void statusChanged(const QString& text);

private:
    // The game shown changed, was saved or gave way to another.
    void gameChanged();
    void keep();

    const GamePane& pane_;
    const GameSaving& saving_;
    Prompts& prompts_;
    RecoveryFile file_;
    QTimer due_;
    bool kept_ = false;       // the file holds an entry of this run
    bool restoring_ = false;  // the entry left is being brought back
    bool failed_ = false;     // the last keep failed: said once until one succeeds
};
