/*
 * Writes game records into groups and reads them back by game number. RecordGroupWriter holds
 * records until takeGroup encodes up to kRecordsPerGroup of them. A group holds a little-endian
 * 32-bit count, a directory of 32-bit block start offsets, and then blocks in which each game is
 * delta-coded against the game before it in the same block. readRecords works through ascending
 * numbers in windows. It fetches each group's value, prefetches in three rounds (group heads,
 * directory entries, blocks), and then decodes each needed block forward from its start.
 */
#include "lib/position_index/RecordTable.h"

#include "lib/position_index/Store.h"
#include "lib/position_index/Varint.h"

#include <algorithm>

namespace position_index {

namespace {

// The record's tags in the order they are kept (RecordGroupWriter::add).
std::array<std::string*, 11> fieldsOf(pgn_scan::GameRecord& r)
{
    // Must match the tag order in RecordGroupWriter::add, because bit f of a game's `same` mask
    // names the same tag on both sides.
    return {&r.event, &r.site, &r.date,     &r.round,    &r.white, &r.black,
            &r.result, &r.eco, &r.whiteElo, &r.blackElo, &r.member};
}

void putFixed32(std::string& out, std::size_t at, std::uint32_t value)
{
    // Little-endian: byte 0 holds the lowest 8 bits.
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = char(value >> (8 * i) & 0xff);
}

std::uint32_t takeFixed32(const char* at)
{
    std::uint32_t value = 0;
    // Reads byte 3 first and shifts down to byte 0, which mirrors putFixed32's little-endian
    // layout.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(at[i]);
    return value;
}

// A group's value: its game count, the byte where each block starts, the blocks.
struct Group {
    std::string_view value;
    std::uint32_t count = 0;

    // The count is clamped to kRecordsPerGroup. A value too short for its own directory gets a
    // count of 0, so blocks() is 0 and every lookup in it fails.
    explicit Group(std::string_view bytes) : value(bytes)
    {
        if (value.size() >= 4)
            count = std::min<std::uint32_t>(takeFixed32(value.data()), kRecordsPerGroup);
        if (value.size() < 4 + 4 * blocks())
            count = 0;
    }
    // Rounds up: 33 games need 2 blocks of 32.
    std::size_t blocks() const { return (count + kRecordsPerBlock - 1) / kRecordsPerBlock; }
    std::string_view directoryEntry(std::size_t block) const { return value.substr(4 + 4 * block, 4); }
    std::string_view block(std::size_t block) const
    {
        const std::size_t from = takeFixed32(value.data() + 4 + 4 * block);
        // A block ends where the next one starts, and the last one ends at the value's end.
        // Offsets out of order or past the end give an empty view.
        const std::size_t to = block + 1 < blocks() ? takeFixed32(value.data() + 8 + 4 * block) : value.size();
        return from <= to && to <= value.size() ? value.substr(from, to - from) : std::string_view();
    }
};

}  // namespace

void RecordGroupWriter::add(const pgn_scan::GameRecord& record)
{
    // Tags are kept in fieldsOf's order.
    pending_.push_back({record.offset,
                        record.length,
                        {record.event, record.site, record.date, record.round, record.white, record.black, record.result,
                         record.eco, record.whiteElo, record.blackElo, record.member}});
}

void RecordGroupWriter::setLastLength(std::uint64_t length)
{
    if (!pending_.empty())
        pending_.back().length = length;
}

std::string RecordGroupWriter::takeGroup(bool atEnd)
{
    // The last game waits for a possible setLastLength unless at the end.
    const std::size_t count = std::min<std::size_t>(pending_.size() - (atEnd || pending_.empty() ? 0 : 1), kRecordsPerGroup);
    if (count == 0)
        return {};
    const std::size_t blocks = (count + kRecordsPerBlock - 1) / kRecordsPerBlock;
    // The header is zero-filled first; each directory entry is filled in as its block begins.
    std::string out(4 + 4 * blocks, '\0');
    putFixed32(out, 0, std::uint32_t(count));
    const Fields none;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kRecordsPerBlock == 0)
            putFixed32(out, 4 + 4 * (i / kRecordsPerBlock), std::uint32_t(out.size()));
        const bool first = i % kRecordsPerBlock == 0;
        const Pending& game = pending_[i];
        // The first game of a block is compared with empty tags and its gap is counted from 0, so
        // each block decodes alone from its own start.
        const Fields& before = first ? none : pending_[i - 1].fields;
        const std::uint64_t end = first ? 0 : pending_[i - 1].offset + pending_[i - 1].length;
        // Signed, so a game that starts before the previous game's end can still be coded.
        putSigned(out, std::int64_t(game.offset - end));
        putVarint(out, game.length);
        // Bit f is set when tag f equals the previous game's tag. Only tags with a clear bit are
        // written, as a length and then the bytes; a shared event, site and date give bits 0 to 2.
        std::uint64_t same = 0;
        for (std::size_t f = 0; f < game.fields.size(); ++f)
            if (game.fields[f] == before[f])
                same |= std::uint64_t(1) << f;
        putVarint(out, same);
        for (std::size_t f = 0; f < game.fields.size(); ++f)
            if (!(same >> f & 1)) {
                putVarint(out, game.fields[f].size());
                out += game.fields[f];
            }
    }
    // Only the games written are removed; a held-back last game stays for the next group.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(count));
    return out;
}

// `numbers` must ascend. Returns false when a group is missing, a number lies past its group's
// count, a block runs out, or a tag length overruns its block.
bool readRecords(const StoreReader& store, const std::vector<std::uint64_t>& numbers,
                 const std::function<void(std::uint64_t number, const pgn_scan::GameRecord& record)>& visit)
{
    // Windows of games: the pages of a window's directories, then of its
    // blocks, are asked for together before any is read.
    constexpr std::size_t kWindow = 8192;
    pgn_scan::GameRecord record;
    const auto fields = fieldsOf(record);
    std::string copied;  // the block being read, copied out of the store
    for (std::size_t from = 0; from < numbers.size(); from += kWindow) {
        const std::size_t to = std::min(numbers.size(), from + kWindow);
        std::vector<std::string_view> groups;  // of each number of the window
        for (std::size_t i = from; i < to; ++i) {
            // The store is asked once per change of group; numbers in the same group share its
            // view.
            const std::uint64_t group = numbers[i] / kRecordsPerGroup;
            if (i == from || group != numbers[i - 1] / kRecordsPerGroup) {
                const auto value = store.get(Table::Records, bigEndianKey(group));
                if (!value)
                    return false;
                groups.push_back(*value);
            } else {
                groups.push_back(groups.back());
            }
        }
        std::vector<std::string_view> wanted;
        // Distinct groups are told apart by their data pointer; only each group's 4-byte count is
        // wanted in this round.
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (i == 0 || groups[i].data() != groups[i - 1].data())
                wanted.push_back(groups[i].substr(0, 4));
        // Each round needs the pages of the round before: directory entries are located from the
        // group head, and blocks from the directory.
        store.prefetch(wanted);
        wanted.clear();
        for (std::size_t i = from; i < to; ++i) {
            const Group group(groups[i - from]);
            const std::size_t block = numbers[i] % kRecordsPerGroup / kRecordsPerBlock;
            if (block < group.blocks())
                wanted.push_back(group.directoryEntry(block));
        }
        store.prefetch(wanted);
        wanted.clear();
        for (std::size_t i = from; i < to; ++i) {
            const Group group(groups[i - from]);
            const std::size_t block = numbers[i] % kRecordsPerGroup / kRecordsPerBlock;
            // A block is asked for once per change of block number.
            if (block < group.blocks() && (i == from || numbers[i] / kRecordsPerBlock != numbers[i - 1] / kRecordsPerBlock))
                wanted.push_back(group.block(block));
        }
        store.prefetch(wanted);
        // Each block read from its start once, on to the games wanted of it;
        // the tags of the games passed over are only looked at.
        std::string_view rest;
        std::array<std::string_view, 11> tags;
        std::uint64_t next = 0, end = 0;  // the number of the next game of `rest`; the end of the one before
        for (std::size_t i = from; i < to; ++i) {
            const std::uint64_t number = numbers[i];
            const Group group(groups[i - from]);
            const std::size_t index = number % kRecordsPerGroup;
            if (index >= group.count)
                return false;
            // The previous number asked again: `next` is already past it, so nothing is decoded
            // and the same tags are visited again.
            const bool again = number + 1 == next;  // the game just read, asked twice
            // Decoding restarts at the block's first game when the window starts, the block
            // changes, or the number lies behind `next`. The cleared tags and an end of 0 match
            // what the writer compared with at a block's start.
            if (!again && (i == from || number / kRecordsPerBlock != (next - 1) / kRecordsPerBlock || number < next)) {
                store.copy(group.value, group.block(index / kRecordsPerBlock), copied);
                rest = copied;
                next = number - number % kRecordsPerBlock;
                end = 0;
                tags.fill({});
            }
            // Decodes every game from `next` up to the wanted one; the tags of games passed over
            // carry forward, because unchanged tags are not repeated.
            for (; next <= number; ++next) {
                if (rest.empty())
                    return false;
                // A game's offset is the previous game's end plus its signed gap.
                record.offset = std::uint64_t(std::int64_t(end) + takeSigned(rest));
                record.length = takeVarint(rest);
                end = record.offset + record.length;
                const std::uint64_t same = takeVarint(rest);
                for (std::size_t f = 0; f < tags.size(); ++f) {
                    if (same >> f & 1)
                        continue;
                    const std::uint64_t size = takeVarint(rest);
                    if (size > rest.size())
                        return false;
                    tags[f] = rest.substr(0, size);
                    rest.remove_prefix(size);
                }
            }
            // `tags` point into `copied`, so they are copied into the record before the next block
            // replaces `copied`.
            for (std::size_t f = 0; f < tags.size(); ++f)
                fields[f]->assign(tags[f]);
            visit(number, record);
        }
    }
    return true;
}

}  // namespace position_index
