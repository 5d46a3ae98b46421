#include "lib/search_library/ChunkScan.h"

#include "lib/search_library/DatabaseFile.h"
#include "lib/search_library/HeaderMatcher.h"
#include "lib/search_library/MarkerSearch.h"
#include "lib/search_library/Najdi.h"

#include <limits>

namespace {

// The one buffer of the library: a chunk of up to MAX_Retez bytes and a NUL.
alignas(64) char ChunkBuffer[MAX_Retez + 1];

// Offsets are 32-bit: bytes from 2^31 - 1 on are treated as past the end.
constexpr std::int64_t OffsetLimit = std::numeric_limits<std::int32_t>::max();

// A chunk read into ChunkBuffer at file offset `start`.
struct Chunk {
    std::int64_t start = 0;
    std::size_t length = 0;  // Prectenych
    bool last = false;       // LastChunk: it runs to the end of the file
};

// Reads the chunk at `start`; returns 0 or a failure code.
std::int32_t readChunk(DatabaseFile& file, std::int64_t start, Chunk& chunk)
{
    std::size_t wanted = MAX_Retez;
    if (start >= 0 && OffsetLimit - start < static_cast<std::int64_t>(wanted))
        wanted = static_cast<std::size_t>(OffsetLimit - start);
    const std::int64_t got = file.readAt(start, ChunkBuffer, wanted);
    if (got < 0)
        return NajdiReadFailed;
    if (got > static_cast<std::int64_t>(wanted))
        return NajdiReadTooLong;
    chunk.start = start;
    chunk.length = static_cast<std::size_t>(got);
    chunk.last = chunk.length < MAX_Retez;
    ChunkBuffer[chunk.length] = '\0';
    return 0;
}

// File offset of the first kGameMarker at or after `from`, -1 at the end of
// the file without one, or a failure code (< -1). Reads on chunk by chunk,
// each overlapping the one before by 7 bytes so that a marker cut by a chunk's
// end is found whole in the next.
std::int64_t findMarkerFrom(DatabaseFile& file, std::int64_t from)
{
    for (;;) {
        Chunk chunk;
        const std::int32_t failure = readChunk(file, from, chunk);
        if (failure != 0)
            return failure;
        const std::size_t at = findGameMarker(ChunkBuffer, 0, chunk.length);
        if (at != kNoPosition)
            return from + static_cast<std::int64_t>(at);
        if (chunk.last)
            return -1;
        from += static_cast<std::int64_t>(chunk.length - (kGameMarkerLength - 1));
    }
}

void writeNext(std::int32_t* nextOffset, std::int64_t value)
{
    if (nextOffset != nullptr)
        *nextOffset = static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t scanDatabase(std::int32_t startOffset, std::int32_t* nextOffset, const Criteria& criteria)
{
    DatabaseFile file;
    if (!file.open(kDatabasePath))
        return NajdiCannotOpen;

    std::int64_t chunkStart = startOffset;
    for (;;) {
        Chunk chunk;
        if (const std::int32_t failure = readChunk(file, chunkStart, chunk); failure != 0)
            return failure;
        if (chunk.length == 0) {
            writeNext(nextOffset, -1);
            return NajdiNoMatch;
        }
        const std::size_t first = findGameMarker(ChunkBuffer, 0, chunk.length);
        if (first == kNoPosition)
            return NajdiNoGameMarker;
        if (first != 0)
            return NajdiNotAtGameMarker;

        std::size_t current = 0;
        for (;;) {
            const std::size_t next = findGameMarker(ChunkBuffer, current + 1, chunk.length);
            const bool cutOff = next == kNoPosition && !chunk.last;
            if (cutOff && current > 0) {
                // The game may run on past the chunk: test it after a re-read
                // that begins with it.
                chunkStart += static_cast<std::int64_t>(current);
                break;
            }
            const HeaderTest test = testHeader(ChunkBuffer, chunk.length, current, criteria);
            if (test.outcome == HeaderTest::Outcome::TagMissing)
                return test.missingCode;

            std::int64_t nextGame = -1;
            if (cutOff) {
                // A game longer than the chunk: a re-read would begin at the
                // same offset again, so its header (at the chunk's start) is
                // tested here and the next game is looked for past the chunk.
                nextGame = findMarkerFrom(file, chunk.start +
                                                    static_cast<std::int64_t>(chunk.length - (kGameMarkerLength - 1)));
                if (nextGame < -1)
                    return static_cast<std::int32_t>(nextGame);
            } else if (next != kNoPosition) {
                nextGame = chunk.start + static_cast<std::int64_t>(next);
            }

            if (test.outcome == HeaderTest::Outcome::Match) {
                writeNext(nextOffset, nextGame);
                return static_cast<std::int32_t>(chunk.start + static_cast<std::int64_t>(current));
            }
            if (nextGame < 0) {
                writeNext(nextOffset, -1);
                return NajdiNoMatch;
            }
            if (cutOff) {
                chunkStart = nextGame;
                break;
            }
            current = next;
        }
    }
}
