/*
 * Wraps LMDB for the index. StoreReader opens a finished store read-only and keeps one read
 * transaction for its whole life, so every view from get, forEach and Cursor points into the
 * memory map until the reader is destroyed. StoreWriter creates a new store and opens every table
 * in its first transaction. Its append takes records in ascending key order and commits every
 * kCommitBytes, and finish commits, syncs and closes once.
 */
#include "lib/position_index/Store.h"

#include <lmdb.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace position_index {

namespace {

// Indexed by the Table enum's value, so this order must stay Meta, Positions, Games, Frontier,
// Openings, Records; the count also sets how many named tables the environment allows.
constexpr std::array<const char*, 6> kTableNames = {"meta", "positions", "games", "frontier", "openings", "records"};
// A transaction keeps its pages in memory until it commits: the build commits this often.
constexpr std::uint64_t kCommitBytes = 64 << 20;

std::string lmdbError(const char* what, int code)
{
    return std::string(what) + ": " + mdb_strerror(code);
}

MDB_val valueOf(std::string_view bytes)
{
    return {bytes.size(), const_cast<char*>(bytes.data())};
}

}  // namespace

struct StoreReader::Handles {
    MDB_env* env = nullptr;
    MDB_txn* txn = nullptr;
    std::array<MDB_dbi, kTableNames.size()> tables{};
    int fd = -1;
    std::uint64_t pageSize = 0;
    // Large values by where they start in the map: where they start in the file, -1 when unknown.
    mutable std::unordered_map<const char*, std::int64_t> placed;
};

StoreReader::~StoreReader()
{
    if (!handles_)
        return;
    if (handles_->txn)
        mdb_txn_abort(handles_->txn);
    mdb_env_close(handles_->env);
    delete handles_;
}

bool StoreReader::open(const std::string& path, std::string& error)
{
    handles_ = new Handles;
    int code = mdb_env_create(&handles_->env);
    if (code == 0)
        code = mdb_env_set_maxdbs(handles_->env, kTableNames.size());
    // Read-only, never written in place: no lock file; pages are read as asked, not ahead.
    if (code == 0)
        code = mdb_env_open(handles_->env, path.c_str(),
                            MDB_RDONLY | MDB_NOSUBDIR | MDB_NOLOCK | MDB_NOTLS | MDB_NORDAHEAD, 0644);
    if (code == 0)
        code = mdb_txn_begin(handles_->env, nullptr, MDB_RDONLY, &handles_->txn);
    // Every table must exist, or the open fails; each step runs only while all the steps before it
    // succeeded.
    for (std::size_t i = 0; code == 0 && i < kTableNames.size(); ++i)
        code = mdb_dbi_open(handles_->txn, kTableNames[i], 0, &handles_->tables[i]);
    MDB_stat stat{};
    if (code == 0)
        code = mdb_env_stat(handles_->env, &stat);
    if (code == 0)
        code = mdb_env_get_fd(handles_->env, &handles_->fd);
    handles_->pageSize = stat.ms_psize;
    if (code != 0) {
        error = lmdbError(path.c_str(), code);
        return false;
    }
    return true;
}

void StoreReader::copy(std::string_view value, std::string_view piece, std::string& into) const
{
    // A large value fills pages of its own after a header that starts with
    // the first page's number; read that header from the file where the
    // number places it, and it must be the one in the map.
    constexpr std::size_t kHeader = 16;
    // Each value is placed in the file once and remembered by its address in the map, with -1 when
    // it cannot be placed; such a value is copied from the map on every later call.
    auto [at, added] = handles_->placed.emplace(value.data(), -1);
    if (added && handles_->pageSize > 0 && value.size() > handles_->pageSize / 2 &&
        std::uintptr_t(value.data()) % handles_->pageSize == kHeader) {
        std::uint64_t page = 0;
        std::memcpy(&page, value.data() - kHeader, sizeof page);
        const std::int64_t offset = std::int64_t(page * handles_->pageSize);
        char header[kHeader];
        if (::pread(handles_->fd, header, kHeader, offset) == std::int64_t(kHeader) &&
            std::memcmp(header, value.data() - kHeader, kHeader) == 0)
            at->second = offset + std::int64_t(kHeader);
    }
    into.resize(piece.size());
    if (at->second >= 0) {
        // The piece's file offset is the value's offset plus how far into the value the piece
        // starts.
        const std::int64_t from = at->second + (piece.data() - value.data());
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so reading resumes where it stopped; an error
        // or end of file stops it, and then the whole piece is copied from the map.
        for (ssize_t got = 0; done < piece.size(); done += std::size_t(got))
            if ((got = ::pread(handles_->fd, into.data() + done, piece.size() - done, from + std::int64_t(done))) <= 0)
                break;
        if (done == piece.size())
            return;
    }
    std::memcpy(into.data(), piece.data(), piece.size());
}

std::optional<std::string_view> StoreReader::get(Table table, std::string_view key) const
{
    MDB_val k = valueOf(key), v{};
    if (mdb_get(handles_->txn, handles_->tables[std::size_t(table)], &k, &v) != 0)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(v.mv_data), v.mv_size);
}

void StoreReader::prefetch(std::vector<std::string_view> views) const
{
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> pages;  // [first, end) page numbers
    for (const std::string_view view : views)
        if (!view.empty())
            pages.emplace_back(std::uintptr_t(view.data()) / page,
                               (std::uintptr_t(view.data()) + view.size() + page - 1) / page);
    if (pages.empty())
        return;
    std::sort(pages.begin(), pages.end());
    // The stretches of pages wanted, each asked for once.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> stretches;
    for (const auto& range : pages) {
        // Ranges that overlap or touch are merged, so [3,5) and [5,7) become [3,7) and each page
        // is asked for once.
        if (!stretches.empty() && range.first <= stretches.back().second)
            stretches.back().second = std::max(stretches.back().second, range.second);
        else
            stretches.push_back(range);
    }
    // Which pages are in memory already, a call for the stretches of a few
    // hundred pages at a time: those need no asking.
    constexpr std::uintptr_t kSpan = 256;
    std::vector<unsigned char> resident;
    for (std::size_t first = 0; first < stretches.size();) {
        const std::uintptr_t from = stretches[first].first;
        std::size_t last = first + 1;
        // A window always holds its first stretch, however long that stretch is. It takes in later
        // stretches while their ends stay within 256 pages of the window's start.
        while (last < stretches.size() && stretches[last].second - from <= kSpan)
            ++last;
        const std::uintptr_t to = stretches[last - 1].second;
        resident.assign(to - from, 0);
        // The address from times page is page-aligned, as mincore needs; if mincore fails, every
        // page counts as not in memory and is asked for.
        if (::mincore(reinterpret_cast<void*>(from * page), (to - from) * page, resident.data()) != 0)
            std::fill(resident.begin(), resident.end(), 0);
        for (std::size_t i = first; i < last; ++i)
            for (std::uintptr_t p = stretches[i].first; p < stretches[i].second;) {
                if (resident[p - from] & 1) {
                    ++p;
                    continue;
                }
                std::uintptr_t end = p + 1;
                while (end < stretches[i].second && !(resident[end - from] & 1))
                    ++end;
                ::madvise(reinterpret_cast<void*>(p * page), (end - p) * page, MADV_WILLNEED);  // a hint: failure is harmless
                p = end;
            }
        first = last;
    }
}

void StoreReader::forEach(Table table, const std::function<bool(std::string_view key, std::string_view value)>& visit,
                          std::string_view from) const
{
    MDB_cursor* cursor = nullptr;
    // If the table's cursor cannot be opened, nothing is visited, just as for an empty table.
    if (mdb_cursor_open(handles_->txn, handles_->tables[std::size_t(table)], &cursor) != 0)
        return;
    MDB_val k = valueOf(from), v{};
    // An empty `from` starts at the first record; otherwise MDB_SET_RANGE places the cursor on the
    // first key not below `from`.
    for (int code = mdb_cursor_get(cursor, &k, &v, from.empty() ? MDB_FIRST : MDB_SET_RANGE); code == 0;
         code = mdb_cursor_get(cursor, &k, &v, MDB_NEXT))
        if (!visit(std::string_view(static_cast<const char*>(k.mv_data), k.mv_size),
                   std::string_view(static_cast<const char*>(v.mv_data), v.mv_size)))
            break;
    mdb_cursor_close(cursor);
}

StoreReader::Cursor StoreReader::cursor(Table table) const
{
    MDB_cursor* cursor = nullptr;
    if (mdb_cursor_open(handles_->txn, handles_->tables[std::size_t(table)], &cursor) != 0)
        cursor = nullptr;
    return Cursor(cursor);
}

StoreReader::Cursor::~Cursor()
{
    if (cursor_)
        mdb_cursor_close(static_cast<MDB_cursor*>(cursor_));
}

bool StoreReader::Cursor::next(std::string_view& key, std::string_view& value)
{
    if (!cursor_)
        return false;
    MDB_val k{}, v{};
    // The first call goes to the first record and later calls step on; started_ is set only after
    // a record was found.
    if (mdb_cursor_get(static_cast<MDB_cursor*>(cursor_), &k, &v, started_ ? MDB_NEXT : MDB_FIRST) != 0)
        return false;
    started_ = true;
    key = std::string_view(static_cast<const char*>(k.mv_data), k.mv_size);
    value = std::string_view(static_cast<const char*>(v.mv_data), v.mv_size);
    return true;
}

struct StoreWriter::Handles {
    MDB_env* env = nullptr;
    MDB_txn* txn = nullptr;
    std::array<MDB_dbi, kTableNames.size()> tables{};
};

StoreWriter::~StoreWriter()
{
    if (!handles_)
        return;
    if (handles_->txn)
        mdb_txn_abort(handles_->txn);
    if (handles_->env)
        mdb_env_close(handles_->env);
    delete handles_;
}

bool StoreWriter::create(const std::string& path, std::uint64_t mapSize, std::string& error)
{
    handles_ = new Handles;
    int code = mdb_env_create(&handles_->env);
    if (code == 0)
        code = mdb_env_set_maxdbs(handles_->env, kTableNames.size());
    if (code == 0)
        code = mdb_env_set_mapsize(handles_->env, mapSize);
    // One writer of a file no one reads yet; put on disk once, at the end.
    if (code == 0)
        code = mdb_env_open(handles_->env, path.c_str(), MDB_NOSUBDIR | MDB_NOLOCK | MDB_NOSYNC | MDB_NOMETASYNC, 0644);
    if (code != 0) {
        error = lmdbError(path.c_str(), code);
        return false;
    }
    if (!begin(error))
        return false;
    // The tables are created inside the first write transaction, and append then fills them.
    for (std::size_t i = 0; i < kTableNames.size(); ++i)
        if ((code = mdb_dbi_open(handles_->txn, kTableNames[i], MDB_CREATE, &handles_->tables[i])) != 0) {
            error = lmdbError(path.c_str(), code);
            return false;
        }
    return true;
}

bool StoreWriter::begin(std::string& error)
{
    pending_ = 0;
    if (const int code = mdb_txn_begin(handles_->env, nullptr, 0, &handles_->txn); code != 0) {
        handles_->txn = nullptr;
        error = lmdbError("index", code);
        return false;
    }
    return true;
}

bool StoreWriter::append(Table table, std::string_view key, std::string_view value, std::string& error)
{
    MDB_val k = valueOf(key), v = valueOf(value);
    // MDB_APPEND adds each key as the table's new last one; a key not above the last one makes
    // LMDB fail, and that failure is reported here.
    if (const int code = mdb_put(handles_->txn, handles_->tables[std::size_t(table)], &k, &v, MDB_APPEND);
        code != 0) {
        error = lmdbError("index", code);
        return false;
    }
    // Only key and value bytes are counted. Once they reach kCommitBytes (67,108,864), the
    // transaction commits and a new one begins, so the records appended before then stay committed
    // even if a later step fails.
    pending_ += key.size() + value.size();
    if (pending_ < kCommitBytes)
        return true;
    const int code = mdb_txn_commit(handles_->txn);
    // A commit ends the transaction whatever its result, so the handle is cleared first and the
    // destructor never aborts it.
    handles_->txn = nullptr;
    if (code != 0) {
        error = lmdbError("index", code);
        return false;
    }
    return begin(error);
}

bool StoreWriter::finish(std::string& error)
{
    int code = mdb_txn_commit(handles_->txn);
    handles_->txn = nullptr;
    // The environment was opened without syncing on commit, so this one forced sync is what puts
    // the store on disk.
    if (code == 0)
        code = mdb_env_sync(handles_->env, 1);
    // The environment is closed even on failure and its handle cleared, so the destructor does not
    // close it a second time.
    mdb_env_close(handles_->env);
    handles_->env = nullptr;
    if (code != 0) {
        error = lmdbError("index", code);
        return false;
    }
    return true;
}

}  // namespace position_index
