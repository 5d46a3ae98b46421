#pragma once
// Places in a compressed file to start decompressing again from, noted by a
// reader going through the whole file: a gzip file's at the ends of deflate
// blocks (GzipStream.h), a zstd file's at the starts of its frames. A game
// near the end of a large file is then a few MB of decompressing away, not
// the whole file.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pgn_compressed {

struct RestartPoint {
    std::uint64_t text = 0;             // offset in the text
    std::uint64_t compressed = 0;       // of the first byte not used whole
    int bits = 0;                       // gzip: of the byte before it, still to be used
    std::vector<unsigned char> window;  // gzip: the 32 KB of text before it
};

// The points of one file, noted by one reader and used by others.
class RestartPoints {
public:
    // Bytes of text between two points: the most a read inflates to reach its offset.
    static constexpr std::uint64_t kSpan = 8 << 20;

    void add(RestartPoint point);
    // The last point at or before the text offset, if any.
    std::shared_ptr<const RestartPoint> before(std::uint64_t text) const;
    std::uint64_t lastText() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const RestartPoint>> points_;  // by text offset
};

// A file's points for this process's life, by the file's identity (device,
// inode, size, time): a scan notes them, a later read of the same file uses them.
std::shared_ptr<RestartPoints> restartPointsOf(const std::string& path);

}  // namespace pgn_compressed
