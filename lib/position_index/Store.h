#pragma once
// The index's one file: an LMDB store of a few tables. It is read through
// a memory map (a lookup touches a few pages, a reader never waits) and
// written once, into a temporary file that is renamed when complete, so
// that no lock file is needed and no reader ever meets a store half written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

enum class Table { Meta, Positions, Games, Frontier, Openings, Records };

class StoreReader {
public:
    StoreReader() = default;
    ~StoreReader();
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    // False, with `error` set, when it is no store of ours.
    bool open(const std::string& path, std::string& error);
    // A view into the map, good while the reader lives.
    std::optional<std::string_view> get(Table table, std::string_view key) const;
    // Asks the system to read the pages of `views` (into the map) that are
    // not in memory, without waiting: pages asked at once come from the disk
    // together instead of one read after another.
    void prefetch(std::vector<std::string_view> views) const;
    // Copies `piece`, a part of a large value get() returned as `value`, out
    // of the file. Many small pieces far apart cost a read each, where
    // touching them in the map costs a page fault per page, several times
    // more; a value whose place in the file cannot be told is copied from
    // the map.
    void copy(std::string_view value, std::string_view piece, std::string& into) const;
    // Every record of a table in key order, from the first key not below
    // `from` on, until `visit` returns false.
    void forEach(Table table, const std::function<bool(std::string_view key, std::string_view value)>& visit,
                 std::string_view from = {}) const;

    // A table's records one at a time, in key order.
    class Cursor {
    public:
        ~Cursor();
        Cursor(Cursor&& other) noexcept : cursor_(other.cursor_) { other.cursor_ = nullptr; }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        bool next(std::string_view& key, std::string_view& value);

    private:
        friend class StoreReader;
        explicit Cursor(void* cursor) : cursor_(cursor) {}
        void* cursor_;
        bool started_ = false;
    };
    Cursor cursor(Table table) const;

private:
    struct Handles;
    Handles* handles_ = nullptr;
};

class StoreWriter {
public:
    StoreWriter() = default;
    ~StoreWriter();  // an unfinished store is closed, its file left to the caller
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // A new store at `path` (which must not exist) that may grow to `mapSize` bytes.
    bool create(const std::string& path, std::uint64_t mapSize, std::string& error);
    // Records of a table in ascending key order, as the store lays them out best.
    bool append(Table table, std::string_view key, std::string_view value, std::string& error);
    // Commits, puts the file on disk and closes it.
    bool finish(std::string& error);

private:
    bool begin(std::string& error);
    struct Handles;
    Handles* handles_ = nullptr;
    std::uint64_t pending_ = 0;  // bytes of the open transaction
};

}  // namespace position_index
