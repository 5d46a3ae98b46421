#include "lib/pgn_compressed/Decompressor.h"

#include "lib/pgn_compressed/GzipStream.h"
#include "lib/pgn_compressed/RestartPoints.h"
#include "lib/system/File.h"

#include <archive.h>
#include <archive_entry.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pgn_text {

namespace {

constexpr std::size_t kChunk = 128 << 10;  // decompressed bytes handed over at once: what a damage loses at most
constexpr std::size_t kAhead = 16;         // chunks decompressed ahead of the reader

bool endsWithPgn(const char* name)
{
    const std::size_t size = name ? std::strlen(name) : 0;
    return size >= 4 && (std::strcmp(name + size - 4, ".pgn") == 0 || std::strcmp(name + size - 4, ".PGN") == 0);
}

}  // namespace

Compression compressionOf(std::string_view head)
{
    const auto startsWith = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (startsWith("\x1f\x8b"))
        return Compression::Gzip;
    if (startsWith("BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return Compression::Bzip2;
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
    char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return compressionOf(std::string_view(head, got));
}

Decompressor::Decompressor(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from)
    : thread_([this, path, notePoints, from] {
          // gzip and zstd with their own libraries, for restart points and
          // speed; the rest through libarchive.
          const Compression compression = compressionOfFile(path);
          if (compression == Compression::Gzip)
              runGzip(path, notePoints, from);
          else if (compression == Compression::Zstd)
              runZstd(path, notePoints, from);
          else
              run(path);
      })
{}

bool Decompressor::handOver(std::vector<char> chunk)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || ready_.size() < kAhead; });
    if (stopping_)
        return false;
    handedOver_ += chunk.size();
    ready_.push_back(std::move(chunk));
    changed_.notify_all();
    return true;
}

std::string Decompressor::memberAt(std::uint64_t text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto after = std::upper_bound(members_.begin(), members_.end(), text,
                                        [](std::uint64_t at, const auto& member) { return at < member.first; });
    return after == members_.begin() ? std::string() : (after - 1)->second;
}

bool Decompressor::severalMembers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return members_.size() > 1;
}

void Decompressor::runGzip(const std::string& path, bool notePoints, std::shared_ptr<const RestartPoint> from)
{
    const std::shared_ptr<RestartPoints> points = notePoints ? restartPointsOf(path) : nullptr;
    GzipStream stream(path, points.get(), std::move(from));
    for (;;) {
        std::vector<char> chunk(kChunk);
        const std::ptrdiff_t got = stream.read(chunk.data(), chunk.size());
        if (got > 0) {
            chunk.resize(std::size_t(got));
            compressedDone_ = stream.compressedDone();
            if (!handOver(std::move(chunk)))
                return;
        }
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
        if (!sys::seekTo(file, from->compressed))
            return finish(std::strerror(errno));
        text = lastPoint = from->text;
    }
    const std::unique_ptr<ZSTD_DStream, std::size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    ZSTD_initDStream(stream.get());
    std::vector<char> input(ZSTD_DStreamInSize());
    ZSTD_inBuffer in{input.data(), 0, 0};
    std::size_t left = 0;  // what the frame still wants: 0 between frames
    std::uint64_t taken = from ? from->compressed : 0;
    bool full = false;  // the last call filled its output: there may be more to flush
    for (;;) {
        if (in.pos == in.size && !full) {
            in.size = std::fread(input.data(), 1, input.size(), file);
            in.pos = 0;
            if (in.size == 0)
                return finish(std::ferror(file) ? std::strerror(errno) : left != 0 ? "the zstd data ends early" : "");
        }
        std::vector<char> chunk(kChunk);
        ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
        const std::size_t before = in.pos;
        left = ZSTD_decompressStream(stream.get(), &out, &in);
        taken += in.pos - before;
        if (ZSTD_isError(left))
            return finish(ZSTD_getErrorName(left));
        full = out.pos == out.size;
        text += out.pos;
        if (points && left == 0 && text - lastPoint >= RestartPoints::kSpan) {
            RestartPoint point;
            point.text = lastPoint = text;
            point.compressed = taken;
            points->add(std::move(point));
        }
        if (out.pos > 0) {
            chunk.resize(out.pos);
            compressedDone_ = taken;
            if (!handOver(std::move(chunk)))
                return;
        }
    }
}

void Decompressor::finish(const std::string& failure)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure.empty())
        error_ = "damaged or cut short: " + failure;
    finished_ = true;
    changed_.notify_all();
}

Decompressor::~Decompressor()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Decompressor::run(const std::string& path)
{
    const std::unique_ptr<archive, int (*)(archive*)> reading(archive_read_new(), archive_read_free);
    archive* a = reading.get();
    archive_read_support_filter_all(a);
    archive_read_support_format_zip(a);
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
                if (!handOver({'\n'}))
                    return;
                lastByte = '\n';
            }
            if (zip) {
                std::lock_guard<std::mutex> lock(mutex_);
                members_.emplace_back(handedOver_, member);
            }
            for (;;) {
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
                if (!handOver(std::move(chunk)))
                    return;
            }
        }
        if (failure.empty() && status != ARCHIVE_EOF && status != ARCHIVE_OK)
            failure = archive_error_string(a) ? archive_error_string(a) : "damaged archive";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure.empty())
        error_ = "damaged or cut short" + (member.empty() ? std::string() : " in " + member) + ": " + failure;
    finished_ = true;
    changed_.notify_all();
}

std::ptrdiff_t Decompressor::read(char* into, std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    if (ready_.empty())
        return error_.empty() ? 0 : -1;
    std::vector<char>& front = ready_.front();
    const std::size_t count = std::min(size, front.size() - frontUsed_);
    std::memcpy(into, front.data() + frontUsed_, count);
    frontUsed_ += count;
    if (frontUsed_ == front.size()) {
        ready_.pop_front();
        frontUsed_ = 0;
        changed_.notify_all();
    }
    return std::ptrdiff_t(count);
}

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

}  // namespace pgn_text
