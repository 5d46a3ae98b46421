/*
 * Decompresses a PGN file on a background thread that the constructor starts, choosing a decoder
 * from the file's leading bytes and handing fixed-size chunks of text to a bounded queue. The
 * reader drains that queue with read, take or skip. Chunks it has emptied or given back wait in a
 * spare list, and emptyChunk reuses them, so buffers are recycled rather than allocated per chunk.
 * One mutex guards the queue, the spare list, the member table, the count of bytes handed over and
 * the error text, and one condition variable wakes both sides. Each decoder ends in finish, which
 * records any failure and marks the end; the destructor sets stopping_ so a thread blocked in
 * handOver returns, then joins it.
 */
#include "lib/pgn_compressed/Decompressor.h"

#include "lib/pgn_compressed/GzipStream.h"
#include "lib/pgn_compressed/RestartPoints.h"
#include "lib/system/File.h"
#include "lib/system/ThreadLocale.h"

#include <archive.h>
#include <archive_entry.h>
#include <bzlib.h>
#include <lzma.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pgn_compressed {

namespace {

// 128 << 10 is 131072 bytes; since handOver holds the thread once kAhead chunks wait, at most 16 ×
// 131072 = 2 MiB of text sits queued ahead of the reader.
constexpr std::size_t kChunk = 128 << 10;  // decompressed bytes handed over at once: what a damage loses at most
constexpr std::size_t kAhead = 16;         // chunks decompressed ahead of the reader
constexpr std::size_t kInput = 1 << 16;    // compressed bytes read at once

// A null name counts as length 0 and so fails. Only an all-lowercase or all-uppercase ending
// matches, so "a.Pgn" is passed over, while a bare ".pgn" of four characters is accepted.
bool endsWithPgn(const char* name)
{
    const std::size_t size = name ? std::strlen(name) : 0;
    return size >= 4 && (std::strcmp(name + size - 4, ".pgn") == 0 || std::strcmp(name + size - 4, ".PGN") == 0);
}

}  // namespace

// substr clamps to the head's length, so a head shorter than a signature simply fails to match it;
// a head matching nothing is treated as uncompressed.
Compression compressionOf(std::string_view head)
{
    const auto startsWith = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (startsWith("\x1f\x8b"))
        return Compression::Gzip;
    // Besides the three leading letters, the fourth byte must be a digit from 1 to 9, so other
    // text starting with those letters is not taken for bzip2.
    if (startsWith("BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return Compression::Bzip2;
    // The length 6 is given explicitly because the signature holds a NUL byte, at which a plain
    // C-string literal would stop.
    if (startsWith(std::string_view("\xfd"
                                    "7zXZ\0",
                                    6)))
        return Compression::Xz;
    if (startsWith("\x28\xb5\x2f\xfd"))
        return Compression::Zstd;
    if (startsWith("PK\x03\x04") || startsWith("PK\x05\x06"))
        return Compression::Zip;
    return Compression::None;
}

const char* compressionName(Compression compression)
{
    switch (compression) {
    case Compression::Gzip:
        return "gzip";
    case Compression::Bzip2:
        return "bzip2";
    case Compression::Xz:
        return "xz";
    case Compression::Zstd:
        return "zstd";
    case Compression::Zip:
        return "zip";
    default:
        return "none";
    }
}

// Up to 8 bytes are read. A file that cannot be opened gives None, so the error surfaces later,
// when run fails to open it through libarchive.
Compression compressionOfFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Compression::None;
    char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return compressionOf(std::string_view(head, got));
}

// Judges only by the text after the last dot, lowercased: "games.PGN.GZ" gives "gz" and so Gzip. A
// path with no dot, or a dot only in a directory name such as "dir.v2/file", gives None.
Compression compressionOfName(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    std::string suffix(dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1));
    for (char& c : suffix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return suffix == "gz"    ? Compression::Gzip
           : suffix == "bz2" ? Compression::Bzip2
           : suffix == "xz"  ? Compression::Xz
           : suffix == "zst" ? Compression::Zstd
           : suffix == "zip" ? Compression::Zip
                             : Compression::None;
}

// Built once on first call; the zip ending carries no ".pgn" because an archive is searched for
// PGN members.
const std::vector<std::string>& pgnFileEndings()
{
    static const std::vector<std::string> endings = {".pgn", ".pgn.gz", ".pgn.bz2", ".pgn.xz", ".pgn.zst", ".zip"};
    return endings;
}

// The name must be strictly longer than the ending, so "a.pgn" and "x.PGN.BZ2" match but a bare
// ".pgn" does not.
bool hasPgnEnding(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& ending : pgnFileEndings())
        if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

// The thread begins as soon as thread_ is constructed and runs one decoder to completion. The path
// is copied into the lambda; bzip2 and xz take neither restart points nor a starting point, and
// zip or uncompressed files go through run.
Decompressor::Decompressor(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from,
                           std::size_t headroom)
    : headroom_(headroom), thread_([this, path, notePoints, from] {
          // Each stream with its own library: gzip and zstd for restart
          // points and speed, all four so that a damage loses no text
          // decoded before it. Zip archives through libarchive.
          const Compression compression = compressionOfFile(path);
          if (compression == Compression::Gzip)
              runGzip(path, notePoints, from);
          else if (compression == Compression::Zstd)
              runZstd(path, notePoints, from);
          else if (compression == Compression::Bzip2)
              runBzip2(path);
          else if (compression == Compression::Xz)
              runXz(path);
          else
              run(path);
      })
{}

// The spare list is checked under the lock, but allocation happens outside it. begin_ and end_
// both start at headroom_, leaving headroom_ free bytes in front of the text that data() receives.
Decompressor::Chunk Decompressor::emptyChunk()
{
    Chunk chunk;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // Left unset: each byte is written before it is read. A few bytes past
    // the end, as a block of the reader's buffer has, for reads of a word.
    if (!chunk.bytes_)
        chunk.bytes_.reset(new char[headroom_ + kChunk + 8]);
    chunk.begin_ = chunk.end_ = headroom_;
    return chunk;
}

// Blocks while kAhead chunks are queued. It returns false once stopping_ is set, and every caller
// then returns at once without calling finish.
bool Decompressor::handOver(Chunk chunk, std::size_t made)
{
    chunk.end_ = chunk.begin_ + made;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || ready_.size() < kAhead; });
    if (stopping_)
        return false;
    // handedOver_ is the running text offset, starting at a restart point's text offset when one
    // is given; finish and memberAt both rely on it.
    handedOver_ += made;
    const bool wasEmpty = ready_.empty();
    ready_.push_back(std::move(chunk));
    if (wasEmpty)  // only a reader finding none waits for one
        changed_.notify_all();
    return true;
}

// members_ is ordered by start offset because run appends it as handedOver_ grows. With members
// "a.pgn" at 0 and "b.pgn" at 5000, text 4999 finds "b.pgn" as the first to start after it and so
// returns "a.pgn", while 5000 returns "b.pgn". An offset before any member gives an empty string.
std::string Decompressor::memberAt(std::uint64_t text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto after = std::upper_bound(members_.begin(), members_.end(), text,
                                        [](std::uint64_t at, const auto& member) { return at < member.first; });
    return after == members_.begin() ? std::string() : (after - 1)->second;
}

// Only run fills members_, and only with zip members it reads, so this is true just for zip
// archives with two or more PGN members.
bool Decompressor::severalMembers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return members_.size() > 1;
}

void Decompressor::runGzip(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from)
{
    const std::shared_ptr<RestartPoints> points = notePoints ? restartPointsOf(path) : nullptr;
    if (from) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Starting the count at the point's text offset keeps the offsets in error messages and
        // memberAt relative to the whole text, not to the restart.
        handedOver_ = from->text;
    }
    GzipStream stream(path, points.get(), std::move(from));
    for (;;) {
        Chunk chunk = emptyChunk();
        const std::ptrdiff_t got = stream.read(chunk.data(), kChunk);
        if (got > 0) {
            compressedDone_ = stream.compressedDone();
            if (!handOver(std::move(chunk), std::size_t(got)))
                return;
        }
        // Text read before an error is handed on first; the loop then stops on end of stream, a
        // failed read or a reported error, and an empty error tells finish the end was clean.
        if (got <= 0 || !stream.error().empty())
            break;
    }
    finish(stream.error());
}

void Decompressor::runZstd(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return finish(std::strerror(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(file, std::fclose);
    // A frame starts afresh: a point is where one begins.
    const std::shared_ptr<RestartPoints> points = notePoints ? restartPointsOf(path) : nullptr;
    std::uint64_t text = 0, lastPoint = 0;
    if (from) {
        // Reading resumes at the compressed offset of a frame start, and the text counters resume
        // at that frame's text offset.
        if (!sys::seekTo(file, from->compressed))
            return finish(std::strerror(errno));
        text = lastPoint = from->text;
        std::lock_guard<std::mutex> lock(mutex_);
        handedOver_ = text;
    }
    const std::unique_ptr<ZSTD_DStream, std::size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    ZSTD_initDStream(stream.get());
    const std::size_t inputSize = ZSTD_DStreamInSize();
    const std::unique_ptr<char[]> input(new char[inputSize]);  // unset: each read fills what is used
    ZSTD_inBuffer in{input.get(), 0, 0};
    // Also holds an error code when ZSTD_decompressStream fails, which the end of the loop checks.
    std::size_t left = 0;  // what the frame still wants: 0 between frames
    std::uint64_t taken = from ? from->compressed : 0;
    bool full = false;  // the last call filled its output: there may be more to flush
    for (;;) {
        // New input is read only once the current input is used up and the last call did not fill
        // its output. A full output means the decoder may still hold text from input already
        // taken, so it is called again with no new bytes.
        if (in.pos == in.size && !full) {
            in.size = std::fread(input.get(), 1, inputSize, file);
            in.pos = 0;
            if (in.size == 0)
                return finish(std::ferror(file) ? std::strerror(errno) : left != 0 ? "the zstd data ends early" : "");
        }
        Chunk chunk = emptyChunk();
        ZSTD_outBuffer out{chunk.data(), kChunk, 0};
        const std::size_t before = in.pos;
        left = ZSTD_decompressStream(stream.get(), &out, &in);
        // taken counts compressed bytes consumed in the file, starting from the point's offset on
        // a restart, so it marks where the next frame begins.
        taken += in.pos - before;
        full = out.pos == out.size;
        text += out.pos;
        // left is 0 right after a frame ends, so taken is then the start of the next frame. Points
        // are noted only at such boundaries and at least kSpan bytes of text apart.
        if (points && !ZSTD_isError(left) && left == 0 && text - lastPoint >= RestartPoints::kSpan) {
            RestartPoint point;
            point.text = lastPoint = text;
            point.compressed = taken;
            points->add(std::move(point));
        }
        // The text made before a damage is handed on too.
        if (out.pos > 0) {
            compressedDone_ = taken;
            if (!handOver(std::move(chunk), out.pos))
                return;
        }
        if (ZSTD_isError(left))
            return finish(ZSTD_getErrorName(left));
    }
}

void Decompressor::runBzip2(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return finish(std::strerror(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(file, std::fclose);
    // Streams may follow one another (parallel compressors write them so): each starts the decoder afresh.
    struct Stream {
        bz_stream bz{};
        bool open = false;
        ~Stream() { close(); }
        void close()
        {
            if (open)
                BZ2_bzDecompressEnd(&bz);
            open = false;
        }
    } stream;
    std::vector<char> input(kInput);
    std::uint64_t taken = 0;
    unsigned inputLeft = 0;
    char* inputAt = input.data();
    bool first = true;
    for (;;) {
        if (inputLeft == 0) {
            inputLeft = unsigned(std::fread(input.data(), 1, input.size(), file));
            inputAt = input.data();
            // Running out of input while a stream is open means it was cut short; after a
            // completed stream, the end is clean.
            if (inputLeft == 0)
                return finish(std::ferror(file) ? std::strerror(errno)
                              : stream.open     ? "the bzip2 data ends early"
                                                : "");
        }
        if (!stream.open) {
            stream.bz = {};
            if (BZ2_bzDecompressInit(&stream.bz, 0, 0) != BZ_OK)
                return finish("bzip2 cannot start");
            stream.open = true;
        }
        Chunk chunk = emptyChunk();
        stream.bz.next_in = inputAt;
        stream.bz.avail_in = inputLeft;
        stream.bz.next_out = chunk.data();
        stream.bz.avail_out = unsigned(kChunk);
        const int status = BZ2_bzDecompress(&stream.bz);
        // inputAt and inputLeft carry the unconsumed rest, including bytes after a stream's end,
        // into the next stream; taken totals compressed bytes over all streams for the error
        // position.
        taken += inputLeft - stream.bz.avail_in;
        inputAt = stream.bz.next_in;
        inputLeft = stream.bz.avail_in;
        // The text made before a damage is handed on too.
        const std::size_t made = kChunk - stream.bz.avail_out;
        if (made > 0) {
            compressedDone_ = taken;
            if (!handOver(std::move(chunk), made))
                return;
        }
        // After a stream ends the decoder is closed, and the next pass of the loop opens a new one
        // on the remaining bytes.
        if (status == BZ_STREAM_END) {
            stream.close();
            first = false;
        } else if (status == BZ_DATA_ERROR_MAGIC && !first) {
            return finish("what follows its end, at byte " + std::to_string(taken) + " of the file, is not bzip2 data");
        } else if (status != BZ_OK) {
            return finish(status == BZ_MEM_ERROR ? "out of memory" : "the bzip2 data is damaged");
        }
    }
}

void Decompressor::runXz(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return finish(std::strerror(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(file, std::fclose);
    lzma_stream xz = LZMA_STREAM_INIT;
    // Streams one after another, and the padding between them, as xz itself reads them.
    if (lzma_stream_decoder(&xz, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
        return finish("xz cannot start");
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> ending(&xz, lzma_end);
    std::vector<std::uint8_t> input(kInput);
    lzma_action action = LZMA_RUN;
    for (;;) {
        // At end of file the action switches to LZMA_FINISH and stays so, telling the decoder no
        // more input comes, which it needs before it reports the end of concatenated streams.
        if (xz.avail_in == 0 && action == LZMA_RUN) {
            xz.next_in = input.data();
            xz.avail_in = std::fread(input.data(), 1, input.size(), file);
            if (xz.avail_in == 0 && std::ferror(file))
                return finish(std::strerror(errno));
            if (xz.avail_in == 0)
                action = LZMA_FINISH;
        }
        Chunk chunk = emptyChunk();
        xz.next_out = reinterpret_cast<std::uint8_t*>(chunk.data());
        xz.avail_out = kChunk;
        const lzma_ret status = lzma_code(&xz, action);
        // The text made before a damage is handed on too.
        const std::size_t made = kChunk - xz.avail_out;
        if (made > 0) {
            // total_in is the decoder's count of compressed bytes consumed over all streams.
            compressedDone_ = xz.total_in;
            if (!handOver(std::move(chunk), made))
                return;
        }
        if (status == LZMA_STREAM_END)
            return finish("");
        if (status != LZMA_OK)
            return finish(status == LZMA_BUF_ERROR       ? "the xz data ends early"
                          : status == LZMA_MEM_ERROR     ? "out of memory"
                          : status == LZMA_OPTIONS_ERROR ? "xz options this reader does not know"
                                                         : "the xz data is damaged");
    }
}

// With failure "the xz data is damaged", no member and 262144 bytes handed over, error_ reads
// "damaged or cut short: the xz data is damaged (after byte 262144 of its text)". Members passed
// over are appended after "; ". With both empty, error_ is left as is and the end is clean.
void Decompressor::finish(const std::string& failure, const std::string& member, const std::string& notRead)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure.empty()) {
        error_ = "damaged or cut short" + (member.empty() ? std::string() : " in " + member) + ": " + failure;
        if (handedOver_ > 0)
            error_ += " (after byte " + std::to_string(handedOver_) + " of its text)";
    }
    if (!notRead.empty())
        error_ += (error_.empty() ? "" : "; ") + notRead;
    // finished_ lets read and take stop waiting once the queue is empty.
    finished_ = true;
    changed_.notify_all();
}

Decompressor::~Decompressor()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set under the lock so that handOver's wait predicate sees it; the thread
        // then returns at its next handOver, and join waits for that.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// The filters plus the raw format let libarchive also read a lone compressed or plain stream as a
// single entry; zip members are filtered by name and encryption, and each member's start is
// recorded in members_.
void Decompressor::run(const std::string& path)
{
    // libarchive converts a zip member's name to the thread's locale; in
    // UTF-8 every name converts, whatever the process's locale.
    const sys::Utf8OnThisThread utf8;
    const std::unique_ptr<archive, int (*)(archive*)> reading(archive_read_new(), archive_read_free);
    archive* a = reading.get();
    archive_read_support_filter_all(a);
    archive_read_support_format_zip(a);
    archive_read_support_format_raw(a);  // a single compressed stream
    std::string failure;
    std::string member;
    std::string notRead;  // members passed over, said after the rest was read
    // 1 << 20 is the block size libarchive reads the file in, 1 MiB.
    if (archive_read_open_filename(a, path.c_str(), 1 << 20) != ARCHIVE_OK) {
        failure = archive_error_string(a) ? archive_error_string(a) : "cannot be opened";
    } else {
        archive_entry* entry = nullptr;
        char lastByte = 0;
        int status = ARCHIVE_OK;
        // A warning still gives the member.
        while (failure.empty() &&
               ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN)) {
            const bool zip = archive_format(a) == ARCHIVE_FORMAT_ZIP;
            // In a zip archive, its PGN members; a lone stream is read whatever its name.
            // A name not flagged UTF-8 comes as its bytes stand, in whatever encoding.
            const char* name = archive_entry_pathname(entry);
            if (zip && !name) {  // flagged UTF-8 but is not: not known to be a PGN file
                notRead += std::string(notRead.empty() ? "" : "; ") + "a member with an unreadable name: not read";
                continue;
            }
            if (zip && !endsWithPgn(name))
                continue;
            if (zip && archive_entry_is_encrypted(entry)) {
                notRead += std::string(notRead.empty() ? "" : "; ") + name + ": encrypted; not read";
                continue;
            }
            member = zip ? name : "";
            // Members follow one another on a line of their own.
            if (lastByte != '\n' && lastByte != 0) {
                Chunk lineEnd = emptyChunk();
                lineEnd.data()[0] = '\n';
                if (!handOver(std::move(lineEnd), 1))
                    return;
                lastByte = '\n';
            }
            if (zip) {
                std::lock_guard<std::mutex> lock(mutex_);
                members_.emplace_back(handedOver_, member);
            }
            for (;;) {
                Chunk chunk = emptyChunk();
                const la_ssize_t got = archive_read_data(a, chunk.data(), kChunk);
                if (got < 0) {
                    failure = archive_error_string(a) ? archive_error_string(a) : "damaged data";
                    break;
                }
                if (got == 0)
                    break;
                lastByte = chunk.data()[got - 1];
                // Index -1 selects the raw bytes libarchive has read from the file, so this is
                // compressed progress.
                compressedDone_ = std::uint64_t(archive_filter_bytes(a, -1));
                if (!handOver(std::move(chunk), std::size_t(got)))
                    return;
            }
            // On a failure the member name is kept, so finish names it in the message.
            if (failure.empty())
                member.clear();  // a damage further on is not this member's
        }
        if (failure.empty() && status != ARCHIVE_EOF && status != ARCHIVE_OK && status != ARCHIVE_WARN)
            failure = archive_error_string(a) ? archive_error_string(a) : "damaged archive";
    }
    finish(failure, member, notRead);
}

// Returns 0 at a clean end and -1 whenever error_ holds text, which includes the note of members
// passed over. A chunk of 131072 bytes read with size 100000 leaves 31072 at the front for the
// next call, which then moves it to the spare list.
std::ptrdiff_t Decompressor::read(char* into, std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    if (ready_.empty())
        return error_.empty() ? 0 : -1;
    // The copy is made unlocked, so that the thread never waits for it: only
    // this reader takes chunks off the queue, and adding to it moves none.
    Chunk& front = ready_.front();
    const std::size_t count = std::min(size, front.size());
    lock.unlock();
    std::memcpy(into, front.data(), count);
    lock.lock();
    front.begin_ += count;
    if (front.size() == 0) {
        spare_.push_back(std::move(front));
        ready_.pop_front();
        roomMade();
    }
    return std::ptrdiff_t(count);
}

// The whole chunk passes to the caller, who can return its buffer through giveBack for reuse.
bool Decompressor::take(Chunk& chunk)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    if (ready_.empty())
        return false;
    chunk = std::move(ready_.front());
    ready_.pop_front();
    roomMade();
    return true;
}

// Runs with the lock held; with kAhead 16 the wake comes when the queue drops to 8 chunks.
void Decompressor::roomMade()
{
    // Only a full queue holds the thread; woken once half of it is read, it
    // fills the rest at a run instead of waking for every chunk.
    if (ready_.size() == kAhead / 2)
        changed_.notify_all();
}

// A chunk without a buffer, such as a moved-from one, is dropped instead of being kept as a spare.
void Decompressor::giveBack(Chunk chunk)
{
    if (!chunk.bytes_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(chunk));
}

// The scratch buffer is at most kChunk bytes whatever the count. Returns false if the text ends or
// fails before count bytes pass, and a count of 0 returns true without reading.
bool Decompressor::skip(std::uint64_t count)
{
    std::vector<char> sink(std::min<std::uint64_t>(count, kChunk));
    while (count > 0) {
        const std::ptrdiff_t got = read(sink.data(), std::size_t(std::min<std::uint64_t>(count, sink.size())));
        if (got <= 0)
            return false;
        count -= std::uint64_t(got);
    }
    return true;
}

std::string Decompressor::error() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

}  // namespace pgn_compressed
