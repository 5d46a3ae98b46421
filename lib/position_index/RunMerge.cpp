/*
 * Reads key-value pairs back from run files and from the store, and merges them in key order into
 * the store. Each source must yield ascending keys. mergePositions runs a k-way merge with a
 * min-heap ordered by key and then source index. When several sources share a key, their values
 * are decoded, combined by mergeRows in source order and re-encoded; a key from one source is
 * written as it was read. Cancellation is checked every 1024 keys.
 */
#include "lib/position_index/RunMerge.h"

#include "lib/position_index/PositionRows.h"
#include "lib/position_index/Varint.h"

#include <queue>

namespace position_index {

// If the open fails, error_ is set and next returns false, so the merge reports the path.
RunFileSource::RunFileSource(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "rb"))
{
    if (!file_) {
        error_ = path + ": cannot be read back";
        return;
    }
    buffer_.resize(1 << 20);
    // The destructor's fclose runs before members are destroyed, so the stream's buffer outlives
    // the file.
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

RunFileSource::~RunFileSource()
{
    if (file_)
        std::fclose(file_);
}

bool RunFileSource::next(std::uint64_t& key, std::string& value)
{
    if (!file_)
        return false;
    char keyBytes[8];
    // A short read of the key counts as a normal end, leaving error_ empty.
    if (std::fread(keyBytes, 1, 8, file_) != 8)
        return false;
    key = readBigEndian(std::string_view(keyBytes, 8));
    std::uint64_t size = 0;
    // Reads 7 bits per byte, low bits first, with the high bit meaning another byte follows; a
    // shift past 63 means a broken length.
    for (int shift = 0;; shift += 7) {
        const int byte = std::fgetc(file_);
        if (byte == EOF || shift > 63) {
            error_ = path_ + ": cut short";
            return false;
        }
        size |= std::uint64_t(byte & 0x7f) << shift;
        if (byte < 0x80)
            break;
    }
    value.resize(size);
    if (std::fread(value.data(), 1, size, file_) != size) {
        error_ = path_ + ": cut short";
        return false;
    }
    return true;
}

bool StoreSource::next(std::uint64_t& key, std::string& value)
{
    std::string_view k, v;
    if (!cursor_.next(k, v))
        return false;
    key = readBigEndian(k);
    value.assign(v);
    return true;
}

bool mergePositions(std::vector<std::unique_ptr<PositionSource>>& sources, StoreWriter& store,
                    const std::atomic<bool>* cancel, std::string& error)
{
    struct Head {
        std::uint64_t key;
        std::size_t source;
        bool operator>(const Head& other) const
        {
            // Ties go to the lower source index, so one key's values come out in source order.
            return key != other.key ? key > other.key : source > other.source;
        }
    };
    std::vector<std::string> values(sources.size());
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::uint64_t key = 0;
        if (sources[i]->next(key, values[i]))
            heads.push({key, i});
    }
    std::vector<MoveRow> rows;
    std::string merged;
    std::uint64_t written = 0;
    while (!heads.empty()) {
        // The atomic is checked only every 1024 keys.
        if ((++written & 1023) == 0 && cancel && cancel->load()) {
            error = "interrupted";
            return false;
        }
        const std::uint64_t key = heads.top().key;
        // The sources of one key come out in their order, earlier games first.
        std::size_t taken = 0;
        while (!heads.empty() && heads.top().key == key) {
            const std::size_t source = heads.top().source;
            heads.pop();
            // The first value is taken by swap without a copy; it is decoded only if a second
            // source has the same key.
            if (taken++ == 0) {
                merged.swap(values[source]);
                rows.clear();
            } else {
                if (taken == 2) {
                    auto first = decodeRows(merged, true);
                    // An undecodable first value leaves the rows empty, so that value is dropped.
                    rows = first ? std::move(*first) : std::vector<MoveRow>();
                }
                // A later value that cannot be decoded is skipped.
                if (auto later = decodeRows(values[source], true))
                    mergeRows(rows, std::move(*later));
            }
            std::uint64_t nextKey = 0;
            // A source that ends without an error simply leaves the heap.
            if (sources[source]->next(nextKey, values[source]))
                heads.push({nextKey, source});
            else if (!sources[source]->error().empty()) {
                error = sources[source]->error();
                return false;
            }
        }
        // A key from a single source keeps its bytes as they were, short form included.
        if (taken > 1)
            merged = encodeRows(rows);
        if (!store.append(Table::Positions, bigEndianKey(key), merged, error))
            return false;
    }
    return true;
}

}  // namespace position_index
