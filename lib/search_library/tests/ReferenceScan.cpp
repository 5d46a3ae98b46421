/*
 * Models one search call over an in-memory database, for comparison with the library.
 * referenceNajdi cuts the bytes from `start` into chunks of at most ChunkBytes, requires each
 * chunk to open with the game marker, and steps from marker to marker. testGame checks each game's
 * seven tags in a fixed order against the query. The first game that matches gives its offset and
 * the next marker's offset. A missing tag stops the whole scan with that tag's code.
 */
#include "lib/search_library/tests/ReferenceScan.h"

#include <cstring>

namespace {

constexpr std::size_t ChunkBytes = 1000000;
constexpr std::string_view Marker = "[Event \"";

struct Tag {
    std::string_view pattern;
    std::int32_t missingCode;
};
// Searched for in this order, one after another; missingCode is what the call returns when that
// tag is not found.
constexpr Tag Tags[7] = {{"[Site \"", -212},  {"[Date \"", -213},   {"[Round \"", -214}, {"[White \"", -215},
                         {"[Black \"", -216}, {"[Result \"", -217}, {"[ECO \"", -218}};

enum class Outcome { Match, NoMatch, Missing };

// `point` only moves forward, so each tag must come after the previous tag and its compared
// criterion; `code` is written only when the outcome is Missing.
Outcome testGame(std::string_view chunk, std::size_t game, const Query& query, std::int32_t& code)
{
    std::size_t point = game;
    for (int step = 0; step < 7; ++step) {
        const std::string_view pattern = Tags[step].pattern;
        std::size_t found = std::string_view::npos;
        // The tag must start within 60 positions of `point`; a match that starts later counts as
        // missing.
        for (std::size_t at = point; at < point + 60; ++at) {
            if (at + pattern.size() <= chunk.size() && chunk.substr(at, pattern.size()) == pattern) {
                found = at;
                break;
            }
        }
        if (found == std::string_view::npos) {
            code = Tags[step].missingCode;
            return Outcome::Missing;
        }
        point = found + pattern.size();
        if (!query.flags[step])
            continue;
        // Only the first 19 bytes count, so a longer criterion is compared as its 19-byte prefix.
        std::string criterion = query.texts[step].substr(0, 19);
        criterion = criterion.c_str();  // ends at its first NUL
        for (std::size_t k = 0; k < criterion.size(); ++k) {
            // A criterion that runs past the end of the chunk does not match.
            if (point + k >= chunk.size())
                return Outcome::NoMatch;
            // '?' stands for any one byte, NUL included; an empty criterion matches any value.
            if (criterion[k] != '?' && criterion[k] != chunk[point + k])
                return Outcome::NoMatch;
        }
        point += criterion.size();
    }
    return Outcome::Match;
}

}  // namespace

Found referenceNajdi(std::string_view database, std::int32_t start, const Query& query)
{
    std::size_t chunkStart = static_cast<std::size_t>(start);
    for (;;) {
        if (chunkStart >= database.size())
            return {-30, -1};
        const std::string_view chunk = database.substr(chunkStart, ChunkBytes);
        // A chunk shorter than ChunkBytes reaches the end of the database.
        const bool last = chunk.size() < ChunkBytes;
        const std::size_t first = chunk.find(Marker);
        if (first == std::string_view::npos)
            return {-219, Found::Unwritten};
        // Bytes before the first marker, such as a blank line, give -211 rather than skipping
        // ahead.
        if (first != 0)
            return {-211, Found::Unwritten};
        std::size_t game = 0;
        for (;;) {
            const std::size_t next = chunk.find(Marker, game + 1);
            // The chunk's last game may be cut by the chunk's end; unless it is the chunk's first
            // game, the next chunk starts at it, so it is tested whole.
            if (next == std::string_view::npos && !last && game > 0) {
                chunkStart += game;
                break;
            }
            std::int32_t code = 0;
            const Outcome outcome = testGame(chunk, game, query, code);
            if (outcome == Outcome::Missing)
                return {code, Found::Unwritten};
            std::int64_t nextGame = -1;
            if (next != std::string_view::npos)
                nextGame = static_cast<std::int64_t>(chunkStart + next);
            else if (!last) {  // a game longer than a chunk
                // The next marker lies beyond this chunk, so the whole database is searched from
                // just after the chunk's start.
                const std::size_t after = database.find(Marker, chunkStart + 1);
                nextGame = after == std::string_view::npos ? -1 : static_cast<std::int64_t>(after);
            }
            if (outcome == Outcome::Match)
                return {static_cast<std::int32_t>(chunkStart + game), static_cast<std::int32_t>(nextGame)};
            // No match and no later game: the scan is done.
            if (nextGame < 0)
                return {-30, -1};
            // The next chunk starts at the next game, which keeps the rule that a chunk opens with
            // a marker.
            if (next == std::string_view::npos) {
                chunkStart = static_cast<std::size_t>(nextGame);
                break;
            }
            game = next;
        }
    }
}
