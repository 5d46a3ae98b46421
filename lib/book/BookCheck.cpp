/*
 * Scans a database file in 4 MiB buffers the way the search would, counting game markers and
 * recording faults. Each pass refills the buffer, records NUL bytes, and finds each marker. It
 * checks the tags after each marker with missingTagCode and measures the distance from the
 * previous marker. The unscanned tail is moved to the front before the next read, so a marker or
 * header split across reads is still seen. The last game's length and the total size are settled
 * after the loop.
 */
#include "lib/book/BookCheck.h"

#include "lib/book/BookLayout.h"
#include "lib/book/HeaderCheck.h"
#include "lib/system/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace book {

namespace {
// A CheckFault counts every occurrence but keeps only the offsets of the first five.
constexpr std::size_t kOffsetsKept = 5;
constexpr std::size_t kBufferBytes = 4 << 20;
constexpr std::size_t kTextProbe = 64 << 10;  // bytes looked at for NUL bytes, as the build does
}  // namespace

void CheckFault::add(std::uint64_t offset)
{
    // count rises on every call; an offset is stored only while count was below five before the
    // call.
    if (count++ < kOffsetsKept)
        firstOffsets.push_back(offset);
}

bool CheckResult::ok() const
{
    // Overlong games and NUL bytes play no part in this test.
    return readError.empty() && startCode == 0 && missingTags.empty() && !tooBig;
}

CheckResult checkBook(const std::string& path)
{
    CheckResult result;
    sys::File file(path);
    if (!file.isOpen()) {
        result.readError = std::strerror(errno);
        return result;
    }
    std::vector<char> buffer(kBufferBytes);
    std::uint64_t base = 0;      // file offset of buffer[0]
    std::size_t length = 0;      // bytes held
    std::size_t scanFrom = 0;    // where the next marker search begins
    std::uint64_t previous = 0;  // offset of the last game found
    bool eof = false;
    // This is how many bytes after a marker the header test needs. A marker closer than this to
    // the end of the held data waits for the next read, unless the file has ended.
    const std::size_t reach = headerReach();

    while (!eof) {
        const std::size_t filledFrom = length;
        while (length < buffer.size()) {
            const std::int64_t got = file.readSome(buffer.data() + length, buffer.size() - length);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result.readError = std::strerror(errno);
                return result;
            }
            if (got == 0) {
                eof = true;
                break;
            }
            length += static_cast<std::size_t>(got);
        }
        // As the build: NUL bytes at the start mean the file is not text (and /dev/zero never ends).
        if (base == 0 && filledFrom == 0 && std::memchr(buffer.data(), '\0', std::min(length, kTextProbe))) {
            result.readError = "not a text file (NUL bytes)";
            return result;
        }
        // Only the bytes just read are searched, so a NUL kept from the previous pass is not
        // recorded twice.
        for (std::size_t i = filledFrom; i < length; ++i) {
            const auto* nul = static_cast<const char*>(std::memchr(buffer.data() + i, '\0', length - i));
            if (!nul)
                break;
            i = static_cast<std::size_t>(nul - buffer.data());
            result.nulBytes.add(base + i);
        }

        const std::string_view data(buffer.data(), length);
        std::size_t keepFrom = 0;
        for (;;) {
            const std::size_t at = data.find(kGameMarker, scanFrom);
            if (at == std::string_view::npos) {
                // With no further marker, the last marker-size-minus-one bytes are kept, so a
                // marker cut by the read boundary is found whole next time. With an 8-byte marker,
                // the bytes from length minus 7 on are kept.
                keepFrom = std::max(scanFrom, length >= kGameMarker.size() ? length - kGameMarker.size() + 1 : 0);
                break;
            }
            if (!eof && at + reach > length) {  // the header test needs more bytes
                keepFrom = at;
                break;
            }
            const std::uint64_t offset = base + at;
            // The first game must start at offset 0. Otherwise startCode is -211 when its marker
            // still ends inside the first chunk, and -219 when it does not.
            if (result.games == 0 && offset != 0)
                result.startCode = offset + kGameMarker.size() <= kChunkBytes ? -211 : -219;
            if (result.games > 0) {
                const std::uint64_t gameBytes = offset - previous;
                result.longestGame = std::max(result.longestGame, gameBytes);
                if (gameBytes > kMaxGameBytes)
                    result.tooLongGames.add(previous);
            }
            ++result.games;
            if (const int code = missingTagCode(data.substr(at)))
                result.missingTags[code].add(offset);
            previous = offset;
            // Searching again from at + 1 finds the next marker.
            scanFrom = at + 1;
        }
        if (eof)
            break;
        // Past this size the file cannot be a database, so reading stops. The held bytes still
        // count toward size, and nothing more is read.
        if (base + length > kMaxBookBytes + kChunkBytes) {  // far past what the search reads: no database
            result.tooBig = true;
            base += length;
            length = 0;
            break;
        }
        std::memmove(buffer.data(), buffer.data() + keepFrom, length - keepFrom);
        base += keepFrom;
        length -= keepFrom;
        scanFrom = scanFrom > keepFrom ? scanFrom - keepFrom : 0;
    }
    result.size = base + length;
    // A non-empty file with no marker at all gets -219.
    if (result.games == 0 && result.size > 0)
        result.startCode = -219;
    if (result.games > 0) {
        // The last game is read whole only when its chunk comes out short.
        const std::uint64_t lastBytes = result.size - previous;
        result.longestGame = std::max(result.longestGame, lastBytes);
        // Earlier games fail above kMaxGameBytes, while the last fails only at kChunkBytes or
        // more. A game of 999,995 bytes therefore passes as the last game but is too long when
        // another game follows it.
        if (lastBytes >= kChunkBytes)
            result.tooLongGames.add(previous);
    }
    // A file that stopped early is already tooBig; a file read to its end is tested against the
    // 32-bit limit here.
    result.tooBig = result.tooBig || result.size > kMaxBookBytes;
    return result;
}

}  // namespace book
