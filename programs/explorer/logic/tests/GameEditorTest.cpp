// Every edit of a game is one step: the game's text after it is the one a
// player expects, Undo gives back the text before it and Redo the text after,
// step by step through a whole session of edits.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"
#include "programs/explorer/logic/GameEditor.h"
#include "testing/GameTreePaths.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const char* const kGame = "[Event \"E\"]\n\n1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *";
// The fixture's moves as movesOf writes them back. Each case's expected moves differ from this
// text only where its edit shows.
const std::string kMoves = "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *";

// Builds the path of SAN moves from the start by walking parent links up and putting each move in
// front. The walk stops at node 0, the start, which adds no move, so the start gives "" (the node
// shown after "delete the moves before").
std::string pathOf(const chess::Game& game, int node)
{
    std::string path;
    for (; node > 0; node = game.nodes[std::size_t(node)].parent)
        path = game.nodes[std::size_t(node)].san + (path.empty() ? "" : " " + path);
    return path;
}

// The SAN is parsed in the node's own position and the optional is dereferenced, so the move must
// be legal there; every case picks one that is.
chess::Move move(const chess::Game& game, int node, const char* san)
{
    return *chess::parseSan(game.nodes[std::size_t(node)].position, san);
}

using Edit = std::function<int(GameEditor&, int node)>;

// One edit: the node it starts from is found with nodeAt from at, and the edit returns the node to
// show, or a negative value when nothing was done.
struct Case {
    const char* what;
    const char* at;  // the moves to the node the user stands on
    Edit edit;
    std::string moves;  // the game's moves after it
    // Compared through pathOf, so "" means the start is shown.
    const char* shown;  // the node shown after it
};

const std::vector<Case>& cases()
{
    // Built once and shared by two tests. The first gives each case a fresh fixture; the session
    // test applies them in order to one game, where an earlier edit can take a later case's node
    // away.
    static const std::vector<Case> all = {
        {"a move at the end extends the game", "e4 e5 Nf3 Nc6 Bb5",
         [](GameEditor& e, int n) { return e.playMove(n, move(e.game(), n, "a6")); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 a6 *", "e4 e5 Nf3 Nc6 Bb5 a6"},
        {"another move starts a variation", "e4 e5",
         [](GameEditor& e, int n) { return e.playMove(n, move(e.game(), n, "Bc4")); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 (2. Bc4) 2... Nc6 3. Bb5 *", "e4 e5 Bc4"},
        {"a move at a variation's end extends it", "e4 e6",
         [](GameEditor& e, int n) { return e.playMove(n, move(e.game(), n, "d4")); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6 2. d4) 2. Nf3 Nc6 3. Bb5 *", "e4 e6 d4"},
        {"an engine's line is one variation", "e4 e5",
         [](GameEditor& e, int n) {
             // Each move is parsed in the position left by the one before: Bc4 after 1... e5, Nf6
             // after Bc4, d3 after Nf6.
             const chess::Position& at = e.game().nodes[std::size_t(n)].position;
             const chess::Move first = *chess::parseSan(at, "Bc4");
             const chess::Position next = at.after(first);
             const chess::Move second = *chess::parseSan(next, "Nf6");
             // The three moves go in as one playLine call; the case expects them as one new
             // variation, one step, with its last move shown.
             return e.playLine(n, {first, second, *chess::parseSan(next.after(second), "d3")});
         },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 (2. Bc4 Nf6 3. d3) 2... Nc6 3. Bb5 *",
         "e4 e5 Bc4 Nf6 d3"},
        {"promote a variation", "e4 c5 Nf3", [](GameEditor& e, int n) { return e.promoteVariation(n); },
         "1. e4 c5 (1... e5 2. Nf3 Nc6 3. Bb5) (1... e6) 2. Nf3 (2. c3 d5) 2... d6 *", "e4 c5 Nf3"},
        {"promote a variation inside one", "e4 c5 c3 d5", [](GameEditor& e, int n) { return e.promoteVariation(n); },
         "1. e4 e5 (1... c5 2. c3 (2. Nf3 d6) 2... d5) (1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 c5 c3 d5"},
        {"move a variation up", "e4 e6", [](GameEditor& e, int n) { return e.moveVariationUp(n); },
         "1. e4 e5 (1... e6) (1... c5 2. Nf3 (2. c3 d5) 2... d6) 2. Nf3 Nc6 3. Bb5 *", "e4 e6"},
        {"delete a variation", "e4 c5 c3 d5", [](GameEditor& e, int n) { return e.deleteVariation(n); },
         "1. e4 e5 (1... c5 2. Nf3 d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 c5"},
        {"delete the moves after", "e4 e5 Nf3", [](GameEditor& e, int n) { return e.deleteMovesAfter(n); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 *", "e4 e5 Nf3"},
        {"delete the moves before", "e4 e5", [](GameEditor& e, int n) { return e.deleteMovesBefore(n); },
         "2. Nf3 Nc6 3. Bb5 *", ""},
        {"a comment after a move", "e4 e5 Nf3", [](GameEditor& e, int n) { return e.setCommentAfter(n, "Main"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 {Main} 2... Nc6 3. Bb5 *", "e4 e5 Nf3"},
        {"a comment before a variation", "e4 e6", [](GameEditor& e, int n) { return e.setCommentBefore(n, "French"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) ({French} 1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 e6"},
        {"a comment before a move is after the one before", "e4 e5 Nf3",
         [](GameEditor& e, int n) { return e.setCommentBefore(n, "Open"); },
         "1. e4 e5 {Open} (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4 e5 Nf3"},
        {"a comment before the first move", "e4", [](GameEditor& e, int n) { return e.setCommentBefore(n, "Start"); },
         "{Start} 1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 *", "e4"},
        {"a move's mark", "e4 e5 Nf3", [](GameEditor& e, int n) { return e.setMoveMark(n, 1); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 $1 Nc6 3. Bb5 *", "e4 e5 Nf3"},
        {"a position's sign", "e4 e5 Nf3 Nc6 Bb5", [](GameEditor& e, int n) { return e.setPositionSign(n, 14); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 $14 *", "e4 e5 Nf3 Nc6 Bb5"},
        {"the result", "e4", [](GameEditor& e, int n) { return e.setResult(n, "1-0"); },
         "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) 2... d6) (1... e6) 2. Nf3 Nc6 3. Bb5 1-0", "e4"},
        {"the tags", "e4",
         [](GameEditor& e, int n) { return e.setTags(n, {{"Event", "Match"}, {"White", "Anna"}, {"Annotator", "Me"}}); },
         kMoves, "e4"},
    };
    return all;
}

chess::Game fixture()
{
    // The error is only checked; the game is returned either way.
    chess::Game game = chess::readGame(kGame);
    EXPECT_FALSE(game.error);
    return game;
}

}  // namespace

TEST(GameEditor, EachEditIsOneStepThatUndoAndRedoTakeBackAndMakeAgain)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        GameEditor editor;
        editor.setGame(fixture());
        // The whole text, tags included, so the tags case, whose moves stay kMoves, still differs
        // from it at the check further down.
        const std::string before = chess::writeGame(editor.game());
        // Guards each case against an edit that leaked into the fixture.
        ASSERT_EQ(movesOf(editor.game()), kMoves);
        const int at = nodeAt(editor.game(), c.at);
        ASSERT_GE(at, 0);
        // A value of 0 or more means the edit was made.
        const int shown = c.edit(editor, at);
        ASSERT_GE(shown, 0);
        EXPECT_EQ(movesOf(editor.game()), c.moves);
        EXPECT_EQ(pathOf(editor.game(), shown), c.shown);
        EXPECT_TRUE(editor.modified());
        const std::string after = chess::writeGame(editor.game());
        EXPECT_NE(after, before);

        // Undo returns the node the user stood on before the edit, while redo returns the node the
        // edit showed.
        EXPECT_EQ(editor.undo(), at);  // back where the edit was made
        EXPECT_EQ(chess::writeGame(editor.game()), before);
        EXPECT_FALSE(editor.modified());
        // One undo leads back to the unmodified game with nothing left to undo, so each edit is
        // exactly one step.
        EXPECT_FALSE(editor.canUndo());
        EXPECT_EQ(editor.redo(), shown);
        EXPECT_EQ(chess::writeGame(editor.game()), after);
        EXPECT_TRUE(editor.modified());
        EXPECT_FALSE(editor.canRedo());
    }
}

TEST(GameEditor, TheTagsAndTheResultAreWrittenAsSet)
{
    GameEditor editor;
    editor.setGame(fixture());
    // The Result tag is set to "*" here and then changed by setResult, so the written tag follows
    // the result set last.
    editor.setTags(0, {{"Event", "Match"}, {"White", "Anna"}, {"Result", "*"}, {"Annotator", "Me"}});
    editor.setResult(0, "0-1");
    const std::string text = chess::writeGame(editor.game());
    // The text before the first blank line is the tag section. Event, Site, Date, Round, White,
    // Black and Result come first in that order, the missing ones with placeholder values, and
    // Annotator comes after them.
    EXPECT_EQ(text.substr(0, text.find("\n\n")),
              "[Event \"Match\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"Anna\"]\n"
              "[Black \"?\"]\n[Result \"0-1\"]\n[Annotator \"Me\"]");
    // kMoves ends in "*", so index size() - 1 is where the result starts while the moves stay the
    // same; there "0-1" has replaced "*".
    EXPECT_EQ(movesOf(editor.game()).substr(kMoves.size() - 1), "0-1");
}

// Edits that change nothing return -1 and record no step; playing a move the game already has
// returns that move's node, yet is no step either.
TEST(GameEditor, WhatChangesNothingIsNoStep)
{
    GameEditor editor;
    editor.setGame(fixture());
    const int e4 = nodeAt(editor.game(), "e4");
    // The game's own move and a variation it has are followed.
    EXPECT_EQ(editor.playMove(e4, move(editor.game(), e4, "e5")), nodeAt(editor.game(), "e4 e5"));
    EXPECT_EQ(editor.playMove(e4, move(editor.game(), e4, "e6")), nodeAt(editor.game(), "e4 e6"));
    EXPECT_EQ(editor.deleteVariation(nodeAt(editor.game(), "e4 e5 Nf3")), -1);  // on the main line
    EXPECT_EQ(editor.promoteVariation(e4), -1);
    EXPECT_EQ(editor.deleteMovesAfter(nodeAt(editor.game(), "e4 e5 Nf3 Nc6 Bb5")), -1);
    // The start has no moves before it.
    EXPECT_EQ(editor.deleteMovesBefore(0), -1);
    EXPECT_EQ(editor.setMoveMark(0, 1), -1);       // the start has no move
    // Marks and signs take separate numbers: 1 and 3 are accepted as marks, 14 as a sign (see the
    // cases), and neither crosses over.
    EXPECT_EQ(editor.setMoveMark(e4, 14), -1);     // a sign is no mark
    EXPECT_EQ(editor.setPositionSign(e4, 3), -1);  // nor a mark a sign
    EXPECT_EQ(editor.setCommentAfter(e4, ""), -1);
    EXPECT_EQ(editor.setResult(e4, "*"), -1);
    // The game's own tags, set again, are no change.
    EXPECT_EQ(editor.setTags(e4, editor.game().tags), -1);
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.modified());

    // The same mark twice is one step.
    ASSERT_GE(editor.setMoveMark(e4, 3), 0);
    // The second setting finds the mark already there, so the single undo that follows empties the
    // history.
    EXPECT_EQ(editor.setMoveMark(e4, 3), -1);
    EXPECT_EQ(editor.undo(), e4);
    EXPECT_FALSE(editor.canUndo());
}

TEST(GameEditor, AWholeSessionUndoesToTheGameReadAndRedoesToTheLastEdit)
{
    GameEditor editor;
    editor.setGame(fixture());
    // texts[0] is the game as read and texts[k] the game after the k-th edit made; where[k - 1] is
    // the node of that edit.
    std::vector<std::string> texts{chess::writeGame(editor.game())};
    std::vector<int> where;  // the node of each edit, as the user stood on it
    for (const Case& c : cases()) {
        const int at = nodeAt(editor.game(), c.at);
        // After "delete the moves before", the game starts at 2. Nf3, so later cases whose paths
        // begin with "e4" find no node.
        if (at < 0 || c.edit(editor, at) < 0)
            continue;  // an earlier edit took its move away, or had done it already
        where.push_back(at);
        texts.push_back(chess::writeGame(editor.game()));
    }
    // At least ten of the cases must have made an edit for the session to count.
    ASSERT_GE(texts.size(), 10u);
    for (std::size_t step = texts.size() - 1; step > 0; --step) {
        EXPECT_TRUE(editor.modified());
        // Undoing step k returns where[k - 1] and gives back texts[k - 1].
        EXPECT_EQ(editor.undo(), where[step - 1]);
        EXPECT_EQ(chess::writeGame(editor.game()), texts[step - 1]) << step;
    }
    EXPECT_FALSE(editor.modified());
    // At the game as read there is nothing left to undo.
    EXPECT_EQ(editor.undo(), -1);
    for (std::size_t step = 1; step < texts.size(); ++step) {
        editor.redo();
        EXPECT_EQ(chess::writeGame(editor.game()), texts[step]) << step;
    }
    EXPECT_EQ(editor.redo(), -1);

    // Saved halfway: that step is the unmodified one; an edit after Undo drops the steps undone.
    for (std::size_t step = 0; step < 3; ++step)
        editor.undo();
    // The state three steps before the end becomes the saved one: it is unmodified, and one redo
    // past it is modified again.
    editor.markSaved();
    EXPECT_FALSE(editor.modified());
    editor.redo();
    EXPECT_TRUE(editor.modified());
    // Two undos move from one step before the end to four steps before it; the edit made there
    // drops the three steps ahead, the saved one among them.
    editor.undo();
    editor.undo();
    ASSERT_GE(editor.setResult(0, "1/2-1/2"), 0);
    EXPECT_FALSE(editor.canRedo());
    EXPECT_TRUE(editor.modified());
    editor.undo();
    editor.redo();
    // Undo and redo come back to the new edit, which was never saved.
    EXPECT_TRUE(editor.modified());  // the step saved was dropped with the others undone
}

TEST(GameEditor, ALongSessionKeepsItsLastStepsAndTheGameReadIsThenOutOfReach)
{
    GameEditor editor;
    editor.setGame(fixture());
    const int e4 = nodeAt(editor.game(), "e4");
    // Each value differs from the comment before it, so each call is a step.
    for (int i = 0; i < 1000; ++i)
        ASSERT_GE(editor.setCommentAfter(e4, std::to_string(i)), 0);
    int undone = 0;
    while (editor.undo() >= 0)
        ++undone;
    // The history keeps at least 50 steps and fewer than all 1000, so the oldest steps, and the
    // game as read, are dropped.
    EXPECT_GE(undone, 50);
    EXPECT_LT(undone, 1000);
    // Each undo takes back one comment: 100 undone leaves "899".
    EXPECT_EQ(editor.game().nodes[std::size_t(e4)].commentAfter, std::to_string(999 - undone));
    EXPECT_TRUE(editor.modified());  // the game as read is no step any more
}
