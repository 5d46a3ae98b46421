// The opening tree counted from the games' kept first moves is the tree a
// finder reading every game's text gives: the same lines and counts, the same
// "(end)" and "(unreadable)" rows, over every test file and positions from the
// start to past the plies kept, transpositions among them; and over a small
// file of the games that are hard to keep, at every position they pass.
#include "lib/chess/GameReader.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/FirstMoves.h"
#include "lib/positions/PositionFinder.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

namespace positions {

namespace {

// Every game of a file as the scan lists it, with its text.
std::vector<std::string> gameTexts(const std::string& path)
{
    std::vector<std::string> texts;
    pgn_scan::ScanOptions options;
    options.captureText = true;
    pgn_scan::scanFile(path, {}, [&](const pgn_scan::GameRecord& game) { texts.push_back(game.text); }, options);
    return texts;
}

FirstMoves keep(const std::vector<std::string>& texts)
{
    FirstMoves kept;
    for (const std::string& text : texts)
        kept.add(text);
    return kept;
}

struct Trees {
    std::string byText, byKept;
    std::uint64_t reachedByText = 0, reachedByKept = 0;
    std::size_t readAgain = 0;  // games the kept moves left to their text
};

// The tree of `position` read from every game's text, and counted from the
// kept moves in two stretches, as the explorer's two threads take them.
Trees treesOf(const std::vector<std::string>& texts, const FirstMoves& kept, const chess::Position& position)
{
    Trees trees;
    OpeningTree byText(position.sideToMove()), byKept(position.sideToMove());
    PositionFinder finder{PositionTarget(position)};
    for (const std::string& text : texts)
        if (const PositionHit hit = finder.find(text); hit.reached) {
            byText.add(hit, text);
            ++trees.reachedByText;
        }
    FirstMovesTree counter(kept, position);
    std::vector<std::size_t> toRead;
    const std::size_t half = texts.size() / 2;
    trees.reachedByKept = counter.count(0, half, byKept, toRead) + counter.count(half, texts.size(), byKept, toRead);
    for (const std::size_t game : toRead)
        if (const PositionHit hit = finder.find(texts[game]); hit.reached) {
            byKept.add(hit, texts[game]);
            ++trees.reachedByKept;
        }
    trees.readAgain = toRead.size();
    trees.byText = treeJson(byText.lines());
    trees.byKept = treeJson(byKept.lines());
    return trees;
}

// The main line's positions of a game's text, the start first.
std::vector<chess::Position> positionsOf(const std::string& text)
{
    const chess::Game game = chess::readGame(text);
    std::vector<chess::Position> positions;
    for (const int node : game.mainLine())
        positions.push_back(game.nodes[std::size_t(node)].position);
    return positions;
}

}  // namespace

TEST(FirstMoves, EveryTestFilesTreeIsTheTreeOfItsTexts)
{
    // From the start to the middlegame; the fourth is reached by several move orders.
    const char* const sought[] = {
        "",
        "e4",
        "d4 Nf6 c4",
        "Nf3 Nf6 c4 e6 Nc3 d5 d4",
        "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6",
        "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O",
    };
    std::size_t deepReadAgain = 0, ownStarts = 0;
    for (const std::string& file : testkit::sourceFiles()) {
        SCOPED_TRACE(file);
        const std::vector<std::string> texts = gameTexts(file);
        const FirstMoves kept = keep(texts);
        ASSERT_EQ(kept.size(), texts.size());
        std::vector<chess::Position> positions;
        for (const char* moves : sought)
            positions.push_back(*positionAfter(moves, nullptr));
        // The longest game's positions about and past the last ply kept, and
        // the first positions of a game that starts from its own.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i].size() > texts[longest].size() && texts[i].find("[FEN") == std::string::npos)
                longest = i;
        const std::vector<chess::Position> line = positionsOf(texts[longest]);
        for (const std::size_t ply : {FirstMoves::kPlies - 1, FirstMoves::kPlies, FirstMoves::kPlies + 1, 60})
            if (ply < line.size())
                positions.push_back(line[ply]);
        for (const std::string& text : texts)
            if (text.find("[FEN") != std::string::npos) {
                const std::vector<chess::Position> own = positionsOf(text);
                positions.insert(positions.end(), own.begin(), own.begin() + std::ptrdiff_t(std::min<std::size_t>(own.size(), 3)));
                ++ownStarts;
                break;
            }
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Trees trees = treesOf(texts, kept, positions[i]);
            EXPECT_EQ(trees.byKept, trees.byText) << "position " << i << ": " << positions[i].fen();
            EXPECT_EQ(trees.reachedByKept, trees.reachedByText) << positions[i].fen();
            if (i >= std::size(sought))
                deepReadAgain += trees.readAgain;
        }
    }
    // The cases are met: games left to their texts past the plies kept, and games with starts of their own.
    EXPECT_GT(deepReadAgain, 0u);
    EXPECT_GT(ownStarts, 0u);
}

TEST(FirstMoves, GamesHardToKeepGiveTheTreeOfTheirTextsAtEveryPosition)
{
    // A real game long enough to pass the plies kept, cut at and about them.
    const std::vector<std::string> carlsen = gameTexts(testkit::sourceFile("carlsen.pgn"));
    std::vector<std::string> sans;
    for (const std::string& text : carlsen) {
        const chess::Game game = chess::readGame(text);
        const std::vector<int> line = game.mainLine();
        if (!game.error && line.size() > std::size_t(FirstMoves::kPlies) + 10) {
            for (std::size_t ply = 1; ply < line.size(); ++ply)
                sans.push_back(game.nodes[std::size_t(line[ply])].san);
            break;
        }
    }
    ASSERT_FALSE(sans.empty());
    const auto firstPlies = [&](int plies) {
        std::string moves;
        for (int ply = 0; ply < plies; ++ply)
            moves += (ply % 2 == 0 ? std::to_string(ply / 2 + 1) + ". " : std::string()) + sans[std::size_t(ply)] + ' ';
        return moves;
    };
    const int plies = FirstMoves::kPlies;
    const std::string tags = "[Result \"1-0\"]\n[WhiteElo \"2600\"]\n[BlackElo \"2500\"]\n[Date \"2001.??.??\"]\n\n";
    const std::string games[] = {
        // Ends at the last ply kept, one before, one after; goes on with a fault at each.
        tags + firstPlies(plies) + "1-0\n",
        tags + firstPlies(plies - 1) + "1-0\n",
        tags + firstPlies(plies + 1) + "1-0\n",
        tags + firstPlies(plies) + "Qxx9 1-0\n",
        tags + firstPlies(plies - 1) + "Qxx9 1-0\n",
        tags + firstPlies(plies + 1) + "Qxx9 1-0\n",
        // A fault in a variation after the main line's last move, and after its first.
        tags + firstPlies(plies) + "(" + sans[std::size_t(plies - 1)] + " Qxx9) 1-0\n",
        "[Result \"0-1\"]\n\n1. e4 e5 (1... c5 2. Qxx9) 2. Nf3 0-1\n",
        // Back to the start and to 1.Nf3: only the first visit counts.
        "[Result \"1/2-1/2\"]\n[BlackElo \"2400\"]\n\n1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 d5 1/2-1/2\n",
        // A null move, no moves at all, a result only.
        "[Result \"*\"]\n\n1. e4 -- 2. d4 *\n",
        "[Result \"1-0\"]\n\n1-0\n",
        "[Event \"x\"]\n\n{Only a comment.}\n",
        // Starts of their own: a FEN, the usual one given as a FEN, Chess960.
        "[Result \"1-0\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 Kd7 2. Kd2 Ke6 1-0\n",
        "[Result \"0-1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n\n1. e4 c5 0-1\n",
        "[Result \"1-0\"]\n[Variant \"Chess960\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O Nf6 1-0\n",
        // No position to start from: a FEN that does not read.
        "[Result \"1-0\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 1-0\n",
    };
    TempFolder folder;
    std::string file;
    for (const std::string& game : games)
        file += game + "\n";
    const std::vector<std::string> texts = gameTexts(folder.write("hard.pgn", file));
    ASSERT_EQ(texts.size(), std::size(games));
    const FirstMoves kept = keep(texts);
    std::size_t readAgain = 0;
    for (const std::string& text : texts)
        for (const chess::Position& position : positionsOf(text)) {
            const Trees trees = treesOf(texts, kept, position);
            ASSERT_EQ(trees.byKept, trees.byText) << text << "\nat " << position.fen();
            ASSERT_EQ(trees.reachedByKept, trees.reachedByText) << position.fen();
            readAgain += trees.readAgain;
        }
    EXPECT_GT(readAgain, 0u);
}

}  // namespace positions
