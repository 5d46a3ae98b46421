#include "lib/pgn_scan/BlockReader.h"

#include "lib/pgn_scan/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace pgn_scan {

BlockReader::BlockReader(const std::string& path, std::size_t carryRoom, std::size_t readBytes, bool regularOnly,
                         const std::atomic<bool>* cancel, bool notePoints)
    : path_(path == "-" ? std::string("standard input") : path), cancel_(cancel), carryRoom_(carryRoom),
      readBytes_(readBytes)
{
    if (path == "-")
        file_ = sys::File::standardInput();
    else  // without waiting: a pipe with no writer would hold the open forever
        file_ = sys::File(path, regularOnly ? sys::File::Open::WithoutWaiting : sys::File::Open::Waiting);
    if (!file_.isOpen()) {
        error_ = errno == ENOENT ? path_ + ": no such file"
                 : interrupted() ? path_ + ": interrupted"
                                 : path_ + ": cannot be read: " + std::strerror(errno);
        return;
    }
    const sys::FileStatus status = file_.status();
    if (status.kind == sys::FileKind::Missing) {
        error_ = path_ + ": cannot be read: " + std::strerror(errno);
        return;
    }
    if (status.kind == sys::FileKind::Folder) {
        error_ = path_ + ": is a folder, not a PGN file";
        return;
    }
    if (regularOnly && status.kind != sys::FileKind::Regular) {
        error_ = path_ + ": is not a regular file (a pipe or a device); save it to a file first";
        return;
    }
    if (status.kind == sys::FileKind::Regular) {
        fileSize_ = status.size;
        regular_ = true;
        file_.adviseSequential();
    }
    // A small file gets a buffer its size (and a byte more, to see its end in
    // the first read): the explorer opens many.
    const std::size_t full = readBytes_ + carryRoom_ + 8;
    buffer_.resize(fileSize_ > 0 && fileSize_ + 9 < full ? static_cast<std::size_t>(fileSize_) + 9 : full);
    // The first bytes tell whether the file is text at all. A pipe is read
    // once: they are its first block's.
    std::string head = regular_ ? readHead() : std::string();
    if (!error_.empty())
        return;
    // A compressed file is read once, front to back, as a pipe is.
    compression_ = regular_ ? compressionOf(head) : Compression::None;
    if (compression_ != Compression::None) {
        decompressor_ = std::make_unique<Decompressor>(path, notePoints, nullptr, carryRoom_ + 8);
        regular_ = false;
        buffer_.resize(full);
    }
    if (!regular_ && !fill())
        return;
    if (!regular_)
        head.assign(buffer_.data(), std::min(used_, kProbeBytes));
    if (head.compare(0, 2, "\xFF\xFE") == 0 || head.compare(0, 2, "\xFE\xFF") == 0) {
        error_ = path_ + ": UTF-16 text; save it as UTF-8 first";
        return;
    }
    if (head.find('\0') != std::string::npos) {
        const Compression named =
            compression_ == Compression::None ? pgn_compressed::compressionOfName(path_) : Compression::None;
        error_ = named != Compression::None
                     ? path_ + ": damaged: its name says " + compressionName(named) + ", its first bytes do not"
                     : path_ + ": not a text file (NUL bytes)";
        return;
    }
    if (head.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start_ = 3;
    if (!regular_ || !fill() || eof_)
        return;
    // A file larger than a block, with no hole to stop at, is read a block
    // ahead on a second thread.
    const std::int64_t hole = file_.holeAfter(0);
    if (hole >= 0 && static_cast<std::uint64_t>(hole) >= fileSize_) {
        back_.resize(buffer_.size());
        ahead_ = std::make_unique<ReadAhead>(file_);
    }
}

std::string BlockReader::readHead()
{
    std::string head(kProbeBytes, '\0');
    const std::int64_t got = file_.readAt(0, head.data(), head.size());
    if (got < 0) {
        error_ = path_ + ": cannot be read: " + std::strerror(errno);
        return {};
    }
    head.resize(static_cast<std::size_t>(got));
    return head;
}

BlockReader::~BlockReader()
{
    ahead_.reset();  // the thread may still be reading from file_
}

void BlockReader::startAhead()
{
    aheadCarry_ = used_ - start_;
    std::memcpy(back_.data(), buffer_.data() + start_, aheadCarry_);
    aheadOffset_ = bufferOffset_ + start_;
    ahead_->start(back_.data() + aheadCarry_, readBytes_, bufferOffset_ + used_);
    aheadPending_ = true;
}

bool BlockReader::takeAhead()
{
    aheadPending_ = false;
    std::size_t got = 0;
    int error = 0;
    if (!ahead_->wait(got, error)) {
        error_ = path_ + ": read error after byte " + std::to_string(bytesRead_ + got) + ": " + std::strerror(error);
        return false;
    }
    buffer_.swap(back_);
    bufferOffset_ = aheadOffset_;
    used_ = aheadCarry_ + got;
    start_ = 0;
    bytesRead_ += got;
    eof_ = got < readBytes_;
    return true;
}

// Reads until the buffer holds readBytes_ after the carried bytes (or is
// full), or the file ends.
bool BlockReader::fill()
{
    const std::size_t full = readBytes_ + carryRoom_ + 8;
    if (!first_ && buffer_.size() < full)
        buffer_.resize(full);  // a small file grew while it was read
    std::size_t goal = std::min(used_ + readBytes_, buffer_.size() - 8);
    if (regular_) {  // stop at a long hole: next() passes over it unread
        const std::int64_t hole = file_.holeAfter(bufferOffset_ + used_);
        if (hole >= 0 && static_cast<std::uint64_t>(hole) < bufferOffset_ + goal &&
            holeAt(static_cast<std::uint64_t>(hole)) > 0)
            goal = static_cast<std::size_t>(static_cast<std::uint64_t>(hole) - bufferOffset_);
    }
    while (used_ < goal) {
        char* into = buffer_.data() + used_;
        const std::int64_t got = decompressor_ ? decompressor_->read(into, goal - used_)
                                 : regular_    ? file_.readAt(bufferOffset_ + used_, into, goal - used_)
                                               : file_.readSome(into, goal - used_);
        if (got < 0 && decompressor_) {
            // The text read so far is the file's readable text: its blocks come first, then the error.
            endError_ = path_ + ": " + decompressor_->error();
            eof_ = true;
            break;
        }
        if (got < 0 && interrupted()) {
            error_ = path_ + ": interrupted";
            return false;
        }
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

std::uint64_t BlockReader::holeAt(std::uint64_t at) const
{
    if (!regular_ || at >= fileSize_)
        return 0;
    const std::int64_t data = file_.dataAfter(at);
    if (data < 0)
        return 0;  // the file system cannot say
    const std::uint64_t hole = static_cast<std::uint64_t>(data) - at;
    return hole > carryRoom_ ? hole : 0;
}

bool BlockReader::next(Block& block)
{
    if (done_ && error_.empty() && !endError_.empty()) {
        error_ = std::move(endError_);
        incomplete_ = true;
    }
    if (done_ || !error_.empty())
        return false;
    if (!first_ && decompressor_)
        return nextChunk(block);
    if (!first_ && aheadPending_) {
        if (!takeAhead())
            return false;
    } else if (!first_) {
        // Keep the unfinished last line for the next block, when it is short.
        std::memmove(buffer_.data(), buffer_.data() + start_, used_ - start_);
        bufferOffset_ += start_;
        used_ -= start_;
        start_ = 0;
        if (!eof_) {
            const std::uint64_t at = bufferOffset_ + used_;
            if (const std::uint64_t hole = holeAt(at)) {
                if (used_ > 0) {  // the unfinished line runs into the hole: it is long
                    block = {buffer_.data(), used_, bufferOffset_, midLine_, false};
                    midLine_ = true;
                    start_ = used_;
                    return true;
                }
                // One zero stands for them all: a run of zeros is one long line of
                // move text, whatever its length.
                static const char kZero = '\0';
                block = {&kZero, 1, at, midLine_, at + hole >= fileSize_};
                midLine_ = true;
                bufferOffset_ = bytesRead_ = at + hole;
                eof_ = done_ = block.atEnd;
                return true;
            }
            if (!fill())
                return false;
        }
    }
    first_ = false;
    std::size_t limit = used_;
    if (!eof_) {
        // The block ends after its last line end; the rest waits for the next
        // block unless it is longer than a line can be.
        const std::size_t last = std::string_view(buffer_.data() + start_, used_ - start_).rfind('\n');
        const std::size_t after = last != std::string_view::npos ? start_ + last + 1 : start_;
        if (used_ - after <= carryRoom_)
            limit = after;
    }
    block.data = buffer_.data() + start_;
    block.size = limit - start_;
    block.offset = bufferOffset_ + start_;
    block.startsMidLine = midLine_;
    block.atEnd = eof_;
    if (limit > start_)
        midLine_ = buffer_[limit - 1] != '\n';
    start_ = limit;
    done_ = eof_;
    if (ahead_ && !eof_)
        startAhead();
    if (decompressor_) {
        carry_ = buffer_.data() + start_;
        carrySize_ = used_ - start_;
        carryOffset_ = bufferOffset_ + start_;
    }
    return true;
}

bool BlockReader::nextChunk(Block& block)
{
    Decompressor::Chunk next;
    if (!decompressor_->take(next)) {
        // The end of the text: the unfinished line is its last, and a damage is said after it.
        if (!decompressor_->error().empty())
            endError_ = path_ + ": " + decompressor_->error();
        block = {carry_, carrySize_, carryOffset_, midLine_, true};
        done_ = eof_ = true;
        return true;
    }
    char* const begin = next.data() - carrySize_;  // the room is at least carryRoom_, and so is the carry at most
    std::memcpy(begin, carry_, carrySize_);
    decompressor_->giveBack(std::move(chunk_));
    chunk_ = std::move(next);
    bytesRead_ += chunk_.size();
    const std::size_t size = carrySize_ + chunk_.size();
    // As in next(): the block ends after its last line end, unless what follows is longer than a line can be.
    const std::size_t last = std::string_view(begin, size).rfind('\n');
    const std::size_t after = last != std::string_view::npos ? last + 1 : 0;
    const std::size_t limit = size - after <= carryRoom_ ? after : size;
    block = {begin, limit, carryOffset_, midLine_, false};
    if (limit > 0)
        midLine_ = begin[limit - 1] != '\n';
    carry_ = begin + limit;
    carrySize_ = size - limit;
    carryOffset_ += limit;
    return true;
}

}  // namespace pgn_scan
