/*
 * Gathers the positions that games reach, as rows of position key and move, in an open-addressing
 * table, and writes them out as a sorted run file. add notes each new game's facts once, finds or
 * creates the row for a visit, and appends the visit. spill sorts the rows by key and move and
 * groups the visits by row with a counting pass in game order. It then writes each key as an
 * 8-byte key, a varint length and a value, using the short single-game form when the key has one
 * row with one visit. Afterwards the buffers are emptied but keep their room for the next run.
 */
#include "lib/position_index/RunBuffer.h"

#include "lib/position_index/PositionRows.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

namespace position_index {

namespace {

std::uint64_t slotHash(std::uint64_t key, std::uint32_t move)
{
    // Polyglot keys are random already; the move spreads the rows of one position.
    return key ^ (std::uint64_t(move) * 0x9E3779B97F4A7C15ULL);
}

// A game reaches at most this many new rows.
constexpr std::size_t kRoomForAGame = 1024;

}  // namespace

// The cost per row counts the row, two slots (the table stays at most half full), its Sorted copy
// and its start and next entries; each half of the budget is divided by that cost. A visit costs
// two 32-bit words, so 64 MiB gives 32 MiB / 8 = 4,194,304 visits.
RunBuffer::RunBuffer(std::size_t memoryBudget)
    : maxRows_(std::max(kRoomForAGame * 2, memoryBudget / 2 /
                                               (sizeof(Row) + 2 * sizeof(std::uint32_t) + sizeof(Sorted) +
                                                2 * sizeof(std::size_t)))),
      maxVisits_(std::max(kRoomForAGame * 2, memoryBudget / 2 / (2 * sizeof(std::uint32_t))))
{}

// Room is taken once, so that growing never holds two copies at a time.
void RunBuffer::reserve()
{
    rows_.reserve(maxRows_);
    visits_.reserve(maxVisits_);
}

bool RunBuffer::full() const
{
    // Keeps kRoomForAGame rows and visits spare, so a game begun while full() is false fits in the
    // reserved room without reallocation.
    return rows_.size() + kRoomForAGame > maxRows_ || visits_.size() + kRoomForAGame > maxVisits_;
}

void RunBuffer::grow()
{
    // The table size is a power of two, starting at 1024 and doubling, so `& mask` wraps probes.
    // Every row is inserted again because the slots depend on the mask.
    std::vector<std::uint32_t> slots(std::max<std::size_t>(1024, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t i = 0; i < rows_.size(); ++i) {
        std::size_t at = slotHash(rows_[i].key, rows_[i].move) & mask;
        while (slots[at])
            at = (at + 1) & mask;
        slots[at] = i + 1;
    }
    slots_ = std::move(slots);
}

std::uint32_t RunBuffer::rowFor(std::uint64_t key, std::uint32_t move)
{
    // Grows before the table would pass half full, which keeps probes short and guarantees a free
    // slot that ends the loop. Example: with 512 rows in 1024 slots, (512+1)*2 = 1026 > 1024, so
    // it grows to 2048; the first call grows from 0 slots to 1024.
    if ((rows_.size() + 1) * 2 > slots_.size())
        grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slotHash(key, move) & mask;
    while (slots_[at]) {
        const Row& row = rows_[slots_[at] - 1];
        if (row.key == key && row.move == move)
            return slots_[at] - 1;
        at = (at + 1) & mask;
    }
    rows_.push_back({key, move, true});
    slots_[at] = std::uint32_t(rows_.size());
    return std::uint32_t(rows_.size() - 1);
}

void RunBuffer::add(const Visit& visit, std::uint64_t game, const positions::GameFacts& facts)
{
    // Reserves only on the first add; spill's clears keep the capacity, so this never runs again.
    if (rows_.capacity() == 0)
        reserve();
    // A game is new when its number differs from the last one added, so each game's visits must
    // arrive together; facts_ and firstVisits_ stay parallel to games_.
    if (games_.empty() || games_.back() != game) {
        games_.push_back(game);
        facts_.push_back(facts);
        firstVisits_.push_back(std::uint32_t(visits_.size()));
    }
    const std::uint32_t index = rowFor(visit.key, visit.row);
    // The row keeps the side to move of its latest visit.
    rows_[index].whiteToMove = visit.whiteToMove;
    visits_.push_back(index);
}

bool RunBuffer::spill(const std::string& path, std::string& error)
{
    // Rows by key, then move; each row's games gathered in their order of arrival (game order).
    // Sorted as copies beside their index, not through it: no lookup per comparison.
    std::vector<Sorted>& sorted = scratch_.sorted;
    sorted.resize(rows_.size());
    for (std::uint32_t i = 0; i < rows_.size(); ++i)
        sorted[i] = {rows_[i].key, rows_[i].move, i};
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t>& start = scratch_.start;
    start.assign(rows_.size() + 1, 0);
    // A counting pass: each row's visit count goes at start[row + 1], and the running sum turns
    // counts into starting positions. Visits to rows 0, 1, 0 give counts [0, 2, 1] and starts [0,
    // 2, 3].
    for (const std::uint32_t row : visits_)
        ++start[row + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t>& games = scratch_.games;
    games.resize(visits_.size());
    {
        std::vector<std::size_t>& next = scratch_.next;
        next.assign(start.begin(), start.end() - 1);
        // The end marker closes the last game's visits; firstVisits_ is cleared at the end of
        // spill.
        firstVisits_.push_back(std::uint32_t(visits_.size()));
        // Games are walked in order, so each row's entries in `games` ascend, and each entry is an
        // index into games_ and facts_.
        for (std::uint32_t game = 0; game + 1 < firstVisits_.size(); ++game)
            for (std::uint32_t visit = firstVisits_[game]; visit < firstVisits_[game + 1]; ++visit)
                games[next[visits_[visit]]++] = game;
    }
    std::vector<char> buffer(1 << 20);  // outlives the stream that writes through it
    // "x" makes the open fail when the file already exists.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wbx"), std::fclose);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // `buffer` is declared before `file`, so it is destroyed after fclose.
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());
    std::vector<MoveRow> rows;
    std::string record, value;
    for (std::size_t i = 0; i < sorted.size();) {
        const std::uint64_t key = rows_[sorted[i].index].key;
        std::size_t end = i;
        // Collects the consecutive sorted rows that share one key.
        while (end < sorted.size() && rows_[sorted[end].index].key == key)
            ++end;
        const Row& first = rows_[sorted[i].index];
        // One row with one visit uses encodeSingle's short form.
        if (end == i + 1 && start[sorted[i].index + 1] - start[sorted[i].index] == 1) {
            const std::uint32_t game = games[start[sorted[i].index]];
            value = encodeSingle(first.move, first.whiteToMove, games_[game], facts_[game]);
        } else {
            rows.clear();
            for (std::size_t r = i; r < end; ++r) {
                const std::uint32_t index = sorted[r].index;
                const Row& row = rows_[index];
                MoveRow& out = rows.emplace_back();
                out.move = row.move;
                // Counts are made only here, by TreeLine::count from each game's facts, as the
                // header describes.
                const chess::Colour toMove = row.whiteToMove ? chess::Colour::White : chess::Colour::Black;
                for (std::size_t p = start[index]; p < start[index + 1]; ++p) {
                    out.counts.count(facts_[games[p]], toMove);
                    out.games.add(games_[games[p]]);
                }
            }
            value = encodeRows(rows);
        }
        i = end;
        record = bigEndianKey(key);
        putVarint(record, value.size());
        record += value;
        // Each record is the key, a varint length and the value, which RunFileSource::next reads
        // back; write errors surface through the ferror check after the flush.
        std::fwrite(record.data(), 1, record.size(), file.get());
    }
    const bool written = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    if (!written)
        error = path + ": " + std::strerror(errno);
    // Emptied with their room kept for the next run: pages used again, not faulted in again.
    visits_.clear();
    rows_.clear();
    // The slots keep their size and are only zeroed, so the next run's probes use the same mask.
    std::fill(slots_.begin(), slots_.end(), 0);
    facts_.clear();
    games_.clear();
    firstVisits_.clear();
    return written;
}

}  // namespace position_index
