#pragma once
// Opening names by position: a game's opening is the last named position its
// main line passes through, by Polyglot key, so that a transposition gets the
// name of the position it reaches, whatever the move order.

#include "lib/chess/Position.h"
#include "lib/positions/MainLineReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace positions {

struct OpeningName {
    std::string eco;   // "B90"
    std::string name;  // "Sicilian Defense: Najdorf Variation"
};

class OpeningNames {
public:
    // From tables of "eco<TAB>name<TAB>moves" lines after a header line. A
    // line whose moves cannot be read is left out; the first name of a
    // position is kept.
    explicit OpeningNames(const std::vector<std::string_view>& tables);
    // The table every program here ships with, read once.
    static const OpeningNames& builtIn();

    // The name of a position, or nothing.
    const OpeningName* of(const chess::Position& position) const;
    // The same by the position's Polyglot key, for a reader that has it already.
    const OpeningName* ofKey(std::uint64_t key) const;
    // The deepest ply of a named position: no game is named by a later one.
    int deepestPly() const { return deepestPly_; }
    // The last ply whose position names a game: a named line may reach its
    // position a few moves late by a roundabout order.
    int lastPlyLooked() const { return deepestPly_ + kLateMoves; }
    std::size_t size() const { return byKey_.size(); }
    // Every named position, once: for a reader that stops as soon as a game can come to none.
    const std::vector<chess::Position>& positions() const { return positions_; }

private:
    static constexpr int kLateMoves = 8;
    std::unordered_map<std::uint64_t, OpeningName> byKey_;
    std::vector<chess::Position> positions_;
    int deepestPly_ = 0;
};

// The opening of a game already read: the last named position of its main line.
const OpeningName* openingOf(const chess::Game& game, const OpeningNames& names = OpeningNames::builtIn());

// The opening of a game's text (from its first tag line), or nothing when its
// main line meets no named position.
class OpeningClassifier {
public:
    explicit OpeningClassifier(const OpeningNames& names) : names_(names) {}
    const OpeningName* classify(std::string_view gameText);

private:
    const OpeningNames& names_;
    MainLineReader reader_;
};

}  // namespace positions
