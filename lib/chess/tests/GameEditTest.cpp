// Edits of a game's tree, each checked by the PGN text the game writes after
// it and by the tree's links.
#include "lib/chess/GameEdit.h"
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace chess {

namespace {

// Every edit starts from this game. Its main line is e4 e5 Nf3 Nc6 Bb5, with two variations after
// e4, the first holding one of its own after c5. There is a comment before e4 and one after it,
// and Nf3 carries two glyphs. Read in, the game has 13 nodes counting the start.
constexpr const char* kGame = "[Event \"E\"]\n\n{Start} 1. e4 {best by test} e5 (1... c5 2. Nf3 (2. Nc3 Nc6) d6) "
                              "(1... e6 2. d4) 2. Nf3 $1 $32 Nc6 3. Bb5 *";

// The node reached by the moves of `path` ("e4 c5 Nf3"), each a child's SAN.
int nodeAt(const Game& game, const std::string& path)
{
    // Walks from the start, at each step taking the child whose SAN matches; if two children
    // matched, the later one would win, and a missing move throws with the whole path.
    std::istringstream moves(path);
    int node = 0;
    for (std::string san; moves >> san;) {
        int found = -1;
        for (int child : game.nodes[std::size_t(node)].children)
            if (game.nodes[std::size_t(child)].san == san)
                found = child;
        if (found < 0)
            throw std::runtime_error("no move " + san + " on " + path);
        node = found;
    }
    return node;
}

Move moveOf(const Game& game, int node, const std::string& san)
{
    // The SAN must be legal in that node's position; the move returned is what playMove takes.
    return *parseSan(game.nodes[std::size_t(node)].position, san);
}

// The tag lines after the Seven Tag Roster, and the move text.
std::pair<std::string, std::string> tagsAndMoves(const Game& game)
{
    const std::string text = writeGame(game);
    std::size_t start = 0;
    // Skips the seven roster lines the writer puts first; the tag lines that remain run up to the
    // blank line before the moves.
    for (int line = 0; line < 7; ++line)
        start = text.find('\n', start) + 1;
    // The search starts at the newline that ends the seventh line. A game with no other tags finds
    // its blank line right there, so blank is start - 1 and the tags substring has length 0.
    const std::size_t blank = text.find("\n\n", start - 1);
    std::string moves = text.substr(blank + 2);
    // Line breaks become spaces and trailing spaces are dropped, so the expected move text can be
    // written on one line whatever the writer's wrapping.
    for (char& c : moves)
        if (c == '\n')
            c = ' ';
    while (!moves.empty() && moves.back() == ' ')
        moves.pop_back();
    return {text.substr(start, blank + 1 - start), moves};
}

// Every link both ways, every node reached from the start once, and each
// move's position and SAN those of its parent's position.
void expectWholeTree(const Game& game)
{
    ASSERT_FALSE(game.nodes.empty());
    ASSERT_EQ(game.nodes[0].parent, -1);
    // Walks the tree from the start and counts how often each node is reached: 0 marks a node that
    // no link leads to, and 2 marks a node linked from two parents.
    std::vector<int> seen(game.nodes.size(), 0);
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        ++seen[std::size_t(node)];
        for (int child : game.nodes[std::size_t(node)].children) {
            // Index 0 is the start and is never a child.
            ASSERT_GT(child, 0);
            ASSERT_LT(std::size_t(child), game.nodes.size());
            const GameNode& next = game.nodes[std::size_t(child)];
            ASSERT_EQ(next.parent, node) << "node " << child;
            const Position& before = game.nodes[std::size_t(node)].position;
            // These checks are EXPECTs, so a wrong position or SAN is reported and the walk goes
            // on to the remaining nodes.
            EXPECT_EQ(next.position, before.after(next.move)) << "node " << child;
            EXPECT_EQ(next.san, toSan(before, next.move)) << "node " << child;
            stack.push_back(child);
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << "node " << i << " reached " << seen[i] << " times";
}

std::string nodeName(const Game& game, int node)
{
    // Turns an index returned by an edit into what a case compares: a negative index means the
    // kept node was removed, 0 means the start, and any other index gives the move's SAN.
    return node < 0 ? "gone" : node == 0 ? "start" : game.nodes[std::size_t(node)].san;
}

// One edit of the list: its name for the trace, the edit itself, the text it returns, and the tags
// and move text the game must write after it.
struct EditCase {
    const char* name;
    // Makes the edit; says what it returned.
    std::function<std::string(Game&)> edit;
    const char* returned;
    const char* tags;  // the tag lines after the roster
    const char* moves;
};

// The last move of the main line; each removal is handed its index and returns where that node
// ends up, or a negative index when it was removed.
const std::string kKeep = "e4 e5 Nf3 Nc6 Bb5";  // the node whose new index the removals report

// Each case runs on a fresh read of kGame, so no case sees another case's edits.
const EditCase kEdits[] = {
    {"a move already there is followed",
     [](Game& g) {
         // Playing e4 at the start, where e4 already exists, returns the existing node; the count
         // of 13 after it shows no node was added, giving e413.
         const std::string played = nodeName(g, playMove(g, 0, moveOf(g, 0, "e4")));
         return played + std::to_string(g.nodes.size());
     },
     "e413", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"a new move after a move with continuations is the last variation",
     [](Game& g) { return nodeName(g, playMove(g, nodeAt(g, "e4"), moveOf(g, nodeAt(g, "e4"), "d5"))); }, "d5", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) (1... d5) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"a new move at a line's end continues it",
     [](Game& g) { return nodeName(g, playMove(g, nodeAt(g, "e4 e6 d4"), moveOf(g, nodeAt(g, "e4 e6 d4"), "d5"))); },
     "d5", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4 d5) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"promoting from deep in a variation swaps its whole line with the main one",
     [](Game& g) { return std::to_string(promoteVariation(g, nodeAt(g, "e4 c5 Nf3 d6"))); }, "1", "",
     "{Start} 1. e4 {best by test} 1... c5 (1... e5 2. Nf3 $1 $32 Nc6 3. Bb5) (1... e6 2. d4) 2. Nf3 (2. Nc3 Nc6) "
     "2... d6 *"},
    {"promoting the second variation swaps it with the main line, the first stays first",
     [](Game& g) { return std::to_string(promoteVariation(g, nodeAt(g, "e4 e6"))); }, "1", "",
     "{Start} 1. e4 {best by test} 1... e6 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e5 2. Nf3 $1 $32 Nc6 3. Bb5) "
     "2. d4 *"},
    {"promoting a variation inside a variation stays inside it",
     [](Game& g) { return std::to_string(promoteVariation(g, nodeAt(g, "e4 c5 Nc3 Nc6"))); }, "1", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nc3 (2. Nf3 d6) 2... Nc6) (1... e6 2. d4) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"the main line cannot be promoted", [](Game& g) { return std::to_string(promoteVariation(g, nodeAt(g, kKeep))); },
     "0", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"a variation moves up one place",
     [](Game& g) { return std::to_string(moveVariationUp(g, nodeAt(g, "e4 e6 d4"))); }, "1", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... e6 2. d4) (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"the first variation moves up to the main line",
     [](Game& g) { return std::to_string(moveVariationUp(g, nodeAt(g, "e4 c5"))); }, "1", "",
     "{Start} 1. e4 {best by test} 1... c5 (1... e5 2. Nf3 $1 $32 Nc6 3. Bb5) (1... e6 2. d4) 2. Nf3 (2. Nc3 Nc6) "
     "2... d6 *"},
    {"the main line cannot move up", [](Game& g) { return std::to_string(moveVariationUp(g, nodeAt(g, "e4"))); }, "0",
     "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"deleting a variation takes its line from the branch point with its subvariations",
     [](Game& g) { return nodeName(g, deleteVariation(g, nodeAt(g, "e4 c5 Nf3 d6"), nodeAt(g, kKeep))); }, "Bb5", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... e6 2. d4) 2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"deleting a variation that holds the kept node",
     [](Game& g) { return nodeName(g, deleteVariation(g, nodeAt(g, "e4 c5 Nc3"), nodeAt(g, "e4 c5 Nc3 Nc6"))); },
     "gone", "", "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 d6) (1... e6 2. d4) 2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"the main line is no variation to delete",
     [](Game& g) { return nodeName(g, deleteVariation(g, nodeAt(g, "e4 e5 Nf3"), nodeAt(g, kKeep))); }, "Bb5", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"deleting the moves after a move keeps its own variations",
     [](Game& g) { return nodeName(g, deleteMovesAfter(g, nodeAt(g, "e4 e5"), nodeAt(g, "e4 e6 d4"))); }, "d4", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) *"},
    {"deleting the moves after the start leaves no moves, nor the comment before them",
     [](Game& g) {
         // Removing everything after the start leaves the start alone, so Bb5 is gone and the
         // count is 1, giving gone1; the comment before the first move goes too.
         const std::string kept = nodeName(g, deleteMovesAfter(g, 0, nodeAt(g, kKeep)));
         return kept + std::to_string(g.nodes.size());
     },
     "gone1", "", "*"},
    {"deleting the moves before a move makes its position the start",
     [](Game& g) { return nodeName(g, deleteMovesBefore(g, nodeAt(g, "e4 e5 Nf3"), nodeAt(g, kKeep))); }, "Bb5",
     "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\"]\n",
     "{Start} 2... Nc6 3. Bb5 *"},
    {"deleting the moves before the first move keeps both comments",
     [](Game& g) { return nodeName(g, deleteMovesBefore(g, nodeAt(g, "e4"), nodeAt(g, "e4"))); }, "start",
     "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n",
     "{Start best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) 2. Nf3 $1 $32 Nc6 3. Bb5 *"},
    {"deleting the moves before a move of a variation drops the rest of the game",
     [](Game& g) { return nodeName(g, deleteMovesBefore(g, nodeAt(g, "e4 c5"), nodeAt(g, kKeep))); }, "gone",
     "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2\"]\n",
     "{Start} 2. Nf3 (2. Nc3 Nc6) 2... d6 *"},
    {"a move mark replaces the one there and goes first",
     [](Game& g) {
         // Mark 4 on Nf3 replaces its $1 and keeps $32 after it; mark 5 on e4 is written before
         // that move's comment.
         setMoveMark(g, nodeAt(g, "e4 e5 Nf3"), 4);
         setMoveMark(g, nodeAt(g, "e4"), 5);
         return "";
     },
     "", "",
     "{Start} 1. e4 $5 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $4 $32 Nc6 3. Bb5 *"},
    {"a position sign goes after the mark, before other glyphs; 0 clears; other values do nothing",
     [](Game& g) {
         // On Nf3, sign 16 replaces sign 14; clearing the mark then leaves $16 $32.
         setPositionSign(g, nodeAt(g, "e4 e5 Nf3"), 14);
         setPositionSign(g, nodeAt(g, "e4 e5 Nf3"), 16);
         setMoveMark(g, nodeAt(g, "e4 e5 Nf3"), 0);
         // Sign 18 followed by 0 leaves e5 with no glyph.
         setPositionSign(g, nodeAt(g, "e4 e5"), 18);
         setPositionSign(g, nodeAt(g, "e4 e5"), 0);
         // The expected text shows no glyph on Nc6 after mark 7 and sign 9, and nothing written
         // for the start after mark 1.
         setMoveMark(g, nodeAt(g, "e4 e5 Nf3 Nc6"), 7);
         setPositionSign(g, nodeAt(g, "e4 e5 Nf3 Nc6"), 9);
         setMoveMark(g, 0, 1);
         return "";
     },
     "", "",
     "{Start} 1. e4 {best by test} 1... e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6) (1... e6 2. d4) "
     "2. Nf3 $16 $32 Nc6 3. Bb5 *"},
};

}  // namespace

TEST(GameEdit, EachEditWritesTheExpectedGame)
{
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        Game game = readGame(kGame);
        ASSERT_FALSE(game.error);
        // Checks the edit's return value first, then the links, positions and SAN of the whole
        // tree, then the tags and move text written.
        EXPECT_EQ(edit.edit(game), edit.returned);
        expectWholeTree(game);
        const auto [tags, moves] = tagsAndMoves(game);
        EXPECT_EQ(tags, edit.tags);
        EXPECT_EQ(moves, edit.moves);
        // What is written reads back as the same game.
        const Game again = readGame(writeGame(game));
        ASSERT_FALSE(again.error) << again.error->message;
        // The second read is compared by its written text and its start, not node by node.
        EXPECT_EQ(writeGame(again), writeGame(game));
        EXPECT_EQ(again.start(), game.start());
    }
}

TEST(GameEdit, EditsInTurnKeepTheTreeWhole)
{
    // Removals one after another, each on the indices the last one left.
    Game game = readGame(kGame);
    // Indices shift with each removal, so the node to keep is carried through the returned values;
    // d4 is kept, d5 is played after it, and d5 is what remains at the end.
    int keep = nodeAt(game, "e4 e6 d4");
    // Deleting from Nc6 takes the whole Nc3 line from its branch point, which leaves c5 Nf3 d6.
    keep = deleteVariation(game, nodeAt(game, "e4 c5 Nc3 Nc6"), keep);
    expectWholeTree(game);
    // Cutting after Nf3 drops Nc6 and Bb5 but keeps the variations at e5's level.
    keep = deleteMovesAfter(game, nodeAt(game, "e4 e5 Nf3"), keep);
    expectWholeTree(game);
    // playMove returns the new node's index, which becomes the node to keep.
    keep = playMove(game, keep, moveOf(game, keep, "d5"));
    // Making the position after e4 the start joins the comment before e4 with the one after it.
    keep = deleteMovesBefore(game, nodeAt(game, "e4"), keep);
    expectWholeTree(game);
    ASSERT_GE(keep, 0);
    EXPECT_EQ(game.nodes[std::size_t(keep)].san, "d5");
    EXPECT_EQ(tagsAndMoves(game).second, "{Start best by test} 1... e5 (1... c5 2. Nf3 d6) (1... e6 2. d4 d5) "
                                         "2. Nf3 $1 $32 *");
}

TEST(GameEdit, NewGameFromASetUpPositionSaysItsStart)
{
    // A game started from the usual position has no tags.
    EXPECT_TRUE(newGame().tags.empty());
    const Position start = *Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 40");
    Game game = newGame(start);
    playMove(game, 0, *parseSan(start, "e4"));
    // From a set-up position, the written game carries SetUp and FEN tags, with the position's
    // move counters as given.
    EXPECT_EQ(tagsAndMoves(game).first, "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 40\"]\n");
    // The start read back from the written game is the same position.
    EXPECT_EQ(readGame(writeGame(game)).start(), start);
}

}  // namespace chess
