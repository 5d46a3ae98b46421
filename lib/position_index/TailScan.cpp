/*
 * Reads a PGN file in blocks from a line start onward and feeds them to a GameScanner, which hands
 * each game to onGame. This lets a grown file be brought up to date from its old end.
 * newGameStartsAt checks whether the bytes at that offset open a new game.
 */
#include "lib/position_index/TailScan.h"

#include "lib/pgn_scan/GameScanner.h"
#include "lib/pgn_scan/QueryMatcher.h"
#include "lib/system/File.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace position_index {

namespace {

constexpr std::size_t kBlock = 4 << 20;

}  // namespace

pgn_scan::ScanResult scanFrom(const std::string& path, std::uint64_t from, pgn_text::Encoding encoding,
                              const std::function<void(const pgn_scan::GameRecord&)>& onGame,
                              const pgn_scan::ScanOptions& options)
{
    pgn_scan::ScanResult result;
    result.encoding = encoding;
    const sys::File file(path, sys::File::Open::WithoutWaiting);
    if (!file.isOpen()) {
        result.error = path + ": cannot be read: " + std::strerror(errno);
        return result;
    }
    // The size is read once, and reading stops when the blocks reach it.
    const std::uint64_t size = file.status().size;
    pgn_scan::QueryMatcher matcher{pgn_scan::Query{}};
    matcher.setEncoding(encoding);
    pgn_scan::GameScanner scanner(matcher, [&](pgn_scan::GameRecord& record) { onGame(record); });
    scanner.setCaptureText(options.captureText);
    scanner.setCancel(options.cancel);
    // Blocks end at a line end; the unfinished line is carried into the next one.
    std::vector<char> buffer(kBlock * 2);
    std::size_t carried = 0;
    std::uint64_t at = from;  // of buffer[0] in the file
    bool midLine = false;
    while (true) {
        if (options.cancel && options.cancel->load()) {
            result.cancelled = true;
            return result;
        }
        const std::int64_t got = file.readAt(at + carried, buffer.data() + carried, kBlock);
        if (got < 0) {
            result.error = path + ": read error: " + std::strerror(errno);
            return result;
        }
        const std::size_t filled = carried + std::size_t(got);
        // A zero-byte read also ends the scan, so a file that shrank meanwhile does not keep the
        // loop going.
        const bool atEnd = at + filled >= size || got == 0;
        std::size_t end = filled;
        if (!atEnd) {
            const void* lastLineEnd = memrchr(buffer.data(), '\n', filled);
            if (lastLineEnd)
                end = std::size_t(static_cast<const char*>(lastLineEnd) - buffer.data()) + 1;
        }
        scanner.feed(buffer.data(), end, at, midLine, atEnd);
        if (options.progress)
            options.progress(at + end, size);
        if (atEnd || scanner.stopped())
            break;
        // This is true only when a block with no line end was fed whole and did not end in one; it
        // tells the scanner that its next bytes continue that line.
        midLine = end == filled && buffer[end - 1] != '\n';
        carried = filled - end;
        std::memmove(buffer.data(), buffer.data() + end, carried);
        at += end;
    }
    // A scan the scanner stopped by itself counts as cancelled and is not finished.
    result.cancelled = scanner.stopped();
    if (!result.cancelled)
        scanner.finish(size);
    result.gamesSeen = scanner.gamesSeen();
    result.matches = scanner.matches();
    return result;
}

bool newGameStartsAt(const std::string& path, std::uint64_t from)
{
    const sys::File file(path, sys::File::Open::WithoutWaiting);
    std::vector<char> bytes(4096);
    const std::int64_t got = file.isOpen() ? file.readAt(from, bytes.data(), bytes.size()) : -1;
    if (got <= 0)
        return false;
    std::string_view text(bytes.data(), std::size_t(got));
    // Only spaces, tabs and line ends are skipped, and only within the first 4096 bytes, so text
    // made only of those is not a new game.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    // rfind at position 0 is a starts-with test: blank lines followed by [Event "A"] pass, while
    // text going on with [Site "B"] does not.
    return text.rfind("[Event ", 0) == 0 || text.rfind("[Event\t", 0) == 0;
}

}  // namespace position_index
