#pragma once
// What an engine's "info" lines say: depth, score, nodes, the line it sees.

#include "lib/chess/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Score {
    enum class Kind { Centipawns, Mate };
    enum class Bound { Exact, Lower, Upper };
    Kind kind = Kind::Centipawns;
    int value = 0;  // centipawns, or moves to mate (negative: being mated)
    Bound bound = Bound::Exact;

    bool operator==(const Score& other) const
    {
        return kind == other.kind && value == other.value && bound == other.bound;
    }
};

// The score seen from White's side, as engines give it from the side to move's.
Score forWhite(const Score& score, chess::Colour sideToMove);
// "+1.25", "\u22120.40", "0.00", "#3", "#\u22122": for people.
std::string scoreText(const Score& score);

struct Info {
    int depth = 0, seldepth = 0, multipv = 1;
    std::optional<Score> score;  // as the engine gives it: from the side to move
    std::uint64_t nodes = 0, nps = 0;
    int hashfull = -1;  // per mille
    std::int64_t timeMs = -1;
    std::vector<std::string> pv;  // moves as the engine writes them ("e2e4", "e7e8q")
};

// Reads an "info" line; nothing for other lines and for info that carries
// none of the above ("info string ..."). Unknown words are passed over; a
// number that does not read leaves its field as it was.
std::optional<Info> parseInfo(std::string_view line);

}  // namespace engine
