/*
 * Rewrites every readable game of a PGN text to look like an online-play export and writes the
 * games back out in order; games the reader marks with an error are left out. Each game gets
 * invented rating, date, time, time-control and termination tags, and each main-line move gets a
 * clock and an evaluation comment.
 */
#include "testing/OnlineForm.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"

#include <cstdio>

namespace testkit {

namespace {

// Sets the first tag with this name, or appends the tag if none exists. With onlyIfEmpty, an
// existing non-empty value is kept, so a known rating survives.
void setTag(chess::Game& game, const std::string& name, const std::string& value, bool onlyIfEmpty = false)
{
    for (auto& [tag, old] : game.tags)
        if (tag == name) {
            if (!onlyIfEmpty || old.empty())
                old = value;
            return;
        }
    game.tags.emplace_back(name, value);
}

}  // namespace

std::string onlineForm(std::string_view pgn)
{
    std::string out;
    chess::GameReader reader(pgn);
    chess::Game game;
    while (reader.next(game)) {
        if (game.error)
            continue;
        setTag(game, "WhiteElo", "?", true);
        setTag(game, "BlackElo", "?", true);
        const std::string date = game.tag("Date");
        setTag(game, "UTCDate", date.empty() ? "2024.01.01" : date);
        setTag(game, "UTCTime", "12:00:00");
        setTag(game, "TimeControl", "180+2");
        setTag(game, "Termination", "Normal");
        const std::vector<int> line = game.mainLine();
        // Both clocks start at 180 seconds. Odd plies charge seconds[0] and even plies seconds[1],
        // each losing ply % 7 seconds but never going below zero. Ply 1: eval 37-150=-113 is
        // written "-1.13", and clock 179 is written "0:02:59".
        int seconds[2] = {180, 180};
        for (std::size_t ply = 1; ply < line.size(); ++ply) {
            int& left = seconds[(ply + 1) % 2];
            left = std::max(0, left - int(ply % 7));
            const int centipawns = int(ply * 37 % 300) - 150;
            char commands[80];
            std::snprintf(commands, sizeof commands, "[%%eval %s%d.%02d] [%%clk %d:%02d:%02d]",
                          centipawns < 0 ? "-" : "", std::abs(centipawns) / 100, std::abs(centipawns) % 100,
                          left / 3600, left / 60 % 60, left % 60);
            chess::GameNode& node = game.nodes[std::size_t(line[ply])];
            // The commands go before any comment the move already had.
            node.commentAfter = node.commentAfter.empty() ? commands : std::string(commands) + " " + node.commentAfter;
        }
        out += chess::writeGame(game);
    }
    return out;
}

}  // namespace testkit
