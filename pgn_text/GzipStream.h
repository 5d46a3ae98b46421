#pragma once
// A gzip file inflated with zlib, any number of members one after another,
// that can note restart points as it goes and start again from one, as
// zlib's zran example does: at the end of a deflate block, the compressed
// offset, the bits of its last byte not yet used, and the 32 KB of text
// before it, which the next blocks may refer to. A game near the end of a
// large file is then a few MB of inflating away, not the whole file.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <zlib.h>

namespace pgntext {

struct GzipPoint {
    std::uint64_t text = 0;        // offset in the text
    std::uint64_t compressed = 0;  // of the first byte not used whole
    int bits = 0;                  // of the byte before it, still to be used
    std::vector<unsigned char> window;
};

// The points of one file, noted by one reader and used by others.
class GzipPoints {
public:
    // Bytes of text between two points: the most a read inflates to reach its offset.
    static constexpr std::uint64_t kSpan = 8 << 20;

    void add(GzipPoint point);
    // The last point at or before the text offset, if any.
    std::shared_ptr<const GzipPoint> before(std::uint64_t text) const;
    std::uint64_t lastText() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const GzipPoint>> points_;  // by text offset
};

// A file's points for this process's life, by the file's identity (device,
// inode, size, time): a scan notes them, a later read of the same file uses them.
std::shared_ptr<GzipPoints> gzipPointsOf(const std::string& path);

class GzipStream {
public:
    // From the file's start, noting points in `record` when given; or from a point.
    GzipStream(const std::string& path, GzipPoints* record, std::shared_ptr<const GzipPoint> from = nullptr);
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Up to `size` bytes of text; 0 at its end; -1 on an error (error()).
    std::ptrdiff_t read(char* into, std::size_t size);
    const std::string& error() const { return error_; }
    std::uint64_t compressedDone() const { return compressed_; }

private:
    bool refill();
    void notePoint();

    std::FILE* file_ = nullptr;
    z_stream zs_{};
    bool started_ = false, ended_ = false, raw_ = false;
    std::vector<unsigned char> in_;
    std::vector<unsigned char> window_;  // the last 32 KB of text, written round
    std::size_t windowAt_ = 0;           // where the next byte of text goes in window_
    std::uint64_t text_ = 0, compressed_ = 0, lastPoint_ = 0;
    GzipPoints* record_;
    std::string error_;
};

}  // namespace pgntext
