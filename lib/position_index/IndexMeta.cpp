/*
 * Turns an index's record into bytes and back, and hashes the shipped opening tables. encodeMeta
 * writes the format, the path's length and bytes, then thirteen more varints in a fixed order;
 * decodeMeta takes them back in that same order, so the two lists must change together.
 * openingTableHash gives the value kept in the record and compared by the reader.
 */
#include "lib/position_index/IndexMeta.h"

#include "lib/position_index/Varint.h"
#include "lib/positions/OpeningTable.h"

namespace position_index {

std::string encodeMeta(const IndexMeta& meta)
{
    std::string out;
    putVarint(out, meta.format);
    putVarint(out, meta.path.size());
    out += meta.path;
    const sys::FileIdentity& id = meta.source.identity;
    for (const std::uint64_t value :
         {id.device, id.inode, id.size, std::uint64_t(id.modifiedSeconds), std::uint64_t(id.modifiedNanoseconds),
          meta.source.headHash, meta.source.tailHash, std::uint64_t(meta.compressed), meta.openingTable, meta.depth,
          meta.games, meta.gamesTooLong, std::uint64_t(meta.encoding)})
        putVarint(out, value);
    return out;
}

std::optional<IndexMeta> decodeMeta(std::string_view bytes)
{
    IndexMeta meta;
    // A record of another format is refused before anything else is read.
    meta.format = takeVarint(bytes);
    if (meta.format != kFormat)
        return std::nullopt;
    const std::uint64_t pathSize = takeVarint(bytes);
    // A path length greater than the bytes that remain makes the record unreadable rather than
    // cutting the path short.
    if (pathSize > bytes.size())
        return std::nullopt;
    meta.path = bytes.substr(0, pathSize);
    bytes.remove_prefix(pathSize);
    sys::FileIdentity& id = meta.source.identity;
    id.device = takeVarint(bytes);
    id.inode = takeVarint(bytes);
    id.size = takeVarint(bytes);
    id.modifiedSeconds = std::int64_t(takeVarint(bytes));
    id.modifiedNanoseconds = std::int64_t(takeVarint(bytes));
    meta.source.headHash = takeVarint(bytes);
    meta.source.tailHash = takeVarint(bytes);
    meta.compressed = takeVarint(bytes) != 0;
    meta.openingTable = takeVarint(bytes);
    meta.depth = takeVarint(bytes);
    meta.games = takeVarint(bytes);
    meta.gamesTooLong = takeVarint(bytes);
    meta.encoding = pgn_text::Encoding(takeVarint(bytes));
    return meta;
}

std::uint64_t openingTableHash()
{
    // Each table's bytes are chained onto the hash so far, starting from the hash of no bytes, so
    // the result depends on the tables' contents and order.
    std::uint64_t hash = stableHash(nullptr, 0);
    for (const std::string_view table : positions::openingTables())
        hash = stableHash(table.data(), table.size(), hash);
    return hash;
}

}  // namespace position_index
