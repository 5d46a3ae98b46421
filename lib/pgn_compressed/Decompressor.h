#pragma once
// PGN files as they are published compressed: gzip, bzip2, xz, zstd, and zip
// archives (their .pgn members, in order, one text). The bytes are
// decompressed on a thread of their own, a few blocks ahead of the reader, so
// that decompressing and scanning overlap: each stream by its own library,
// zip archives by libarchive.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pgn_compressed {

struct RestartPoint;

enum class Compression { None, Gzip, Bzip2, Xz, Zstd, Zip };

// The compression a file's first bytes announce.
Compression compressionOf(std::string_view head);
// "gzip", "bzip2", "xz", "zstd", "zip".
const char* compressionName(Compression compression);
// Whether the file at `path` starts like a compressed file.
Compression compressionOfFile(const std::string& path);
// The compression a file's name says (.gz, .bz2, .xz, .zst, .zip, any case):
// what a file that starts like none but is not text was meant to be.
Compression compressionOfName(std::string_view path);

// The endings of the files read as PGN, plain or as published: ".pgn",
// ".pgn.gz", ".pgn.bz2", ".pgn.xz", ".pgn.zst", ".zip". A file is read by its
// first bytes whatever its name; these serve to list a folder's PGN files and
// to offer them in a file dialog.
const std::vector<std::string>& pgnFileEndings();
// Whether a file name has one of them, in any letter case.
bool hasPgnEnding(std::string_view name);

class Decompressor {
public:
    // Decompressed bytes as the thread hands them over, in buffers that go
    // round between it and the reader: none is allocated, cleared and paged
    // in anew for each (which cost the thread a fifth of its time), and a
    // reader that takes them whole looks at them where they lie.
    class Chunk {
    public:
        // Before data() lies room for bytes of the reader's own: at least
        // the headroom the decompressor was made with.
        char* data() { return bytes_.get() + begin_; }
        std::size_t size() const { return end_ - begin_; }

    private:
        friend class Decompressor;
        std::unique_ptr<char[]> bytes_;
        std::size_t begin_ = 0, end_ = 0;
    };

    // Starts decompressing; a failure to open shows in read() and error().
    // A gzip or zstd file notes its restart points (RestartPoints.h) when
    // asked, or starts from one. Chunks leave `headroom` bytes before their text.
    explicit Decompressor(const std::string& path, bool notePoints = false,
                          std::shared_ptr<const RestartPoint> from = nullptr, std::size_t headroom = 0);
    ~Decompressor();
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Up to `size` decompressed bytes; 0 at the end; -1 on an error (error()).
    std::ptrdiff_t read(char* into, std::size_t size);
    // The next decompressed bytes as they lie, what read() left of a chunk
    // or the next whole; false at the end of the text, whether it came early
    // or not (error()). The chunk goes back with giveBack() once looked at.
    bool take(Chunk& chunk);
    void giveBack(Chunk chunk);
    // Skips `count` decompressed bytes; false on an error or an early end.
    bool skip(std::uint64_t count);
    // The compressed bytes taken so far, for progress.
    std::uint64_t compressedDone() const { return compressedDone_; }
    // Once every readable byte was read: why the text is not whole, "damaged
    // or cut short: ... (after byte N of its text)" (the member too, in a
    // zip), or the zip members passed over ("x.pgn: encrypted; not read").
    std::string error() const;
    // In a zip archive, the member the text offset lies in; empty elsewhere.
    std::string memberAt(std::uint64_t text) const;
    // Whether the archive has several PGN members (as far as read).
    bool severalMembers() const;

private:
    void run(const std::string& path);
    void runGzip(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from);
    void runZstd(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from);
    void runBzip2(const std::string& path);
    void runXz(const std::string& path);
    // The end of the text; `failure` says why it came early, `notRead` what was passed over.
    void finish(const std::string& failure, const std::string& member = {}, const std::string& notRead = {});
    // An empty chunk, its text to be written at data(): a spare one the reader is done with, or a new one.
    Chunk emptyChunk();
    // Hands a chunk to the reader once `made` bytes are written into it,
    // waiting while enough are ahead; false when stopping.
    bool handOver(Chunk chunk, std::size_t made);
    // A chunk was taken off the queue (the lock held).
    void roomMade();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> ready_;   // decompressed, not yet read
    std::vector<Chunk> spare_;  // read, to be filled again
    bool finished_ = false, stopping_ = false;
    std::string error_;
    std::vector<std::pair<std::uint64_t, std::string>> members_;  // where each zip member's text starts
    std::uint64_t handedOver_ = 0;                                // text bytes, by the thread
    std::atomic<std::uint64_t> compressedDone_{0};
    const std::size_t headroom_;
    std::thread thread_;
};

}  // namespace pgn_compressed
