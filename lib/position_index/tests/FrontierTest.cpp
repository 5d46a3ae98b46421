// The frontier keys against the games themselves: a game never counts as
// unable to reach a position it does reach later, whatever it played
// between; and the keys tell most games of other openings apart.

#include "lib/chess/GameReader.h"
#include "lib/position_index/Frontier.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

namespace position_index {

TEST(Frontier, AGameMayReachEveryPositionItComesTo)
{
    const std::string text = testkit::readFile(testkit::sourceFile("carlsen.pgn"));  // the reader keeps a view of it
    chess::GameReader reader(text);
    chess::Game game;
    std::vector<std::vector<chess::Position>> lines;
    long compared = 0;
    while (reader.next(game)) {
        const std::vector<int> line = game.mainLine();
        std::vector<chess::Position>& positions = lines.emplace_back();
        std::vector<std::uint64_t> keys;
        for (const int node : line) {
            positions.push_back(game.nodes[std::size_t(node)].position);
            keys.push_back(frontierKey(positions.back()));
        }
        for (std::size_t later = 0; later < positions.size(); ++later) {
            const FrontierTest test(positions[later]);
            for (std::size_t before = 0; before <= later; ++before, ++compared)
                ASSERT_TRUE(test.mayReach(keys[before]))
                    << "game " << lines.size() << ": ply " << before << " to " << later;
        }
    }
    EXPECT_GT(compared, 1000000);

    // Games of other openings: the middlegame of one, seen from the twentieth ply of the others.
    int told = 0, asked = 0;
    for (std::size_t a = 0; a + 1 < lines.size() && asked < 100000; ++a) {
        if (lines[a].size() <= 40)
            continue;
        const FrontierTest test(lines[a][30]);
        for (std::size_t b = a + 1; b < lines.size() && b < a + 200; ++b)
            if (lines[b].size() > 20) {
                ++asked;
                told += !test.mayReach(frontierKey(lines[b][20]));
            }
    }
    EXPECT_GT(told, asked * 3 / 4) << told << " of " << asked;
}

}  // namespace position_index
