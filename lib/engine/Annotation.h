#pragma once
// Evaluations of a game's moves, and the marks they earn. A move's mark comes
// from the mover's drop in winning chances, as lichess documents it:
//   winning chances = 2 / (1 + exp(-0.00368208 * centipawns)) - 1, in [-1, 1];
//   a mate in n counts as (21 - min(n, 10)) * 100 centipawns;
//   a drop of 0.3 or more is a blunder (??), 0.2 a mistake (?), 0.1 an inaccuracy (?!).
// Evaluations are written as lichess writes them: { [%eval 0.17] }, { [%eval #-1] }.

#include "lib/chess/Game.h"
#include "lib/engine/UciInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// NAGs of the marks.
constexpr int kBlunder = 4, kMistake = 2, kInaccuracy = 6;

// In [-1, 1], from White's side.
double winningChances(const Score& white);
// The mark of a move from the winning chances before and after it (White's
// side) and the side that made it; 0 for none.
int markOf(double before, double after, chess::Colour mover);

// Per main-line node (the start first): the evaluation from White's side, or
// nothing where there is none (the game is over there, or it was not looked at).
using Evaluations = std::vector<std::optional<Score>>;

// White's winning chances at a main-line node: from its evaluation, else from
// the board when the game is over there (mate, stalemate).
std::optional<double> chancesAt(const chess::Game& game, int node, const std::optional<Score>& evaluation);

std::string evalComment(const Score& white);
// The evaluation a comment carries, from White's side.
std::optional<Score> readEvalComment(std::string_view comment);
// The evaluations a game's comments already carry; empty when none has any.
Evaluations evaluationsOf(const chess::Game& game);

// Writes the evaluations into the game's main line, each in the comment
// after its move (replacing an older one, keeping the rest of the comment),
// and marks the moves that lose winning chances, where the game's own text
// gave them no mark. Returns the marks per main-line node.
std::vector<int> annotate(chess::Game& game, const Evaluations& evaluations);
// The marks alone.
std::vector<int> marksOf(const chess::Game& game, const Evaluations& evaluations);

}  // namespace engine
