/*
 * Answers the finder's and the explorer's questions from an opened store. openFresh sets store_
 * and meta_ only when the record matches the file's real path, the shipped opening tables and its
 * current stamp, with no cut games. answer reads the position's rows by Polyglot key and then uses
 * the frontier table to find games that went past the depth and may still reach the position. It
 * reads their text again from the PGN file, keeping those that reach it. tree and games build
 * their results from those rows plus the re-read hits, and forGames and gamesOfOpening decode the
 * chunked game table.
 */
#include "lib/position_index/PositionIndex.h"

#include "lib/chess/PolyglotKey.h"
#include "lib/pgn_scan/TextAt.h"
#include "lib/pgn_text/TextFold.h"
#include "lib/position_index/Frontier.h"
#include "lib/position_index/IndexPlace.h"
#include "lib/system/File.h"

#include <algorithm>
#include <filesystem>
#include <queue>

namespace position_index {

namespace {

// Games past the depth read again for one answer, at most: this many, or
// this share of the file's games, whichever is more. Past that the scan,
// which reads them all in order, is no slower.
constexpr std::uint64_t kReadAgainAtLeast = 2000;
// For example, with 100000 games the limit is 100000 / 16 = 6250; with 10000 games it is 625, so
// the floor of 2000 applies.
constexpr std::uint64_t kReadAgainShare = 16;
// Games whose texts are asked of the disk together, ahead of their reading.
constexpr std::size_t kReadAhead = 1024;

}  // namespace

std::optional<PositionIndex> PositionIndex::openFresh(const std::string& pgnPath)
{
    const std::optional<std::string> folder = indexFolder();
    const std::optional<std::string> real = realPathOf(pgnPath);
    if (!folder || !real)
        return std::nullopt;
    const std::string file = indexFileFor(*folder, *real);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    PositionIndex index;
    index.store_ = std::make_unique<StoreReader>();
    std::string why;
    if (!index.store_->open(file, why))
        return std::nullopt;
    // Every failed check below returns nothing, leaving the caller to scan the file instead.
    const auto bytes = index.store_->get(Table::Meta, "meta");
    const std::optional<IndexMeta> meta = bytes ? decodeMeta(*bytes) : std::nullopt;
    // A game the scan cannot look into makes the scan say so: the index leaves such a file to it.
    if (!meta || meta->path != *real || meta->openingTable != openingTableHash() || meta->gamesTooLong > 0)
        return std::nullopt;
    const std::optional<SourceStamp> stamp = stampOf(*real);
    if (!stamp || !sameVersion(*stamp, meta->source))
        return std::nullopt;
    index.path_ = *real;
    index.meta_ = *meta;
    return index;
}

void PositionIndex::forGames(const std::vector<std::uint64_t>& numbers,
                             const std::function<void(std::uint64_t number, const IndexedGame& game)>& visit) const
{
    // All ones matches no real chunk, so the first number always loads its chunk. Later numbers in
    // the same chunk reuse the decoded vector, which is why ascending numbers are cheap. A chunk
    // missing from the store gives an empty vector, so its games are skipped.
    std::uint64_t chunkNumber = ~std::uint64_t(0);
    std::vector<IndexedGame> chunk;
    for (const std::uint64_t number : numbers) {
        if (number / kGamesPerChunk != chunkNumber) {
            chunkNumber = number / kGamesPerChunk;
            const auto bytes = store_->get(Table::Games, bigEndianKey(chunkNumber));
            chunk = bytes ? decodeChunk(*bytes) : std::vector<IndexedGame>();
        }
        if (number % kGamesPerChunk < chunk.size())
            visit(number, chunk[number % kGamesPerChunk]);
    }
}

bool PositionIndex::forRecords(
    const std::vector<std::uint64_t>& numbers,
    const std::function<void(std::uint64_t number, const pgn_scan::GameRecord& record)>& visit) const
{
    return readRecords(*store_, numbers, visit);
}

std::optional<PositionIndex::Answer> PositionIndex::answer(const chess::Position& position, bool withGames,
                                                           const std::atomic<bool>* cancel) const
{
    Answer answer;
    if (const auto value = store_->get(Table::Positions, bigEndianKey(chess::polyglotKey(position)))) {
        auto rows = decodeRows(*value, withGames);
        // A row that cannot be decoded makes the whole answer unavailable, not just empty.
        if (!rows)
            return std::nullopt;
        answer.rows = std::move(*rows);
    }
    // The games that go on past the depth in a position from which this one can still come.
    const std::uint64_t mostReadAgain = std::max(kReadAgainAtLeast, meta_.games / kReadAgainShare);
    const FrontierTest test(position);
    std::vector<std::string_view> lists;
    std::uint64_t mayReach = 0;
    // Each signature's keys start at signature << 48, since the signature fills the key's top 16
    // bits. The callback stops once a key has another signature or the count passes the limit. A
    // matching value holds a count, a varint that is skipped, and then a game list.
    for (const std::uint64_t signature : signaturesThatMayReach(position)) {
        store_->forEach(
            Table::Frontier,
            [&](std::string_view key, std::string_view value) {
                if (signatureOfKey(readBigEndian(key)) != signature)
                    return false;
                if (test.mayReach(readBigEndian(key))) {
                    mayReach += takeVarint(value);
                    takeVarint(value);
                    lists.push_back(value);
                }
                return mayReach <= mostReadAgain;
            },
            bigEndianKey(signature << 48));
        // Stopping early in the callback means the limit was passed, so the scan is left to
        // answer.
        if (mayReach > mostReadAgain)
            return std::nullopt;
    }
    // No frontier game may reach the position, so the rows alone are the answer.
    if (mayReach == 0)
        return answer;
    std::vector<std::uint64_t> candidates;
    for (const std::string_view list : lists)
        forEachPosting(list, [&](std::uint64_t game) { candidates.push_back(game); });
    // Lists from several frontier keys interleave, and set_difference needs both sides sorted.
    std::sort(candidates.begin(), candidates.end());
    // Those that reached it within the depth are counted already.
    std::vector<std::uint64_t> reached;
    // The row is read again with its game lists, even when the caller asked for none, to know
    // which games were counted.
    if (const auto value = store_->get(Table::Positions, bigEndianKey(chess::polyglotKey(position))))
        if (const auto rows = decodeRows(*value, true))
            for (const MoveRow& row : *rows)
                forEachPosting(row.games.gaps, [&](std::uint64_t game) { reached.push_back(game); });
    std::sort(reached.begin(), reached.end());
    // For example, candidates {3, 5, 9} and reached {5} leave {3, 9} to read again.
    std::vector<std::uint64_t> again;
    std::set_difference(candidates.begin(), candidates.end(), reached.begin(), reached.end(),
                        std::back_inserter(again));

    std::vector<std::pair<std::uint64_t, IndexedGame>> games;
    forGames(again, [&](std::uint64_t number, const IndexedGame& game) { games.emplace_back(number, game); });
    pgn_scan::TextAt text(path_);
    std::optional<sys::File> file;
    // Only a plain file is opened, and only to advise the kernel ahead of reads; TextAt reads both
    // plain and compressed files.
    if (!meta_.compressed)
        file.emplace(path_);
    positions::PositionFinder finder{positions::PositionTarget(position)};
    std::string bytes;
    bool failed = false;
    for (std::size_t i = 0; i < games.size() && !failed && !(cancel && cancel->load()); ++i) {
        // A plain file's games are asked of the disk together, ahead of their reading.
        if (i % kReadAhead == 0 && file && file->isOpen())
            for (std::size_t ahead = i; ahead < games.size() && ahead < i + kReadAhead; ++ahead)
                file->adviseWillNeed(games[ahead].second.offset, games[ahead].second.length);
        const auto& [number, game] = games[i];
        bytes.resize(game.length);
        // A short read makes the whole answer fail rather than silently undercount.
        if (text.read(game.offset, bytes.size(), bytes.data()) != std::int64_t(bytes.size())) {
            failed = true;
            break;
        }
        const positions::PositionHit hit = finder.find(bytes);
        // Games that go past the depth without reaching the position are dropped here.
        if (hit.reached)
            answer.readAgain.push_back({number, hit});
    }
    if (failed || (cancel && cancel->load()))
        return std::nullopt;
    return answer;
}

std::optional<std::vector<positions::TreeLine>> PositionIndex::tree(const chess::Position& position,
                                                                   const std::atomic<bool>* cancel) const
{
    // Rows are asked for without their game lists, since only counts are needed.
    const std::optional<Answer> found = answer(position, false, cancel);
    if (!found)
        return std::nullopt;
    positions::OpeningTree tree(position.sideToMove());
    for (const MoveRow& row : found->rows) {
        positions::TreeLine line = row.counts;
        line.move = rowText(row.move, position);
        tree.add(line);
    }
    std::vector<std::uint64_t> numbers;
    for (const IndexedHit& again : found->readAgain)
        numbers.push_back(again.game);
    std::size_t next = 0;
    // forGames visits the numbers in the order readAgain holds them, so `next` pairs each game's
    // facts with its hit.
    forGames(numbers, [&](std::uint64_t, const IndexedGame& game) { tree.add(found->readAgain[next++].hit, game.facts); });
    return tree.lines();
}

std::optional<std::vector<IndexedHit>> PositionIndex::games(const chess::Position& position,
                                                            const std::atomic<bool>* cancel) const
{
    std::optional<Answer> found = answer(position, true, cancel);
    if (!found)
        return std::nullopt;
    // The rows' lists merged in game order, each game with the move of its row.
    std::vector<positions::PositionHit> hits(found->rows.size());
    // Each row's games are gap-coded: the first varint is a game number, and each later one is
    // added to the one before. A min-heap of one cursor per row merges them in ascending game
    // order. Re-read games, which set_difference kept out of the rows, are slotted in before any
    // larger head. For example, row A with gaps 2,3 (games 2, 5), row B with 4, and readAgain {3}
    // give 2, 3, 4, 5.
    struct Cursor {
        std::uint64_t game;
        std::size_t row;
        std::string_view rest;
        bool operator>(const Cursor& other) const { return game > other.game; }
    };
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<Cursor>> heads;
    for (std::size_t i = 0; i < found->rows.size(); ++i) {
        const MoveRow& row = found->rows[i];
        // Every row is a hit; an unreadable next move sets nextUnread, and the end row leaves next
        // empty.
        hits[i].reached = true;
        if (row.move == kUnreadableRow)
            hits[i].nextUnread = true;
        else if (row.move != kEndRow)
            hits[i].next = rowText(row.move, position);
        std::string_view gaps = row.games.gaps;
        // A row with no games gets no cursor.
        if (!gaps.empty()) {
            const std::uint64_t first = takeVarint(gaps);
            heads.push({first, i, gaps});
        }
    }
    std::vector<IndexedHit> games;
    games.reserve(found->readAgain.size());
    std::size_t again = 0;
    while (!heads.empty()) {
        Cursor head = heads.top();
        heads.pop();
        while (again < found->readAgain.size() && found->readAgain[again].game < head.game)
            games.push_back(std::move(found->readAgain[again++]));
        games.push_back({head.game, hits[head.row]});
        if (!head.rest.empty()) {
            head.game += takeVarint(head.rest);
            heads.push(head);
        }
    }
    while (again < found->readAgain.size())
        games.push_back(std::move(found->readAgain[again++]));
    return games;
}

std::vector<std::uint64_t> PositionIndex::gamesOfOpening(std::string_view folded) const
{
    // Ids follow the Openings table's iteration order: the i-th row pushed stands for id i, after
    // the unused slot 0. A name is the text after the first tab, or the whole value when it has
    // none.
    std::vector<bool> wanted(1, false);  // by id; 0 is no opening
    std::string name;
    store_->forEach(Table::Openings, [&](std::string_view, std::string_view value) {
        const std::size_t tab = value.find('\t');
        name.clear();
        pgn_text::foldText(value.substr(tab == std::string_view::npos ? 0 : tab + 1), name);
        wanted.push_back(name.find(folded) != std::string::npos);
        return true;
    });
    std::vector<std::uint64_t> games;
    store_->forEach(Table::Games, [&](std::string_view key, std::string_view value) {
        // The chunk's key times kGamesPerChunk is its first game's number, and later games count
        // up from there.
        std::uint64_t number = readBigEndian(key) * kGamesPerChunk;
        for (const IndexedGame& game : decodeChunk(value)) {
            // An id the Openings table did not list counts as not wanted.
            if (game.opening < wanted.size() && wanted[game.opening])
                games.push_back(number);
            ++number;
        }
        return true;
    });
    return games;
}

}  // namespace position_index
