/*
 * Reads text at an offset of a plain or compressed file. A compressed file keeps one decompressor
 * and the text position it has reached. That decompressor is reused for reads at or past that
 * position, and otherwise rebuilt from the start or from a restart point an earlier scan noted.
 */
#include "lib/pgn_scan/TextAt.h"

#include "lib/pgn_compressed/RestartPoints.h"

#include <cerrno>
#include <cstring>

namespace pgn_scan {

TextAt::TextAt(const std::string& path) : file_(path), path_(path)
{
    if (!file_.isOpen()) {
        error_ = std::strerror(errno);
        return;
    }
    char head[8] = {};
    const std::int64_t got = file_.readAt(0, head, sizeof head);
    // An empty file or a failed read counts as uncompressed.
    compression_ = got > 0 ? compressionOf(std::string_view(head, std::size_t(got))) : Compression::None;
}

TextAt::~TextAt() = default;

std::int64_t TextAt::read(std::uint64_t offset, std::size_t size, char* into)
{
    if (!file_.isOpen())
        return -1;
    if (!compressed()) {
        const std::int64_t got = file_.readAt(offset, into, size);
        if (got < 0)
            error_ = std::strerror(errno);
        return got;
    }
    // Backwards, or far ahead: from the start again, or from the nearest
    // restart point a scan of the file noted (gzip, zstd with several frames).
    const std::shared_ptr<const pgn_compressed::RestartPoint> point =
        compression_ == Compression::Gzip || compression_ == Compression::Zstd
            ? pgn_compressed::restartPointsOf(path_)->before(offset)
            : nullptr;
    // A point is used when there is no stream, when the offset lies behind the position, or when
    // the point is past the position, so less is skipped.
    const bool pointIsNearer = point && (!stream_ || offset < position_ || point->text > position_);
    if (pointIsNearer) {
        stream_.reset();
        stream_ = std::make_unique<Decompressor>(path_, false, point);
        position_ = point->text;
    } else if (!stream_ || offset < position_) {
        stream_.reset();
        stream_ = std::make_unique<Decompressor>(path_);
        position_ = 0;
    }
    if (offset > position_) {
        if (!stream_->skip(offset - position_)) {
            // The text ends before the offset (nothing there), or is damaged.
            error_ = stream_->error();
            stream_.reset();
            // Text ending before the offset gives 0 bytes; damage gives -1 with error_ set.
            return error_.empty() ? 0 : -1;
        }
        position_ = offset;
    }
    std::size_t got = 0;
    while (got < size) {
        const std::ptrdiff_t n = stream_->read(into + got, size - got);
        if (n < 0) {
            error_ = stream_->error();
            // The stream is dropped on an error, so the next read starts a new one.
            stream_.reset();
            return -1;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    // Keeping the position lets consecutive reads continue without skipping.
    position_ += got;
    return std::int64_t(got);
}

}  // namespace pgn_scan
