/*
 * Packs moves into row numbers and turns them back into SAN, and writes and reads a position's
 * stored value in two forms. The short form holds one game's facts behind a leading row count of
 * 0; the full form holds counted rows and then their game lists. decodeRows reads either form, and
 * for the short form it counts the facts again with TreeLine::count. mergeRows joins decoded rows
 * from later values into earlier ones by move, so that a value can be re-encoded with encodeRows.
 */
#include "lib/position_index/PositionRows.h"

#include "lib/chess/San.h"

#include <algorithm>

namespace position_index {

namespace {

// Sits above the promotion field (bits 12 to 14), so it never overlaps the squares or promotion.
constexpr std::uint32_t kChess960Castling = 1u << 15;

}  // namespace

std::uint32_t rowOfMove(const chess::Move& move, bool chess960)
{
    // From in bits 0-5, to in 6-11, promotion in 12-14; the 2 keeps rows 0 and 1 for the end and
    // unreadable rows. Example: from 12, to 28, no promotion gives 12 | 28<<6 = 1804, stored as
    // row 1806.
    return 2 + (std::uint32_t(move.from) | std::uint32_t(move.to) << 6 | std::uint32_t(move.promotion) << 12 |
                (chess960 ? kChess960Castling : 0));
}

std::string rowText(std::uint32_t row, const chess::Position& position)
{
    if (row == kEndRow)
        return "(end)";
    if (row == kUnreadableRow)
        return "(unreadable)";
    // Undoes the offset of 2 before the fields are masked out again.
    const std::uint32_t code = row - 2;
    const chess::Move move{chess::Square(code & 63), chess::Square(code >> 6 & 63), chess::PieceKind(code >> 12 & 7)};
    chess::Position from = position;
    // Only a copy gets the flag, so the caller's position is left as it was; toSan then writes
    // castling as the game's variant does.
    from.setChess960(code & kChess960Castling);
    return chess::toSan(from, move);
}

namespace {

// The counts a row keeps, in this order.
std::uint64_t* countsOf(positions::TreeLine& line, std::size_t i)
{
    // The order is part of the stored format, because encodeRows, decodeRows and mergeRows all
    // walk these fields by index.
    std::uint64_t* const fields[] = {&line.games,     &line.whiteWins,      &line.draws,
                                     &line.blackWins, &line.eloSum,         &line.eloCount,
                                     &line.ratedGames, &line.opponentEloSum, &line.ratedHalfPoints,
                                     &line.yearSum,   &line.yearCount};
    // Past the last field it gives nullptr, which is what ends every loop over the fields.
    return i < std::size(fields) ? fields[i] : nullptr;
}

// Most positions past the opening are reached by one game: their value,
// marked by a row count of 0, keeps that game's facts.
constexpr unsigned kBlackToMove = 4, kWhiteElo = 8, kBlackElo = 16, kYear = 32;

// Reads what follows the leading 0 in encodeSingle's order: move, game, flags, then only the Elos
// and year whose flag bits are set. Its one row is counted again from those facts.
MoveRow decodeSingle(std::string_view value, bool withGames)
{
    MoveRow row;
    row.move = std::uint32_t(takeVarint(value));
    const std::uint64_t game = takeVarint(value);
    const std::uint64_t flags = takeVarint(value);
    positions::GameFacts facts;
    facts.result = pgn_text::GameResult(flags & 3);
    if (flags & kWhiteElo)
        facts.whiteElo = int(takeVarint(value));
    if (flags & kBlackElo)
        facts.blackElo = int(takeVarint(value));
    if (flags & kYear)
        facts.year = int(takeSigned(value));
    // Counted once, for the side to move that the flag's bit 2 records.
    row.counts.count(facts, flags & kBlackToMove ? chess::Colour::Black : chess::Colour::White);
    // With lists, the game becomes a one-entry list; without them only the count and last game are
    // set, and the gaps stay empty.
    if (withGames)
        row.games.add(game);
    else {
        row.games.count = 1;
        row.games.last = game;
    }
    return row;
}

}  // namespace

std::string encodeSingle(std::uint32_t move, bool whiteToMove, std::uint64_t game, const positions::GameFacts& facts)
{
    std::string out;
    // A row count of 0 is what tells decodeRows that this is the short form.
    putVarint(out, 0);
    putVarint(out, move);
    putVarint(out, game);
    // The result goes in the low two bits (decodeSingle masks it with 3), the side to move in bit
    // 2, and bits 3 to 5 say which optional facts follow.
    putVarint(out, unsigned(facts.result) | (whiteToMove ? 0 : kBlackToMove) | (facts.whiteElo ? kWhiteElo : 0) |
                       (facts.blackElo ? kBlackElo : 0) | (facts.year ? kYear : 0));
    if (facts.whiteElo)
        putVarint(out, std::uint64_t(*facts.whiteElo));
    if (facts.blackElo)
        putVarint(out, std::uint64_t(*facts.blackElo));
    if (facts.year)
        putSigned(out, *facts.year);
    return out;
}

std::string encodeRows(const std::vector<MoveRow>& rows)
{
    std::string out;
    putVarint(out, rows.size());
    for (const MoveRow& row : rows) {
        // A copy, because countsOf needs a non-const line.
        positions::TreeLine counts = row.counts;
        putVarint(out, row.move);
        for (std::size_t i = 0; std::uint64_t* field = countsOf(counts, i); ++i)
            putVarint(out, *field);
        putSigned(out, row.counts.lastYear);
        putVarint(out, row.games.last);
        // Each list's byte length comes before all the lists, so a reader can split them without
        // parsing the gaps.
        putVarint(out, row.games.gaps.size());
    }
    // The lists come after every row's counts, so a reader that skips games stops before them.
    for (const MoveRow& row : rows)
        out += row.games.gaps;
    return out;
}

std::optional<std::vector<MoveRow>> decodeRows(std::string_view value, bool withGames)
{
    const std::uint64_t count = takeVarint(value);
    if (count == 0)
        return std::vector<MoveRow>{decodeSingle(value, withGames)};
    // Every row takes several bytes, so a count larger than the bytes left cannot be genuine; the
    // check comes before `count` rows are allocated.
    if (count > value.size())
        return std::nullopt;
    std::vector<MoveRow> rows(count);
    std::vector<std::uint64_t> sizes(count);
    for (std::size_t i = 0; i < count; ++i) {
        MoveRow& row = rows[i];
        row.move = std::uint32_t(takeVarint(value));
        for (std::size_t f = 0; std::uint64_t* field = countsOf(row.counts, f); ++f)
            *field = takeVarint(value);
        row.counts.lastYear = int(takeSigned(value));
        // The list itself keeps only gaps, so its game count is taken from the row's counts.
        row.games.count = row.counts.games;
        row.games.last = takeVarint(value);
        sizes[i] = takeVarint(value);
    }
    // Without games, the bytes of the lists are never read or checked.
    if (!withGames)
        return rows;
    for (std::size_t i = 0; i < count; ++i) {
        // One list running past the value's end makes the whole value unreadable.
        if (sizes[i] > value.size())
            return std::nullopt;
        rows[i].games.gaps.assign(value.substr(0, sizes[i]));
        value.remove_prefix(sizes[i]);
    }
    return rows;
}

// `into` must already be sorted by move, because the binary search relies on it. A new move is
// inserted at its sorted place. For a move already present, every count is added, lastYear takes
// the later year, and the game lists are joined.
void mergeRows(std::vector<MoveRow>& into, std::vector<MoveRow>&& later)
{
    for (MoveRow& row : later) {
        const auto at = std::lower_bound(into.begin(), into.end(), row.move,
                                         [](const MoveRow& r, std::uint32_t move) { return r.move < move; });
        if (at == into.end() || at->move != row.move) {
            into.insert(at, std::move(row));
            continue;
        }
        // As positions::OpeningTree adds a line counted elsewhere.
        positions::TreeLine& into = at->counts;
        for (std::size_t f = 0; std::uint64_t* field = countsOf(into, f); ++f)
            *field += *countsOf(row.counts, f);
        into.lastYear = std::max(into.lastYear, row.counts.lastYear);
        // The later list is joined end to end when all its games come after, and merged number by
        // number otherwise.
        at->games.add(row.games);
    }
}

}  // namespace position_index
