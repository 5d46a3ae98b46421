/*
 * Scans a file in one pass. scanFile passes default sizes to scanFileWithLimits, which feeds
 * BlockReader blocks to a GameScanner that tests each game with a QueryMatcher. Unless the caller
 * gives an encoding, blocks are sniffed until one settles it. The scanner is finished only when
 * the scan was not cancelled and did not end on an error that stopped reading outright.
 */
#include "lib/pgn_scan/PgnScan.h"

#include "lib/pgn_scan/BlockReader.h"
#include "lib/pgn_scan/GameScanner.h"
#include "lib/pgn_scan/QueryMatcher.h"
#include "lib/pgn_scan/ScanLimits.h"
#include "lib/pgn_text/EncodingSniff.h"

namespace pgn_scan {

ScanResult scanFile(const std::string& path, const Query& query, const std::function<void(const GameRecord&)>& onMatch,
                    const ScanOptions& options)
{
    return scanFileWithLimits(path, query, onMatch, options, BlockReader::kReadBytes, GameScanner::kMaxLine);
}

ScanResult scanFileWithLimits(const std::string& path, const Query& query,
                              const std::function<void(const GameRecord&)>& onMatch, const ScanOptions& options,
                              std::size_t readBytes, std::size_t maxLine)
{
    ScanResult result;
    // A line, its CR and LF.
    BlockReader reader(path, maxLine + 2, readBytes, options.regularFilesOnly, options.cancel,
                       options.keepRestartPoints);
    // The file could not be opened: only the error is set, and the counts stay zero.
    if (!reader.error().empty()) {
        result.error = reader.error();
        return result;
    }
    QueryMatcher matcher(query);
    std::function<void(GameRecord&)> report;
    // With countOnly or no callback, report stays empty and no member name is looked up.
    if (!options.countOnly && onMatch)
        report = [&onMatch, &reader](GameRecord& record) {
            record.member = reader.memberAt(record.offset);
            onMatch(record);
        };
    GameScanner scanner(matcher, report, maxLine);
    scanner.setCancel(options.cancel);
    scanner.setCaptureText(options.captureText);

    const auto cancelled = [&options] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    // A given encoding skips sniffing; otherwise blocks fed before sniffing settles are decoded as
    // UTF-8, the matcher's default.
    bool decided = bool(options.encoding);
    if (options.encoding) {
        matcher.setEncoding(*options.encoding);
        result.encoding = *options.encoding;
    }
    Block block;
    while (!cancelled() && reader.next(block)) {
        if (!decided) {
            if (const auto found = pgn_text::sniffEncoding(std::string_view(block.data, block.size))) {
                matcher.setEncoding(*found);
                result.encoding = *found;
                decided = true;
            }
        }
        scanner.feed(block.data, block.size, block.offset, block.startsMidLine, block.atEnd);
        if (scanner.stopped())
            break;
        // The last block gets no call here, because the call after the loop reports the total.
        if (options.progress && !block.atEnd)
            options.progress(reader.progressAfter(block), reader.fileSize());
    }
    result.cancelled = cancelled() || scanner.stopped();
    result.error = reader.error();
    result.incomplete = reader.incomplete();
    // An incomplete read still finishes, so the game the damage cuts is reported too. A zero
    // fileSize makes bytesRead the total.
    if (!result.cancelled && (result.error.empty() || result.incomplete)) {
        scanner.finish(reader.bytesRead());
        if (options.progress)
            options.progress(reader.bytesRead(), reader.fileSize() ? reader.fileSize() : reader.bytesRead());
    }
    result.gamesSeen = scanner.gamesSeen();
    result.matches = scanner.matches();
    return result;
}

}  // namespace pgn_scan
