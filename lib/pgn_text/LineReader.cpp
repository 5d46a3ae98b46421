/*
 * Keeps unread bytes in buffer_[begin_, end_), slides them to the front and tops the buffer up
 * whenever no separator is in sight. On the first fill it also cuts a byte-order mark and picks
 * the separator. next() returns views into the buffer, so a view lasts only until the next refill.
 * A line beyond kMaxLine is dropped piece by piece, and only its first kLongLineHead bytes are
 * kept to return with TooLong.
 */
#include "lib/pgn_text/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pgn_text {

// A full buffer without a separator must reach the kMaxLine drop in next() to make room, so the
// buffer is never smaller than twice kMaxLine.
LineReader::LineReader(sys::File& file, std::size_t bufferBytes, const std::atomic<bool>* cancel)
    : file_(file), cancel_(cancel), buffer_(bufferBytes < 2 * kMaxLine ? 2 * kMaxLine : bufferBytes)
{}

bool LineReader::fill()
{
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Reads go on until the buffer is full or the file ends, not just once.
    while (end_ < buffer_.size()) {
        const std::int64_t got = file_.readSome(buffer_.data() + end_, buffer_.size() - end_);
        // While cancel is set, EINTR falls through to the error below with errno left as EINTR.
        if (got < 0 && errno == EINTR && !(cancel_ && *cancel_))
            continue;
        if (got < 0) {
            error_ = errno;
            return false;
        }
        if (got == 0) {
            eof_ = true;
            break;
        }
        end_ += static_cast<std::size_t>(got);
    }
    if (!started_) {
        started_ = true;
        if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
            begin_ = 3;
            // The mark counts as consumed, so bytesConsumed() stays a file offset.
            consumed_ = 3;
        }
        detectLineEnd();
    }
    return true;
}

void LineReader::detectLineEnd()
{
    for (std::size_t i = begin_; i < end_; ++i) {
        if (buffer_[i] == '\n')
            return;
        if (buffer_[i] == '\r') {
            // Only a CR followed by something other than LF makes CR the separator. A CR at the
            // buffer's end, or no line end at all, leaves LF.
            if (i + 1 < end_ && buffer_[i + 1] != '\n')
                separator_ = '\r';
            return;
        }
    }
}

std::string_view LineReader::head(std::size_t bytes)
{
    if (!started_ && !fill())
        return {};
    return std::string_view(buffer_.data() + begin_, std::min(bytes, end_ - begin_));
}

LineReader::Status LineReader::next(std::string_view& line)
{
    if (error_)
        return Status::Failed;
    if (!started_ && !fill())
        return Status::Failed;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* found = static_cast<const char*>(std::memchr(start, separator_, available));
        // At end of file, a last line without a separator is still returned.
        if (found || (eof_ && available > 0)) {
            std::size_t length = found ? static_cast<std::size_t>(found - start) : available;
            const std::size_t taken = found ? length + 1 : length;
            begin_ += taken;
            consumed_ += taken;
            if (separator_ == '\n' && length > 0 && start[length - 1] == '\r')
                --length;
            ++lineNumber_;
            line = std::string_view(start, length);
            if (skipping_ || length > kMaxLine) {
                // A line that ends after skipping returns the head saved from its start, not its
                // tail.
                if (skipping_)
                    line = longLineHead_;
                skipping_ = false;
                return Status::TooLong;
            }
            return Status::Line;
        }
        if (eof_) {
            if (skipping_) {  // the long line ran to the end of the file
                skipping_ = false;
                ++lineNumber_;
                line = longLineHead_;
                return Status::TooLong;
            }
            return Status::End;
        }
        if (available >= kMaxLine) {  // drop what we have of an overlong line, but for its start
            if (!skipping_)
                longLineHead_.assign(start, std::min<std::size_t>(available, kLongLineHead));
            skipping_ = true;
            // Emptying the buffer lets fill() read on into the same line.
            begin_ = end_;
            consumed_ += available;
        }
        if (!fill())
            return Status::Failed;
    }
}

}  // namespace pgn_text
