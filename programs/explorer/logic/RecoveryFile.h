#pragma once

#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"

#include <QString>
#include <optional>
#include <string>

class QSettings;

// A game with changes not yet saved, as kept for the next start should the
// explorer not end well.
struct RecoveryEntry {
    QString source;                        // the file the game was read from; empty for a game of no file
    FileStamp stamp;                       // that file as it was when the game was read
    std::optional<GameList::Place> place;  // where the game stands in it; nothing for a new game
    std::string pgn;                       // the game as edited

    // Whether the file is still the one the game was read from, so that its place holds.
    bool sourceUnchanged() const { return FileStamp::of(source) == stamp; }
    bool operator==(const RecoveryEntry& other) const;
};

// The one file that holds unsaved work: written whole or not at all (a
// temporary file beside it, put on disk, renamed over it), so that a crash,
// even in the middle of a write, leaves the entry kept before or the new one.
// It is a PGN file that any chess program reads: what the explorer needs to
// put the game back stands first, in '%' lines that PGN readers skip. Nothing
// here runs on a timer: the window calls keep() as often as it likes.
class RecoveryFile {
public:
    explicit RecoveryFile(QString path);
    // Beside the settings file, named after it: each settings file, and so each
    // test's, has a recovery file of its own.
    static QString besideSettings(const QSettings& settings);

    // Replaces the entry kept before. An entry the same as the last one kept
    // is not written again. Returns why it could not be kept, for the user, or
    // an empty text.
    QString keep(const RecoveryEntry& entry);
    // Removes the entry: the game was saved or its changes given up.
    void clear();
    // The entry left by an earlier run, when there is one that reads.
    std::optional<RecoveryEntry> pending() const;

    const QString& path() const { return path_; }

private:
    QString path_;
    std::string kept_;  // the text last written, so that an unchanged entry is not written again
};
