/*
 * Builds the position index of one PGN file, or extends the index of a file that only grew, and
 * writes it into a temporary store that is renamed into place. `run` checks the file and compares
 * any existing index's meta to choose between fresh, grown and full builds. It then scans games on
 * its own thread, saving each game's record and queuing its text in batches. DigestWorkers reads
 * the moves, and `take`, called back on the scanning thread in file order, feeds positions to run
 * buffers, game chunks, frontier lists and opening ids. Finally the runs, and the old store when
 * the file grew, are merged, and the tables and meta are written.
 */
#include "lib/position_index/IndexBuilder.h"

#include "lib/pgn_compressed/Decompressor.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/position_index/DigestWorkers.h"
#include "lib/position_index/GameTable.h"
#include "lib/position_index/IndexMeta.h"
#include "lib/position_index/IndexPlace.h"
#include "lib/position_index/PostingList.h"
#include "lib/position_index/RecordTable.h"
#include "lib/position_index/RunBuffer.h"
#include "lib/position_index/RunMerge.h"
#include "lib/position_index/Store.h"
#include "lib/position_index/TailScan.h"
#include "lib/system/File.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

namespace position_index {

namespace {

namespace fs = std::filesystem;

// Games go to the threads in batches of about this much text, or this many games.
constexpr std::size_t kBatchBytes = 1 << 20;
// A batch is submitted when either limit is reached. For example, 4096 short games go before 1 MiB
// of text.
constexpr std::size_t kBatchGames = 4096;
// A temporary file this old belongs to a build that died; a live one writes more often.
constexpr auto kLeftoverAge = std::chrono::hours(24);
constexpr const char* kTemporaryMark = ".tmp-";

// A folder that cannot be listed leaves the iterator at its end, so nothing is removed. Errors on
// single entries are ignored.
void removeLeftovers(const std::string& folder)
{
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (entry.path().filename().string().find(kTemporaryMark) != std::string::npos &&
            now - entry.last_write_time(ignored) > kLeftoverAge)
            fs::remove(entry.path(), ignored);
    }
}

std::string randomSuffix()
{
    std::random_device device;
    char text[24];
    // Two 32-bit random values give 16 hex digits, so two builds of one index write to different
    // temporary names.
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

bool endsWithLineEnd(const std::string& path, std::uint64_t size)
{
    const sys::File file(path, sys::File::Open::WithoutWaiting);
    char last = 0;
    // A size of 0 gives false. Otherwise this checks only the byte just before `size`.
    return size > 0 && file.isOpen() && file.readAt(size - 1, &last, 1) == 1 && last == '\n';
}

class Build {
public:
    explicit Build(const BuildOptions& options) : options_(options) {}
    ~Build();
    BuildResult run(const std::string& pgnPath);

private:
    // The index path is kept, so the caller learns which index failed.
    BuildResult failed(std::string error)
    {
        BuildResult result;
        result.error = std::move(error);
        result.indexPath = indexPath_;
        return result;
    }
    bool cancelled() const { return options_.cancel && options_.cancel->load(std::memory_order_relaxed); }
    void take(GameBatch& batch);
    void putGame(const IndexedGame& game);
    std::uint32_t openingId(const positions::OpeningName* opening);
    // Writes the full buffer out on a thread of its own while another fills.
    void spill();
    // Waits for the run being written; false when it failed.
    bool spilled();
    bool carryOver(const StoreReader& old, const IndexMeta& meta);
    // On the scanning thread, in file order: what a list shows of the game.
    void putRecord(const pgn_scan::GameRecord& record);
    bool writeRecords(bool atEnd);
    bool writeTables();

    const BuildOptions& options_;
    std::string indexPath_, temporary_;
    std::vector<std::string> runPaths_;
    std::optional<StoreWriter> writer_;
    std::atomic<bool> stop_{false};  // set by a failure on the scanning thread, or by the caller's cancel
    std::string error_;

    // Positions are gathered in file order, so that runs are of consecutive
    // stretches of games; one buffer fills while the other is written out.
    std::unique_ptr<RunBuffer> filling_, writing_;
    std::thread spilling_;
    std::string spillError_;
    std::map<std::uint64_t, PostingList> frontier_;
    std::vector<std::string> openingNames_;  // "eco<TAB>name", by id - 1
    std::unordered_map<std::string, std::uint32_t> openingIds_;
    std::unordered_map<const positions::OpeningName*, std::uint32_t> openingIdOf_;
    std::vector<IndexedGame> chunk_;
    std::uint64_t chunks_ = 0;
    std::uint64_t games_ = 0, tooLong_ = 0;
    std::optional<IndexedGame> lastOld_;  // of a grown file: its length reaches to the first new game
    RecordGroupWriter records_;
    std::uint64_t recordGroups_ = 0;
    std::optional<std::uint64_t> lastOldRecord_;  // the offset of a grown file's last old game, until the first new one
};

// This runs on every exit from `run`, including failures. It waits for a spill still being
// written, closes the store, and removes the temporary store and every run file.
Build::~Build()
{
    spilled();
    writer_.reset();
    std::error_code ignored;
    if (!temporary_.empty())
        fs::remove(temporary_, ignored);
    for (const std::string& run : runPaths_)
        fs::remove(run, ignored);
}

std::uint32_t Build::openingId(const positions::OpeningName* opening)
{
    // Ids are cached by pointer, then looked up by "eco<TAB>name" text. Two entries with the same
    // text therefore share one id, and names carried over from an old index keep their ids. Ids
    // start at 1.
    if (const auto known = openingIdOf_.find(opening); known != openingIdOf_.end())
        return known->second;
    const std::string name = opening->eco + '\t' + opening->name;
    auto [at, added] = openingIds_.emplace(name, std::uint32_t(openingNames_.size() + 1));
    if (added)
        openingNames_.push_back(name);
    openingIdOf_.emplace(opening, at->second);
    return at->second;
}

void Build::putGame(const IndexedGame& game)
{
    chunk_.push_back(game);
    if (chunk_.size() < kGamesPerChunk)
        return;
    // Chunk keys are big-endian numbers, so the store sorts them in game order. A failed append
    // leaves its message in error_ and stops the scan.
    if (!writer_->append(Table::Games, bigEndianKey(chunks_++), encodeChunk(chunk_), error_))
        stop_ = true;
    chunk_.clear();
}

void Build::spill()
{
    // The previous run must be fully written before the buffers swap. If it failed, its error
    // becomes the build's error.
    if (!spilled()) {
        error_ = spillError_;
        stop_ = true;
        return;
    }
    const std::string path = temporary_ + "-run" + std::to_string(runPaths_.size());
    runPaths_.push_back(path);
    std::swap(filling_, writing_);
    // The thread writes the buffer just filled, while `filling_` takes the next games.
    spilling_ = std::thread([this, path] { writing_->spill(path, spillError_); });
}

bool Build::spilled()
{
    // Calling this when no spill is running only reports the last spill's outcome.
    if (spilling_.joinable())
        spilling_.join();
    return spillError_.empty();
}

// On the scanning thread, in file order: the games' positions (so that a
// run holds a stretch of consecutive games), table, frontier and openings.
void Build::take(GameBatch& batch)
{
    for (std::size_t i = 0; i < batch.games.size() && !stop_; ++i) {
        const ScannedGame& scanned = batch.games[i];
        const std::uint64_t number = batch.firstGame + i;
        // The last old game's length runs up to the first new game, which covers any text between
        // them.
        if (lastOld_) {
            lastOld_->length = scanned.offset - lastOld_->offset;
            putGame(*lastOld_);
            lastOld_.reset();
        }
        IndexedGame game{scanned.offset, scanned.length, scanned.facts, 0};
        // A cut game is counted and given a table entry with opening 0, but adds no positions.
        if (scanned.textCut) {
            ++tooLong_;
        } else {
            const GameDigest& digest = batch.digests[i];
            for (const Visit& visit : digest.visits)
                filling_->add(visit, number, scanned.facts);
            // The buffer is checked after each whole game, so a run never splits one game's
            // positions.
            if (filling_->full())
                spill();
            if (digest.frontier)
                frontier_[*digest.frontier].add(number);
            if (digest.opening)
                game.opening = openingId(digest.opening);
        }
        putGame(game);
    }
}

// A grown file's index: its games, openings and frontier go on from where they were.
bool Build::carryOver(const StoreReader& old, const IndexMeta& meta)
{
    // Every old game but the latest is written at once. The latest is held back because its length
    // changes with what follows.
    old.forEach(Table::Games, [&](std::string_view, std::string_view value) {
        for (const IndexedGame& game : decodeChunk(value)) {
            if (lastOld_)
                putGame(*lastOld_);
            lastOld_ = game;
        }
        return !stop_;
    });
    // Every old record, numbered 0 to games-1, goes through putRecord again, so record groups are
    // rebuilt with the new ones.
    std::vector<std::uint64_t> numbers(meta.games);
    for (std::uint64_t i = 0; i < meta.games; ++i)
        numbers[i] = i;
    if (!readRecords(old, numbers, [&](std::uint64_t, const pgn_scan::GameRecord& record) { putRecord(record); })) {
        error_ = indexPath_ + ": the index's records cannot be read";
        return false;
    }
    if (lastOld_)
        lastOldRecord_ = lastOld_->offset;
    old.forEach(Table::Openings, [&](std::string_view, std::string_view value) {
        // Each name gets the next id in the order forEach yields it.
        openingIds_.emplace(std::string(value), std::uint32_t(openingNames_.size() + 1));
        openingNames_.emplace_back(value);
        return true;
    });
    old.forEach(Table::Frontier, [&](std::string_view key, std::string_view value) {
        PostingList& list = frontier_[readBigEndian(key)];
        // The value holds the count and the last game, then the raw gap bytes, just as writeTables
        // writes them.
        list.count = takeVarint(value);
        list.last = takeVarint(value);
        list.gaps.assign(value);
        return true;
    });
    // Numbering goes on from the old count, so new games follow the old ones.
    games_ = meta.games;
    tooLong_ = meta.gamesTooLong;
    return !stop_;
}

void Build::putRecord(const pgn_scan::GameRecord& record)
{
    if (lastOldRecord_) {
        records_.setLastLength(record.offset - *lastOldRecord_);
        lastOldRecord_.reset();
    }
    records_.add(record);
    // Here writeRecords writes at most one group, keeping records flowing during the scan.
    if (records_.groupReady() && !writeRecords(false))
        stop_ = true;
}

bool Build::writeRecords(bool atEnd)
{
    // An empty group ends the loop. At the end every remaining group is written, including a
    // partial last one.
    for (std::string group; !(group = records_.takeGroup(atEnd)).empty();) {
        if (!writer_->append(Table::Records, bigEndianKey(recordGroups_++), group, error_))
            return false;
        if (!atEnd)
            break;
    }
    return true;
}

bool Build::writeTables()
{
    if (!writeRecords(true))
        return false;
    if (!chunk_.empty() && !writer_->append(Table::Games, bigEndianKey(chunks_++), encodeChunk(chunk_), error_))
        return false;
    // The std::map yields keys in ascending order, matching the big-endian keys written.
    for (const auto& [signature, list] : frontier_) {
        std::string value;
        putVarint(value, list.count);
        putVarint(value, list.last);
        value += list.gaps;
        if (!writer_->append(Table::Frontier, bigEndianKey(signature), value, error_))
            return false;
    }
    for (std::size_t i = 0; i < openingNames_.size(); ++i)
        if (!writer_->append(Table::Openings, bigEndianKey(i + 1), openingNames_[i], error_))
            return false;
    return true;
}

BuildResult Build::run(const std::string& pgnPath)
{
    const std::optional<std::string> folder = indexFolder();
    if (!folder)
        return failed("no folder for the index: neither XDG_CACHE_HOME nor HOME is set");
    const std::optional<std::string> real = realPathOf(pgnPath);
    const sys::FileStatus status = sys::statusOf(pgnPath);
    if (!real || status.kind == sys::FileKind::Missing)
        return failed(pgnPath + ": no such file");
    if (status.kind == sys::FileKind::Folder)
        return failed(pgnPath + ": is a folder, not a PGN file");
    if (status.kind != sys::FileKind::Regular)
        return failed(pgnPath + ": not a regular file; only files are indexed");
    std::error_code made;
    fs::create_directories(*folder, made);
    if (made)
        return failed(*folder + ": " + made.message());
    removeLeftovers(*folder);
    indexPath_ = indexFileFor(*folder, *real);
    const std::optional<SourceStamp> stamp = stampOf(*real);
    if (!stamp)
        return failed(pgnPath + ": cannot be read");
    const bool compressed = pgn_compressed::compressionOfFile(*real) != pgn_compressed::Compression::None;

    IndexMeta meta;
    meta.path = *real;
    meta.source = *stamp;
    meta.compressed = compressed;
    meta.openingTable = openingTableHash();
    meta.depth = std::uint64_t(options_.depth);

    // The index there: fresh, of the file before it grew, or of no use.
    StoreReader old;
    std::optional<IndexMeta> oldMeta;
    std::string ignored;
    // Errors while opening are ignored: an unreadable old index only leads to a full build.
    if (fs::exists(indexPath_) && old.open(indexPath_, ignored))
        if (const auto bytes = old.get(Table::Meta, "meta"))
            oldMeta = decodeMeta(*bytes);
    // A different real path, depth or opening table would index different positions, so the old
    // index is of no use then.
    const bool sameMaking = oldMeta && oldMeta->path == meta.path && oldMeta->depth == meta.depth &&
                            oldMeta->openingTable == meta.openingTable;
    if (sameMaking && sameVersion(oldMeta->source, *stamp)) {
        BuildResult result;
        result.outcome = BuildResult::Outcome::AlreadyFresh;
        result.indexPath = indexPath_;
        result.games = oldMeta->games;
        return result;
    }
    const std::uint64_t oldEnd = oldMeta ? oldMeta->source.identity.size : 0;
    // Growth is taken only when all of these hold: the index was made the same way, neither
    // version is compressed, the old index had games, the file only grew, the old end falls right
    // after a line end, and a game starts there. Otherwise everything is read again.
    const bool grown = sameMaking && !oldMeta->compressed && !compressed && oldMeta->games > 0 &&
                       onlyGrew(*real, oldMeta->source, *stamp) && endsWithLineEnd(*real, oldEnd) &&
                       newGameStartsAt(*real, oldEnd);

    temporary_ = indexPath_ + kTemporaryMark + randomSuffix();
    writer_.emplace();
    // The store grows into its map as needed; the map only reserves addresses.
    const std::uint64_t mapSize = (std::uint64_t(1) << 30) + status.size * (compressed ? 32 : 4);
    if (!writer_->create(temporary_, mapSize, error_))
        return failed(error_);
    if (grown && !carryOver(old, *oldMeta))
        return failed(error_);
    const std::uint64_t gamesBefore = games_;

    // hardware_concurrency may return 0, so at least one thread is used.
    const unsigned threads = options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
    filling_ = std::make_unique<RunBuffer>(options_.memory / 2);
    writing_ = std::make_unique<RunBuffer>(options_.memory / 2);
    const positions::OpeningNames& names = positions::OpeningNames::builtIn();
    // `take` runs on this thread, inside `submit` and `finish`, which call `deliver`.
    DigestWorkers workers(threads, options_.depth, names, [this](GameBatch& batch) { take(batch); });
    GameBatch batch;
    batch.firstGame = games_;
    pgn_scan::ScanOptions scan;
    scan.captureText = true;
    // A failure in take or putRecord sets stop_, which also ends the scan.
    scan.cancel = &stop_;
    scan.progress = [&](std::uint64_t done, std::uint64_t total) {
        if (cancelled())
            stop_ = true;
        if (options_.progress)
            options_.progress(done, total, games_);
    };
    const auto onGame = [&](const pgn_scan::GameRecord& record) {
        if (cancelled())
            stop_ = true;
        // textBegin is the batch text's size before this game's text is appended. A cut game adds
        // nothing, so its range is empty.
        ScannedGame game{record.offset, record.length, positions::factsOf(record), record.textCut, batch.text.size(), 0};
        ++games_;
        putRecord(record);
        if (!record.textCut)
            batch.text += record.text;
        game.textEnd = batch.text.size();
        batch.games.push_back(game);
        // `submit` may block here until earlier batches have been handed to `take`.
        if (batch.text.size() >= kBatchBytes || batch.games.size() >= kBatchGames) {
            workers.submit(std::move(batch));
            batch = GameBatch();
            // games_ already counts every game queued so far, so it numbers this batch's first
            // game.
            batch.firstGame = games_;
        }
    };
    const pgn_scan::ScanResult scanned =
        grown ? scanFrom(*real, oldEnd, oldMeta->encoding, onGame, scan) : pgn_scan::scanFile(*real, {}, onGame, scan);
    if (!stop_ && !batch.games.empty())
        workers.submit(std::move(batch));
    // Every batch is delivered before any outcome is checked.
    workers.finish();
    // A cancel is reported as such, even if something else also failed.
    if (cancelled()) {
        BuildResult result = failed({});
        result.outcome = BuildResult::Outcome::Cancelled;
        return result;
    }
    if (!spilled())
        return failed(spillError_);
    if (!error_.empty())
        return failed(error_);
    if (!scanned.error.empty())
        return failed(scanned.error);
    const std::optional<SourceStamp> after = stampOf(*real);
    // A file changed during the scan would leave offsets that do not match its text.
    if (!after || !sameVersion(*after, *stamp))
        return failed(pgnPath + ": changed while it was indexed; index it again");
    // When no new game follows, the last old record reaches to the file's end.
    if (lastOldRecord_)
        records_.setLastLength(status.size - *lastOldRecord_);
    if (lastOld_) {  // no game came after the old end: the last one reaches to the new end
        lastOld_->length = status.size - lastOld_->offset;
        putGame(*lastOld_);
        lastOld_.reset();
    }
    // The positions still buffered become the last run.
    if (!filling_->empty())
        spill();
    if (!spilled())
        return failed(spillError_);

    std::vector<std::unique_ptr<PositionSource>> sources;
    // Old positions are not read again when the file grew; the old store supplies them to the
    // merge.
    if (grown)
        sources.push_back(std::make_unique<StoreSource>(old));
    for (const std::string& run : runPaths_)
        sources.push_back(std::make_unique<RunFileSource>(run));
    meta.games = games_;
    meta.gamesTooLong = tooLong_;
    meta.encoding = grown ? oldMeta->encoding : scanned.encoding;
    // The order is: positions, then tables, then meta, then finish. A failure while cancelling is
    // reported as a cancel.
    if (!mergePositions(sources, *writer_, options_.cancel, error_) || !writeTables() ||
        !writer_->append(Table::Meta, "meta", encodeMeta(meta), error_) || !writer_->finish(error_)) {
        if (cancelled()) {
            BuildResult result = failed({});
            result.outcome = BuildResult::Outcome::Cancelled;
            return result;
        }
        return failed(error_);
    }
    // The store is closed before the rename.
    writer_.reset();
    std::error_code renamed;
    fs::rename(temporary_, indexPath_, renamed);
    if (renamed)
        return failed(indexPath_ + ": " + renamed.message());
    // With the name cleared, the destructor no longer deletes the renamed index.
    temporary_.clear();

    BuildResult result;
    result.outcome = grown ? BuildResult::Outcome::Extended : BuildResult::Outcome::Built;
    result.indexPath = indexPath_;
    result.games = games_;
    result.gamesRead = games_ - gamesBefore;
    return result;
}

}  // namespace

BuildResult buildIndex(const std::string& pgnPath, const BuildOptions& options)
{
    return Build(options).run(pgnPath);
}

}  // namespace position_index
