#include "tools/tarnel-find/IndexedFind.h"

#include "lib/pgn_scan/GameScanner.h"
#include "lib/pgn_scan/QueryMatcher.h"
#include "lib/position_index/PositionIndex.h"
#include "lib/system/File.h"

#include <algorithm>

namespace pgn_scan {

namespace {

using position_index::IndexedGame;
using position_index::IndexedHit;
using position_index::PositionIndex;

// Found games read one by one where they lie, at most this many or this
// share of the file's games; past that one pass of the scan over the tags
// is quicker.
constexpr std::uint64_t kReadOneByOne = 10000;
constexpr std::uint64_t kReadOneByOneShare = 64;
// Games whose texts are asked of the disk together, ahead of their reading.
constexpr std::size_t kReadAhead = 1024;

bool cancelled(const ScanOptions& options)
{
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// The games found, read where they lie: the scan's reading of each game's
// tags (and the query's test) on its own text.
ScanResult readWhereTheyLie(const std::string& path, const PositionIndex& index, const IndexedAsk& ask,
                            const ScanOptions& options, const std::vector<IndexedHit>& found,
                            const IndexedGameFound& onGame)
{
    ScanResult result;
    result.gamesSeen = index.gameCount();
    const sys::File file(path);
    if (!file.isOpen()) {
        result.error = path + ": cannot be read";
        return result;
    }
    QueryMatcher matcher(*ask.query);
    // As the scan of the whole file would read its tags: in the encoding it found there, unless told.
    result.encoding = options.encoding ? *options.encoding : index.meta().encoding;
    matcher.setEncoding(result.encoding);
    std::vector<std::uint64_t> numbers;
    for (const IndexedHit& game : found)
        numbers.push_back(game.game);
    std::vector<IndexedGame> games;
    games.reserve(found.size());
    index.forGames(numbers, [&](std::uint64_t, const IndexedGame& game) { games.push_back(game); });
    std::string text;
    for (std::size_t i = 0; i < games.size() && i < found.size(); ++i) {
        if (cancelled(options))
            break;
        if (i % kReadAhead == 0)
            for (std::size_t ahead = i; ahead < games.size() && ahead < i + kReadAhead; ++ahead)
                file.adviseWillNeed(games[ahead].offset, games[ahead].length);
        const IndexedGame& game = games[i];
        text.resize(game.length);
        if (file.readAt(game.offset, text.data(), text.size()) != std::int64_t(text.size())) {
            result.error = path + ": read error";
            break;
        }
        GameScanner one(matcher, [&](GameRecord& record) {
            ++result.matches;
            onGame(record, found[i].hit);
        });
        one.setCaptureText(ask.text);
        one.feed(text.data(), text.size(), game.offset, false, true);
        one.finish(game.offset + game.length);
    }
    result.cancelled = cancelled(options);
    return result;
}

// The games found, listed from the records the index keeps of them.
ScanResult listFromIndex(const std::string& path, const PositionIndex& index, const ScanOptions& options,
                         const std::vector<IndexedHit>& found, const IndexedGameFound& onGame)
{
    ScanResult result;
    result.gamesSeen = index.gameCount();
    result.encoding = index.meta().encoding;
    std::vector<std::uint64_t> numbers;
    for (const IndexedHit& game : found)
        numbers.push_back(game.game);
    std::size_t next = 0;
    const bool whole = index.forRecords(numbers, [&](std::uint64_t, const GameRecord& record) {
        const positions::PositionHit& hit = found[next++].hit;
        if (cancelled(options))
            return;
        ++result.matches;
        onGame(record, hit);
    });
    if (!whole)
        result.error = path + ": its index is damaged; index it again (tarnel-index)";
    result.cancelled = cancelled(options);
    return result;
}

// The games found, picked out of one scan of the file's tags by their places.
ScanResult pickFromScan(const std::string& path, const PositionIndex& index, const IndexedAsk& ask,
                        ScanOptions options, const std::vector<IndexedHit>& found, const IndexedGameFound& onGame)
{
    std::vector<std::uint64_t> numbers, offsets;
    for (const IndexedHit& game : found)
        numbers.push_back(game.game);
    index.forGames(numbers, [&](std::uint64_t, const IndexedGame& game) { offsets.push_back(game.offset); });
    std::size_t next = 0;
    options.captureText = ask.text;
    options.countOnly = false;
    ScanResult result = scanFile(
        path, *ask.query,
        [&](const GameRecord& record) {
            while (next < offsets.size() && offsets[next] < record.offset)
                ++next;
            if (next < offsets.size() && offsets[next] == record.offset)
                onGame(record, found[next].hit);
        },
        options);
    return result;
}

}  // namespace

std::optional<ScanResult> findThroughIndex(const std::string& path, const IndexedAsk& ask, const ScanOptions& options,
                                           const IndexedGameFound& onGame, const IndexedTree& onTree)
{
    std::optional<PositionIndex> index = PositionIndex::openFresh(path);
    if (!index)
        return std::nullopt;
    ScanResult result;
    result.gamesSeen = index->gameCount();
    result.encoding = index->meta().encoding;
    // The whole tree from the index's counts, when every game counts.
    if (ask.tree && ask.query->empty() && !ask.opening && !ask.limit) {
        const auto lines = index->tree(*ask.position, options.cancel);
        if (!lines)
            return std::nullopt;
        for (const positions::TreeLine& line : *lines)
            result.matches += line.games;
        onTree(*lines);
        return result;
    }
    std::vector<IndexedHit> found;
    if (ask.position) {
        auto games = index->games(*ask.position, options.cancel);
        if (!games)
            return std::nullopt;
        found = std::move(*games);
    }
    if (ask.opening) {
        const std::vector<std::uint64_t> named = index->gamesOfOpening(*ask.opening);
        if (ask.position) {
            std::vector<IndexedHit> both;
            std::size_t at = 0;
            for (IndexedHit& game : found) {
                while (at < named.size() && named[at] < game.game)
                    ++at;
                if (at < named.size() && named[at] == game.game)
                    both.push_back(std::move(game));
            }
            found = std::move(both);
        } else {
            for (const std::uint64_t game : named)
                found.push_back({game, {}});
        }
    }
    if (cancelled(options)) {
        result.cancelled = true;
        return result;
    }
    // Only their number: no game's tags need be read.
    if (ask.countOnly && ask.query->empty()) {
        GameRecord record;
        for (const IndexedHit& game : found) {
            if (cancelled(options))
                break;
            ++result.matches;
            onGame(record, game.hit);
        }
        result.cancelled = cancelled(options);
        return result;
    }
    // What a list shows of each game is in the index, read in the file's encoding.
    if (ask.query->empty() && !ask.text && (!options.encoding || *options.encoding == index->meta().encoding))
        return listFromIndex(path, *index, options, found, onGame);
    const bool plain = !index->meta().compressed;
    const std::uint64_t fewEnough = std::max(kReadOneByOne, index->gameCount() / kReadOneByOneShare);
    if (plain && (found.size() <= fewEnough || (ask.limit && ask.query->empty() && ask.limit <= fewEnough)))
        return readWhereTheyLie(path, *index, ask, options, found, onGame);
    return pickFromScan(path, *index, ask, options, found, onGame);
}

}  // namespace pgn_scan
