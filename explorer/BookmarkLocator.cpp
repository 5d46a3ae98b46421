/*
 * Finds a bookmarked game again by scanning its file for games with the same fingerprint. A match
 * at the bookmarked offset wins and ends the scan; otherwise the first match found is kept. Scan
 * errors come back as text.
 */
#include "BookmarkLocator.h"

#include "PgnScan.h"

#include <atomic>

LocatedGame locateBookmark(const Bookmark& bookmark)
{
    LocatedGame located;
    std::atomic<bool> exact{false};
    pgnscan::ScanOptions options;
    options.cancel = &exact; // nothing better can follow the game at its own offset
    const pgnscan::ScanResult result = pgnscan::scanFile(
        bookmark.file.toStdString(), {},
        [&](const pgnscan::GameRecord& game) {
            if (exact || Bookmark::fingerprintOf(game) != bookmark.fingerprint)
                return;
            if (game.offset == bookmark.offset)
                exact = true;
            if (exact || !located.game)
                located.game = game;
        },
        options);
    located.error = QString::fromStdString(result.error);
    return located;
}
