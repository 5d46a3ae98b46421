/*
 * Turns one chunk of IndexedGame values into a compact byte string of varints and reads it back.
 * The encoding holds the count, then for each game: its offset as a signed gap after the previous
 * game's end, its length, a flags varint, the optional Elos and year, and the opening id.
 * `decodeChunk` reads the fields in exactly the order `encodeChunk` writes them.
 */
#include "lib/position_index/GameTable.h"

#include "lib/position_index/Varint.h"

#include <algorithm>

namespace position_index {

namespace {

// These are the presence bits in the low three bits of the flags varint. The game's result sits
// above them.
constexpr unsigned kWhiteElo = 1, kBlackElo = 2, kYear = 4;

}  // namespace

std::string encodeChunk(const std::vector<IndexedGame>& games)
{
    std::string out;
    putVarint(out, games.size());
    std::uint64_t end = 0;  // games mostly follow one another: an offset is kept as the gap after the last game
    for (const IndexedGame& game : games) {
        // A signed gap still encodes an offset that lies before the previous end. For a game at
        // 100 with length 50, a next game at 150 stores a gap of 0.
        putSigned(out, std::int64_t(game.offset - end));
        putVarint(out, game.length);
        end = game.offset + game.length;
        const positions::GameFacts& f = game.facts;
        // A result of 2 with only a White Elo gives 2<<3|1 = 17.
        putVarint(out, unsigned(f.result) << 3 | (f.whiteElo ? kWhiteElo : 0) | (f.blackElo ? kBlackElo : 0) |
                           (f.year ? kYear : 0));
        if (f.whiteElo)
            putVarint(out, std::uint64_t(*f.whiteElo));
        if (f.blackElo)
            putVarint(out, std::uint64_t(*f.blackElo));
        if (f.year)
            putSigned(out, *f.year);
        putVarint(out, game.opening);
    }
    return out;
}

std::vector<IndexedGame> decodeChunk(std::string_view chunk)
{
    // The stored count is capped at kGamesPerChunk before the vector is sized.
    std::vector<IndexedGame> games(std::min<std::uint64_t>(takeVarint(chunk), kGamesPerChunk));
    std::uint64_t end = 0;
    for (IndexedGame& game : games) {
        // This undoes the gap: the offset is the previous game's end plus the signed value read.
        game.offset = std::uint64_t(std::int64_t(end) + takeSigned(chunk));
        game.length = takeVarint(chunk);
        end = game.offset + game.length;
        const std::uint64_t flags = takeVarint(chunk);
        game.facts.result = pgn_text::GameResult(flags >> 3);
        if (flags & kWhiteElo)
            game.facts.whiteElo = int(takeVarint(chunk));
        if (flags & kBlackElo)
            game.facts.blackElo = int(takeVarint(chunk));
        if (flags & kYear)
            game.facts.year = int(takeSigned(chunk));
        game.opening = std::uint32_t(takeVarint(chunk));
    }
    return games;
}

}  // namespace position_index
