#pragma once

#include "programs/explorer/logic/Bookmark.h"
#include "lib/pgn_scan/GameRecord.h"

#include <atomic>
#include <optional>

struct LocatedGame {
    std::optional<pgn_scan::GameRecord> game;  // none when the game is gone
    QString error;                            // the file could not be read
};

// Finds a bookmarked game in its file: at its offset when the tags there still
// match, else the first game with the same tags, else nowhere. One scan, which
// `cancel` ends early (the game then counts as gone).
LocatedGame locateBookmark(const Bookmark& bookmark, const std::atomic<bool>& cancel);
