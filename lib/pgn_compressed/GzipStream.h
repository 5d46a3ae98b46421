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

#include "lib/pgn_compressed/RestartPoints.h"

namespace pgn_compressed {

class GzipStream {
public:
    // From the file's start, noting points in `record` when given; or from a point.
    GzipStream(const std::string& path, RestartPoints* record, std::shared_ptr<const RestartPoint> from = nullptr);
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Up to `size` bytes of text; 0 at its end; -1 on an error (error()).
    std::ptrdiff_t read(char* into, std::size_t size);
    const std::string& error() const { return error_; }
    std::uint64_t compressedDone() const { return compressed_; }

private:
    bool refill();
    // After a member: whether another one starts; if not, the text has ended, or error() says why not.
    bool memberFollows();
    void notePoint();

    std::FILE* file_ = nullptr;
    z_stream zs_{};
    bool started_ = false, ended_ = false, raw_ = false;
    std::vector<unsigned char> in_;
    std::vector<unsigned char> window_;  // the last 32 KB of text, written round
    std::size_t windowAt_ = 0;           // where the next byte of text goes in window_
    std::uint64_t text_ = 0, compressed_ = 0, lastPoint_ = 0;
    RestartPoints* record_;
    std::string error_;
};

}  // namespace pgn_compressed
