#pragma once
// Names kept once each, end to end in large blocks, each known by a number
// given in the order they come: a name takes its bytes and about twenty more,
// where a string and a hash map node apiece take over a hundred. A file may
// hold millions of spellings.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace players {

// Texts end to end in blocks of a megabyte, each known by its number in the
// order added; nothing moves as they are added.
class TextStore {
public:
    std::uint32_t add(std::string_view text);
    std::string_view operator[](std::uint32_t id) const;
    std::size_t size() const { return places_.size(); }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0, capacity = 0;
    };
    std::vector<Block> blocks_;
    std::deque<std::uint64_t> places_;  // block << 32 | offset of the text's length, written before its bytes
};

class NamePool {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = ~Id(0);

    // The number of `name`, added when new.
    Id add(std::string_view name);
    // The number of `name`, or kNone.
    Id find(std::string_view name) const;
    std::string_view operator[](Id id) const { return names_[id]; }
    std::size_t size() const { return names_.size(); }

private:
    // Where `name` is in slots_, or the free slot where it would go.
    std::size_t slotOf(std::string_view name) const;
    void rehash();

    TextStore names_;
    std::vector<Id> slots_;  // open addressing by hash: a name's number + 1, 0 when free
};

}  // namespace players
