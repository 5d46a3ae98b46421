/*
 * Hands out a PGN file in large blocks that mostly end at a line end, so a scanner sees whole
 * lines. The constructor opens and checks the file and makes the first read. Each next() moves the
 * bytes the last block left behind to the front of the buffer and reads more after them. An error
 * is kept in error_, and next() then returns false.
 */
#include "BlockReader.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pgnscan {

BlockReader::BlockReader(const std::string& path, std::size_t carryRoom) : path_(path), carryRoom_(carryRoom)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno == ENOENT ? path + ": no such file" : path + ": cannot be read: " + std::strerror(errno);
        return;
    }
    struct stat info{};
    if (::fstat(fd_, &info) != 0) {
        error_ = path + ": cannot be read: " + std::strerror(errno);
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        error_ = path + ": is a folder, not a PGN file";
        return;
    }
    // Only a regular file has a size to report; for a pipe or device fileSize_ keeps its initial
    // value.
    if (S_ISREG(info.st_mode)) {
        fileSize_ = static_cast<std::uint64_t>(info.st_size);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    // At most carryRoom_ bytes are carried before a fill adds kReadBytes, so this size always
    // holds both.
    buffer_.resize(kReadBytes + carryRoom_ + 8);
    if (!fill())
        return;
    // Only the first read is probed, up to kProbeBytes; a NUL later in the file is not caught
    // here.
    const std::string_view head(buffer_.data(), used_ < kProbeBytes ? used_ : kProbeBytes);
    if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")
        error_ = path + ": UTF-16 text; save it as UTF-8 first";
    else if (head.find('\0') != std::string_view::npos)
        error_ = path + ": not a text file (NUL bytes)";
    else if (head.substr(0, 3) == "\xEF\xBB\xBF")
        start_ = 3;
}

BlockReader::~BlockReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Reads until the buffer holds kReadBytes after the carried bytes, or the file ends.
bool BlockReader::fill()
{
    // The goal counts from the carried bytes, and short reads loop until it is reached or the file
    // ends.
    const std::size_t goal = used_ + kReadBytes;
    while (used_ < goal) {
        const ssize_t got = ::read(fd_, buffer_.data() + used_, goal - used_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error_ = path_ + ": read error after byte " + std::to_string(bytesRead_) + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            eof_ = true;
            break;
        }
        used_ += static_cast<std::size_t>(got);
        bytesRead_ += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool BlockReader::next(Block& block)
{
    if (done_ || !error_.empty())
        return false;
    // The first call hands out what the constructor read, starting past a UTF-8 byte order mark if
    // one was found.
    if (!first_) {
        // Keep the unfinished last line for the next block, when it is short.
        std::memmove(buffer_.data(), buffer_.data() + start_, used_ - start_);
        bufferOffset_ += start_;
        used_ -= start_;
        start_ = 0;
        if (!eof_ && !fill())
            return false;
    }
    first_ = false;
    // With carryRoom_ 100, a buffer ending 40 bytes after its last newline yields a block up to
    // that newline, and the 40 are carried. With 150 bytes after it, the whole buffer goes out and
    // the next block starts mid-line.
    std::size_t limit = used_;
    if (!eof_) {
        const char* base = buffer_.data() + start_;
        const void* last = ::memrchr(base, '\n', used_ - start_);
        if (last) {
            const std::size_t after = static_cast<std::size_t>(static_cast<const char*>(last) - buffer_.data()) + 1;
            if (used_ - after <= carryRoom_)
                limit = after;
        }
    }
    block.data = buffer_.data() + start_;
    block.size = limit - start_;
    block.offset = bufferOffset_ + start_;
    block.startsMidLine = midLine_;
    block.atEnd = eof_;
    // An empty block leaves midLine_ as it was.
    if (limit > start_)
        midLine_ = buffer_[limit - 1] != '\n';
    start_ = limit;
    done_ = eof_;
    return true;
}

}  // namespace pgnscan
