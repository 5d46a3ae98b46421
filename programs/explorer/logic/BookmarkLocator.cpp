/*
 * Scans the bookmark's file once for games whose fingerprint matches. It prefers the game still at
 * the bookmarked offset and otherwise keeps the first match.
 */
#include "programs/explorer/logic/BookmarkLocator.h"

#include "lib/pgn_scan/PgnScan.h"

#include <atomic>

LocatedGame locateBookmark(const Bookmark& bookmark, const std::atomic<bool>& cancel)
{
    LocatedGame located;
    std::atomic<bool> stop{false};  // at the game's own offset (nothing better follows) or when cancelled
    pgn_scan::ScanOptions options;
    options.regularFilesOnly = true;
    options.cancel = &stop;
    const pgn_scan::ScanResult result = pgn_scan::scanFile(
        bookmark.file.toStdString(), {},
        [&](const pgn_scan::GameRecord& game) {  // every game: the query is empty
            // Cancelling clears any match made so far, so a cancelled search reports the game as
            // gone rather than as a possibly wrong first match.
            if (cancel) {
                stop = true;
                located.game.reset();
                return;
            }
            if (Bookmark::fingerprintOf(game) != bookmark.fingerprint)
                return;
            if (game.offset == bookmark.offset) {
                located.game = game;
                stop = true;
            } else if (!located.game) {
                located.game = game;
            }
        },
        options);
    located.error = QString::fromStdString(result.error);
    return located;
}
