#pragma once
// One pass over a PGN file as published, reporting every game that meets a
// query. Any tag order and extra tags, CR LF or LF, UTF-8 (byte-order mark
// allowed) or Latin-1/cp1252 text, any size.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_scan/Query.h"
#include "lib/pgn_text/Encoding.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pgn_scan {

// How a file's text is read: UTF-8, or Cp1252 for 8-bit text.
using pgn_text::Encoding;

struct ScanOptions {
    // Called every few MB and once at the end, on the scanning thread.
    std::function<void(std::uint64_t bytesDone, std::uint64_t bytesTotal)> progress;
    // Set from any thread to stop the scan within a few milliseconds.
    const std::atomic<bool>* cancel = nullptr;
    // Count the matches only: the callback is not called and no values are read.
    bool countOnly = false;
    // Give each game's text with its record (GameRecord::text).
    bool captureText = false;
    // Refuse pipes and devices at once instead of waiting on them.
    bool regularFilesOnly = false;
    // A gzip file notes restart points as it is read, for reading its games later (TextAt.h).
    bool keepRestartPoints = false;
    // The file's encoding, when the user knows better than the guess (EncodingSniff.h).
    std::optional<Encoding> encoding;
};

struct ScanResult {
    std::uint64_t gamesSeen = 0;
    std::uint64_t matches = 0;
    bool cancelled = false;
    Encoding encoding = Encoding::Utf8;
    // One line for the user naming the file when it is missing, a folder,
    // unreadable, UTF-16 or not text, or a read fails; empty otherwise.
    std::string error;
    // The error says the file could be read only in part: a compressed file
    // damaged or cut short, a zip member not read. Every game of the part
    // read was reported (the one the damage cuts too), and the error is to
    // be said beside them, once.
    bool incomplete = false;
};

// Calls `onMatch` for each matching game, in file order, on the calling thread.
ScanResult scanFile(const std::string& path, const Query& query, const std::function<void(const GameRecord&)>& onMatch,
                    const ScanOptions& options = {});

}  // namespace pgn_scan
