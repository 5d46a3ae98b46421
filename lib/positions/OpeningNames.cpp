/*
 * Builds a map from each named line's final position, by Polyglot key, to its ECO code and name by
 * replaying the line's moves. Lookups go by position or by key. openingOf and OpeningClassifier
 * walk a main line from its start up to lastPlyLooked and keep the last name they meet, so the
 * deepest named position wins.
 */
#include "lib/positions/OpeningNames.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/positions/OpeningTable.h"

namespace positions {

OpeningNames::OpeningNames(const std::vector<std::string_view>& tables)
{
    for (std::string_view table : tables) {
        bool header = true;
        while (!table.empty()) {
            // With no newline left, find gives npos and the min makes the rest of the table the
            // last line; the remove_prefix below then empties the table, ending the loop.
            const std::size_t end = std::min(table.find('\n'), table.size());
            const std::string_view line = table.substr(0, end);
            table.remove_prefix(std::min(end + 1, table.size()));
            // The flag is set again for each table, so the first line of every table is skipped as
            // its header.
            if (header || line.empty()) {
                header = false;
                continue;
            }
            const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            if (tab1 == std::string_view::npos || tab2 == std::string_view::npos)
                continue;
            // The trailing " *" ends the move text with an unknown-result marker, so readGame
            // reads it as a whole game.
            const chess::Game game = chess::readGame(std::string(line.substr(tab2 + 1)) + " *");
            if (game.error)
                continue;
            const std::vector<int> mainLine = game.mainLine();
            const chess::Position& position = game.nodes[std::size_t(mainLine.back())].position;
            // emplace leaves an existing key alone, so the first name of a position is kept and
            // positions_ gets each position once.
            const bool added =
                byKey_
                    .emplace(chess::polyglotKey(position),
                             OpeningName{std::string(line.substr(0, tab1)), std::string(line.substr(tab1 + 1, tab2 - tab1 - 1))})
                    .second;
            if (added)
                positions_.push_back(position);
            // The main line holds the start as well, so its size minus one is the line's plies;
            // duplicates still count.
            deepestPly_ = std::max(deepestPly_, int(mainLine.size()) - 1);
        }
    }
}

const OpeningNames& OpeningNames::builtIn()
{
    static const OpeningNames names(openingTables());
    return names;
}

const OpeningName* OpeningNames::of(const chess::Position& position) const
{
    const auto found = byKey_.find(chess::polyglotKey(position));
    return found == byKey_.end() ? nullptr : &found->second;
}

const OpeningName* OpeningNames::ofKey(std::uint64_t key) const
{
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : &found->second;
}

const OpeningName* openingOf(const chess::Game& game, const OpeningNames& names)
{
    const OpeningName* named = nullptr;
    const std::vector<int> line = game.mainLine();
    // Every hit overwrites the last, so the result is the deepest named position before
    // lastPlyLooked.
    for (std::size_t ply = 0; ply < line.size() && int(ply) < names.lastPlyLooked(); ++ply)
        if (const OpeningName* name = names.of(game.nodes[std::size_t(line[ply])].position))
            named = name;
    return named;
}

const OpeningName* OpeningClassifier::classify(std::string_view gameText)
{
    const OpeningName* named = nullptr;
    int ply = -1;
    reader_.read(gameText, [&](const chess::Position& position) {
        if (const OpeningName* name = names_.of(position))
            named = name;
        // The lookup comes before the count, so the position at which the watch returns false can
        // still name the game.
        return ++ply < names_.lastPlyLooked();
    });
    return named;
}

}  // namespace positions
