#pragma once
// The positions of several stretches of games, each sorted by key, merged
// into the store's table of positions in key order: the runs a build wrote,
// after the positions of the store a grown file had.

#include "lib/position_index/Store.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace position_index {

class PositionSource {
public:
    virtual ~PositionSource() = default;
    // The next position's key and stored value; false at the end.
    virtual bool next(std::uint64_t& key, std::string& value) = 0;
    // Why the source ended early; empty when it did not.
    virtual std::string error() const { return {}; }
};

// A run written by RunBuffer::spill.
class RunFileSource : public PositionSource {
public:
    explicit RunFileSource(const std::string& path);
    ~RunFileSource() override;
    bool next(std::uint64_t& key, std::string& value) override;
    std::string error() const override { return error_; }

private:
    std::string path_, error_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
};

// The positions table of a store.
class StoreSource : public PositionSource {
public:
    explicit StoreSource(const StoreReader& store) : cursor_(store.cursor(Table::Positions)) {}
    bool next(std::uint64_t& key, std::string& value) override;

private:
    StoreReader::Cursor cursor_;
};

// `sources` in the order of their games. False, with `error` set, on a
// failure or when `cancel` was set.
bool mergePositions(std::vector<std::unique_ptr<PositionSource>>& sources, StoreWriter& store,
                    const std::atomic<bool>* cancel, std::string& error);

}  // namespace position_index
