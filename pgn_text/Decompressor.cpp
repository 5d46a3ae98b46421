/*
 * Detects a file's compression from its first bytes. It also decompresses a file with libarchive
 * on a background thread into a bounded queue of chunks. run pushes chunks of up to kChunk bytes
 * and waits while kAhead chunks are queued. read hands out bytes from the front chunk and wakes
 * run when a chunk is used up. A zip archive yields only its .pgn members, each starting on a new
 * line; any other input is read as one stream. A failure is kept in error_ and makes read return
 * -1 once the queue is empty.
 */
#include "pgn_text/Decompressor.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pgntext {

namespace {

constexpr std::size_t kChunk = 128 << 10;  // decompressed bytes handed over at once: what a damage loses at most
// Together with kChunk this bounds the queued data to about 16 × 128 KiB, which is 2 MiB.
constexpr std::size_t kAhead = 16;         // chunks decompressed ahead of the reader

bool endsWithPgn(const char* name)
{
    const std::size_t size = name ? std::strlen(name) : 0;
    // Only an exact ".pgn" or ".PGN" ending matches. A null name counts as no match.
    return size >= 4 && (std::strcmp(name + size - 4, ".pgn") == 0 || std::strcmp(name + size - 4, ".PGN") == 0);
}

}  // namespace

Compression compressionOf(std::string_view head)
{
    const auto startsWith = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (startsWith("\x1f\x8b"))
        return Compression::Gzip;
    // The fourth byte of a bzip2 header is a block-size digit from 1 to 9. Requiring it keeps text
    // that merely starts with "BZh" from being taken as bzip2.
    if (startsWith("BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return Compression::Bzip2;
    // The literal is split so that the hex escape does not take in the '7'. The explicit length of
    // 6 keeps the trailing NUL, which a plain literal would end at.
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

Compression compressionOfFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Compression::None;
    // Eight bytes cover the longest magic checked. A short file gives fewer bytes and is matched
    // on what there is, and a file that cannot be opened counts as None.
    char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return compressionOf(std::string_view(head, got));
}

// The path is captured by value because the thread runs after the constructor's argument is gone.
Decompressor::Decompressor(const std::string& path) : thread_([this, path] { run(path); }) {}

Decompressor::~Decompressor()
{
    {
        // stopping_ is set under the lock so that run's wait predicate sees it. A thread blocked
        // on a full queue then returns, and join completes even when the reader never drained the
        // queue.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Decompressor::run(const std::string& path)
{
    // The archive is freed on every way out of run, including the early return on stopping.
    const std::unique_ptr<archive, int (*)(archive*)> reading(archive_read_new(), archive_read_free);
    archive* a = reading.get();
    archive_read_support_filter_all(a);
    archive_read_support_format_zip(a);
    // The raw format lets a bare compressed stream be read as a single entry, while
    // support_filter_all picks its decompression.
    archive_read_support_format_raw(a);  // a single compressed stream
    std::string failure;
    std::string member;
    if (archive_read_open_filename(a, path.c_str(), 1 << 20) != ARCHIVE_OK) {
        failure = archive_error_string(a) ? archive_error_string(a) : "cannot be opened";
    } else {
        archive_entry* entry = nullptr;
        char lastByte = 0;
        int status = ARCHIVE_OK;
        while (failure.empty() && (status = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
            // In a zip archive, its PGN members; a lone stream is read whatever its name.
            const bool zip = archive_format(a) == ARCHIVE_FORMAT_ZIP;
            if (zip && !endsWithPgn(archive_entry_pathname(entry)))
                continue;
            member = zip ? archive_entry_pathname(entry) : "";
            // Members follow one another on a line of their own.
            if (lastByte != '\n' && lastByte != 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.push_back({'\n'});
                changed_.notify_all();
                lastByte = '\n';
            }
            for (;;) {
                // A fresh vector is made each time because the filled chunk is moved into the
                // queue.
                std::vector<char> chunk(kChunk);
                const la_ssize_t got = archive_read_data(a, chunk.data(), chunk.size());
                if (got < 0) {
                    failure = archive_error_string(a) ? archive_error_string(a) : "damaged data";
                    break;
                }
                if (got == 0)
                    break;
                chunk.resize(std::size_t(got));
                lastByte = chunk.back();
                compressedDone_ = std::uint64_t(archive_filter_bytes(a, -1));
                std::unique_lock<std::mutex> lock(mutex_);
                // run blocks while kAhead chunks are queued. It is woken when read pops a chunk or
                // when the destructor sets stopping_.
                changed_.wait(lock, [&] { return stopping_ || ready_.size() < kAhead; });
                if (stopping_)
                    return;
                ready_.push_back(std::move(chunk));
                changed_.notify_all();
            }
        }
        // After the loop, any status other than ARCHIVE_EOF, including a warning, is reported as
        // damage.
        if (failure.empty() && status != ARCHIVE_EOF && status != ARCHIVE_OK)
            failure = archive_error_string(a) ? archive_error_string(a) : "damaged archive";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // For example, the error reads "damaged or cut short in games/a.pgn: " followed by
    // libarchive's text. The member name is left out for a lone stream.
    if (!failure.empty())
        error_ = "damaged or cut short" + (member.empty() ? std::string() : " in " + member) + ": " + failure;
    // finished_ is set in the same locked step as error_, so a reader that wakes sees both
    // together.
    finished_ = true;
    changed_.notify_all();
}

std::ptrdiff_t Decompressor::read(char* into, std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    // The queue empties before this is reached, so chunks decompressed before a failure are still
    // delivered. At the end, 0 means a clean end and -1 means an error.
    if (ready_.empty())
        return error_.empty() ? 0 : -1;
    std::vector<char>& front = ready_.front();
    // read gives at most the rest of the front chunk, so it can return less than size even when
    // more chunks are queued. For example, 100 bytes left and a size of 4096 gives 100.
    const std::size_t count = std::min(size, front.size() - frontUsed_);
    std::memcpy(into, front.data() + frontUsed_, count);
    frontUsed_ += count;
    if (frontUsed_ == front.size()) {
        ready_.pop_front();
        frontUsed_ = 0;
        // This wakes run if it is waiting for room in the queue.
        changed_.notify_all();
    }
    return std::ptrdiff_t(count);
}

bool Decompressor::skip(std::uint64_t count)
{
    // The buffer is at most one chunk. A count of 0 reads nothing and returns true.
    std::vector<char> sink(std::min<std::uint64_t>(count, kChunk));
    while (count > 0) {
        const std::ptrdiff_t got = read(sink.data(), std::size_t(std::min<std::uint64_t>(count, sink.size())));
        // false means the stream ended or failed before count bytes were passed over.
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

}  // namespace pgntext
