#include "lib/pgn_compressed/GzipStream.h"

#include "lib/system/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace pgn_compressed {

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kInput = 1 << 16;

}  // namespace

GzipStream::GzipStream(const std::string& path, RestartPoints* record, std::shared_ptr<const RestartPoint> from)
    : in_(kInput), window_(kWindow), record_(record)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = std::strerror(errno);
        return;
    }
    // A point: raw deflate from its byte, its unused bits first, its window as the dictionary.
    raw_ = bool(from);
    if (inflateInit2(&zs_, raw_ ? -15 : 15 + 32) != Z_OK) {
        error_ = "zlib cannot start";
        return;
    }
    started_ = true;
    if (!from)
        return;
    const std::uint64_t at = from->compressed - (from->bits ? 1 : 0);
    if (!sys::seekTo(file_, at)) {
        error_ = std::strerror(errno);
        return;
    }
    compressed_ = from->compressed;
    if (from->bits) {
        const int byte = std::fgetc(file_);
        if (byte == EOF) {
            error_ = "the gzip data ends early";
            return;
        }
        inflatePrime(&zs_, from->bits, byte >> (8 - from->bits));
    }
    inflateSetDictionary(&zs_, from->window.data(), uInt(from->window.size()));
    text_ = lastPoint_ = from->text;
    std::memcpy(window_.data(), from->window.data(), kWindow);
}

GzipStream::~GzipStream()
{
    if (started_)
        inflateEnd(&zs_);
    if (file_)
        std::fclose(file_);
}

bool GzipStream::refill()
{
    const std::size_t got = std::fread(in_.data(), 1, in_.size(), file_);
    if (got == 0 && std::ferror(file_)) {
        error_ = std::strerror(errno);
        return false;
    }
    zs_.next_in = in_.data();
    zs_.avail_in = uInt(got);
    return true;
}

void GzipStream::notePoint()
{
    RestartPoint point;
    point.text = text_;
    point.compressed = compressed_;
    point.bits = zs_.data_type & 7;
    point.window.resize(kWindow);
    // The window in the order the text came: from the oldest byte on.
    std::memcpy(point.window.data(), window_.data() + windowAt_, kWindow - windowAt_);
    std::memcpy(point.window.data() + (kWindow - windowAt_), window_.data(), windowAt_);
    record_->add(std::move(point));
    lastPoint_ = text_;
}

std::ptrdiff_t GzipStream::read(char* into, std::size_t size)
{
    if (!error_.empty())
        return -1;
    std::size_t done = 0;
    while (done < size && !ended_) {
        if (zs_.avail_in == 0) {
            if (!refill())
                return -1;
            if (zs_.avail_in == 0) {
                // The file ends: after a whole member that is the text's end, else it was cut short.
                if (text_ == 0 && compressed_ == 0)
                    ended_ = true;
                else {
                    error_ = "the gzip data ends early";
                    return done ? std::ptrdiff_t(done) : -1;
                }
                break;
            }
        }
        // Inflate into the window, then hand the new text on.
        const std::size_t room = std::min(kWindow - windowAt_, size - done);
        zs_.next_out = window_.data() + windowAt_;
        zs_.avail_out = uInt(room);
        const uInt before = zs_.avail_in;
        const int status = inflate(&zs_, Z_BLOCK);
        compressed_ += before - zs_.avail_in;
        const std::size_t made = room - zs_.avail_out;
        std::memcpy(into + done, window_.data() + windowAt_, made);
        windowAt_ = (windowAt_ + made) % kWindow;
        done += made;
        text_ += made;
        if (status == Z_STREAM_END) {
            // Another member may follow: its header is read as the first one's was.
            if (raw_) {
                // A raw stream leaves the member's trailer (CRC and size, 8 bytes) unread.
                std::size_t trailer = 8;
                while (trailer > 0) {
                    if (zs_.avail_in == 0 && (!refill() || zs_.avail_in == 0))
                        break;
                    const std::size_t skip = std::min<std::size_t>(trailer, zs_.avail_in);
                    zs_.next_in += skip;
                    zs_.avail_in -= uInt(skip);
                    compressed_ += skip;
                    trailer -= skip;
                }
                inflateReset2(&zs_, 15 + 32);
                raw_ = false;
            } else {
                inflateReset(&zs_);
            }
            if (!memberFollows())
                break;
            continue;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            error_ = zs_.msg ? zs_.msg : "damaged data";
            return done ? std::ptrdiff_t(done) : -1;
        }
        // At the end of a block, not the member's last one: a place to start again from.
        if (record_ && (zs_.data_type & 128) && !(zs_.data_type & 64) && text_ > 0 &&
            text_ - lastPoint_ >= RestartPoints::kSpan && text_ >= kWindow)
            notePoint();
    }
    return done == 0 && !error_.empty() ? -1 : std::ptrdiff_t(done);
}

bool GzipStream::memberFollows()
{
    // Zero bytes to the file's end are padding, as gzip itself takes them.
    bool zeros = false;
    for (;;) {
        if (zs_.avail_in == 0 && (!refill() || zs_.avail_in == 0)) {
            ended_ = error_.empty();
            return false;
        }
        if (*zs_.next_in != 0)
            break;
        zeros = true;
        ++zs_.next_in;
        --zs_.avail_in;
        ++compressed_;
    }
    if (!zeros && *zs_.next_in == 0x1f)
        return true;
    error_ = "what follows a member, at byte " + std::to_string(compressed_) + " of the file, is not gzip data";
    return false;
}

}  // namespace pgn_compressed
