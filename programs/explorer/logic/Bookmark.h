#pragma once

#include <QList>
#include <QString>

class QSettings;
namespace pgn_scan {
struct GameRecord;
}

// A named game: its file, its offset there, and a fingerprint of its tags by
// which it is found again after the file changed.
struct Bookmark {
    QString name;
    QString file;
    quint64 offset = 0;
    QString fingerprint;

    // Hex digest of the Seven Tag Roster and ECO: equal tags, equal prints.
    static QString fingerprintOf(const pgn_scan::GameRecord& game);
};

// The game at `offset` of `file` was written anew in place, `shift` bytes
// longer (or shorter): the bookmarks of the games after it follow their games,
// and those of the game itself take its new fingerprint. Whether any changed.
bool followRewrite(QList<Bookmark>& bookmarks, const QString& file, quint64 offset, qint64 shift,
                   const QString& fingerprint);

// The bookmarks kept in the user's settings, in the order they were made.
QList<Bookmark> loadBookmarks(QSettings& settings);
void saveBookmarks(QSettings& settings, const QList<Bookmark>& bookmarks);
