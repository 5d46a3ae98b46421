#pragma once
// Reads a PGN file in large blocks through one reused buffer, each block
// ending at a line end, so that memory stays flat whatever the file size.
// Checks first that the file can be searched at all. A compressed file
// (Decompressor.h) is read as its text: offsets are into the text, and after
// the first its blocks are the decompressor's chunks, looked at where they lie.

#include "lib/pgn_compressed/Decompressor.h"
#include "lib/system/File.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pgn_scan {

// Bytes that are always read into before they are looked at: growing a
// buffer of them leaves them unset, where clearing 1.5 MB (and touching every
// page of it) cost a short scan a few milliseconds.
template <typename T>
struct LeftUnset : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = LeftUnset<U>;
    };
    LeftUnset() = default;
    template <typename U>
    LeftUnset(const LeftUnset<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using pgn_compressed::Compression;
using pgn_compressed::compressionName;
using pgn_compressed::compressionOf;
using pgn_compressed::Decompressor;

class ReadAhead;

struct Block {
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint64_t offset = 0;    // of data[0] in the file
    bool startsMidLine = false;  // inside a line longer than the carry room
    bool atEnd = false;          // the file's last block
};

class BlockReader {
public:
    static constexpr std::size_t kReadBytes = 512 << 10;  // the usual block
    static constexpr std::size_t kProbeBytes = 64 << 10;  // looked at for NUL bytes

    // Opens `path` ("-" for standard input); on failure error() holds the
    // one-line message. An unfinished line of up to `carryRoom` bytes goes on
    // in the next block. A pipe or device is read as it comes, in one pass;
    // `regularOnly` refuses it instead, without waiting for a writer. A wait
    // on a pipe that a signal breaks ends the reading when `cancel` is set.
    BlockReader(const std::string& path, std::size_t carryRoom, std::size_t readBytes = kReadBytes,
                bool regularOnly = false, const std::atomic<bool>* cancel = nullptr, bool notePoints = false);
    ~BlockReader();  // out of line: ReadAhead is only declared here
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    const std::string& error() const { return error_; }
    // Whether error() says that the text could be read only in part (a
    // compressed file damaged or cut short, a zip member not read), all of
    // that part having come in blocks first.
    bool incomplete() const { return incomplete_; }
    std::uint64_t fileSize() const { return fileSize_; }  // 0 when unknown (a pipe)
    std::uint64_t bytesRead() const { return bytesRead_; }
    Compression compression() const { return compression_; }
    // In a zip archive of several PGN files, the one a text offset lies in; empty elsewhere.
    std::string memberAt(std::uint64_t offset) const
    {
        return decompressor_ && decompressor_->severalMembers() ? decompressor_->memberAt(offset) : std::string();
    }
    // How far the reading has come, of fileSize(): after this block, or in
    // a compressed file the compressed bytes taken.
    std::uint64_t progressAfter(const Block& block) const
    {
        return decompressor_ ? decompressor_->compressedDone() : block.offset + block.size;
    }

    // The next block (a UTF-8 byte-order mark left out). False after the
    // last block or on a read error (then error() says so; a compressed
    // file's damage is said after the blocks of the text before it).
    bool next(Block& block);

private:
    std::string readHead();  // the first kProbeBytes of a regular file
    bool fill();
    // A compressed file's blocks after the first: each the decompressor's
    // next chunk where it lies, with the unfinished line before it copied
    // into the room left for it, so that the text itself is never copied.
    bool nextChunk(Block& block);
    // With a second thread: the next block's bytes are read into back_ while
    // this one is scanned.
    void startAhead();
    bool takeAhead();
    // Bytes of a hole in a sparse file from `at` on, when longer than a line
    // can be (they read as zeros and are not read); 0 otherwise.
    std::uint64_t holeAt(std::uint64_t at) const;
    // A signal broke a wait (errno EINTR), and the reading is to end.
    bool interrupted() const { return errno == EINTR && cancel_ && cancel_->load(); }

    std::string path_;
    std::string error_;
    std::string endError_;  // why the text ends early: error_ once its last block is given
    bool incomplete_ = false;
    const std::atomic<bool>* cancel_;
    sys::File file_;
    bool regular_ = false;  // read at offsets, holes skipped
    std::uint64_t fileSize_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::size_t carryRoom_;
    std::size_t readBytes_;
    std::vector<char, LeftUnset<char>> buffer_;
    std::size_t used_ = 0;   // buffer_[0, used_) holds file bytes from `bufferOffset_`
    std::size_t start_ = 0;  // where the next block begins in buffer_
    std::uint64_t bufferOffset_ = 0;
    bool eof_ = false;
    bool first_ = true;
    bool midLine_ = false;
    bool done_ = false;
    std::unique_ptr<ReadAhead> ahead_;  // only for large files without holes
    Compression compression_ = Compression::None;
    std::unique_ptr<Decompressor> decompressor_;  // for a compressed file, read as a pipe is
    Decompressor::Chunk chunk_;                   // the one the carried bytes lie in, once chunks are taken
    const char* carry_ = nullptr;                 // an unfinished line: in chunk_, or in buffer_ at first
    std::size_t carrySize_ = 0;
    std::uint64_t carryOffset_ = 0;  // in the text
    std::vector<char, LeftUnset<char>> back_;
    bool aheadPending_ = false;
    std::size_t aheadCarry_ = 0;     // bytes of an unfinished line at back_'s start
    std::uint64_t aheadOffset_ = 0;  // of back_[0] in the file
};

}  // namespace pgn_scan
