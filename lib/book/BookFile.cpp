/*
 * Collects rendered games in memory and writes them to the SafeOutputFile in pieces of about 4
 * MiB, once a kept game brings the buffer to that size.
 */
#include "lib/book/BookFile.h"

namespace book {

namespace {
constexpr std::size_t kFlushBytes = 4 << 20;  // write in pieces of about this size
}

BookFile::BookFile(std::string target, std::uint64_t limit) : file_(std::move(target)), limit_(limit)
{
    buffer_.reserve(kFlushBytes + (1 << 20));  // one game more than a piece
}

bool BookFile::flush()
{
    // The buffer is cleared even when the write fails; the error stays in file_, and keepGame
    // checks it.
    const bool written = file_.write(buffer_);
    buffer_.clear();
    return written;
}

BookFile::Add BookFile::keepGame(std::size_t gameStart)
{
    const std::size_t gameBytes = buffer_.size() - gameStart;
    if (!file_.error().empty())
        return Add::Failed;
    // size_ counts kept bytes, whether flushed or not. With a limit of 100 and 90 bytes kept, a
    // 20-byte game is dropped.
    if (size_ + gameBytes > limit_) {
        dropGame(gameStart);
        return Add::Full;
    }
    size_ += gameBytes;
    if (buffer_.size() >= kFlushBytes && !flush())
        return Add::Failed;
    return Add::Written;
}

}  // namespace book
