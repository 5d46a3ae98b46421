#pragma once

#include "lib/pgn_scan/GameRecord.h"
#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/Bookmark.h"
#include "programs/explorer/logic/BookmarkLocator.h"

#include <QObject>

class Prompts;
class QMenu;
class QSettings;

// The Bookmarks menu and the bookmarks it lists, as the settings file keeps
// them: bookmarking the game shown, going to a bookmark, deleting one. Going
// to one looks for its game in its file in the background; a newer wish
// replaces one still looking.
class BookmarksMenu : public QObject {
    Q_OBJECT
public:
    BookmarksMenu(QMenu& menu, QSettings& settings, Prompts& prompts, QObject* parent);

    const QList<Bookmark>& bookmarks() const { return bookmarks_; }
    // Asks for a name for the game (of `file`) and keeps it.
    void add(const QString& file, const pgn_scan::GameRecord& game);
    void open(const Bookmark& bookmark);
    // A game of `file` was written anew in place (followRewrite in Bookmark.h).
    void followRewrite(const QString& file, quint64 offset, qint64 shift, const QString& fingerprint);
    // The window is closing: a game still looked for is not to be shown.
    void stopLooking() { locating_.cancel(); }

signals:
    // Bookmark This Game was chosen: the window knows the game shown.
    void bookmarkWanted();
    // The bookmark's game, found in its file.
    void located(const Bookmark& bookmark, const pgn_scan::GameRecord& game);
    void statusChanged(const QString& text);

private:
    void rebuild();
    void showLocated(const LocatedGame& found);
    // The bookmarks as the settings hold them now (another window may have changed them).
    void reload();

    QMenu& menu_;
    QSettings& settings_;
    Prompts& prompts_;
    QList<Bookmark> bookmarks_;
    Bookmark sought_;  // the bookmark being looked for
    BackgroundJob<LocatedGame> locating_;
};
