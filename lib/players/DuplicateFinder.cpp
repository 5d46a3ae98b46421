/*
 * Reduces one game to a 64-bit hash of its players' keys, its result and its main-line moves, so
 * copies written differently hash alike. keyOf supplies each player key, and hashOf mixes the
 * keys, the result and then every move, in that fixed order.
 */
#include "lib/players/DuplicateFinder.h"

#include "lib/pgn_text/PlayerName.h"

namespace players {

namespace {

// FNV-1a, 64 bits.
void mix(std::uint64_t& hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
}

void mix(std::uint64_t& hash, std::string_view text)
{
    mix(hash, text.data(), text.size());
    mix(hash, "", 1);  // with its end, so that "ab"+"c" differs from "a"+"bc"
}

}  // namespace

std::string DuplicateFinder::keyOf(const std::string& spelling) const
{
    const auto known = keys_.find(spelling);
    if (known != keys_.end())
        return known->second;
    const std::vector<pgn_text::PlayerName> readings = pgn_text::readingsOfName(spelling);
    // A spelling with no reading is its own key, so it matches only itself.
    if (readings.empty())
        return spelling;
    const pgn_text::PlayerName& first = readings.front();
    // The surname, then the first byte of the first given name; the surname alone when there is
    // none.
    return first.given.empty() ? first.surname : first.surname + ' ' + first.given.front().substr(0, 1);
}

std::uint64_t DuplicateFinder::hashOf(std::string_view whiteKey, std::string_view blackKey, std::string_view result,
                                      std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    mix(hash, whiteKey);
    mix(hash, blackKey);
    mix(hash, result);
    // The moves as moves: "Nf3", "Ng1f3" and "Ng1-f3" are one move.
    const chess::Game& read = reader_.read(text, [](const chess::Position&) { return true; });
    for (const int node : read.mainLine()) {
        const chess::Move& move = read.nodes[std::size_t(node)].move;
        // Each move becomes three bytes of from, to and promotion, so the move's notation never
        // reaches the hash.
        const unsigned char code[3] = {static_cast<unsigned char>(move.from), static_cast<unsigned char>(move.to),
                                       static_cast<unsigned char>(move.promotion)};
        mix(hash, code, sizeof code);
    }
    return hash;
}

}  // namespace players
