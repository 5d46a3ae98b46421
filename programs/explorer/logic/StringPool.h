#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// Each distinct text once, named by a small number. Players, events and sites
// repeat from game to game, so a list of a million games keeps a few
// thousand texts instead of ten million.
class StringPool {
public:
    using Id = std::uint32_t;

    StringPool() { clear(); }

    Id intern(std::string_view text);
    std::string_view text(Id id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }
    // Leaves only the empty text, id 0.
    void clear();

private:
    std::deque<std::string> texts_;                 // a deque never moves its elements,
    std::unordered_map<std::string_view, Id> ids_;  // so these views stay valid
};
