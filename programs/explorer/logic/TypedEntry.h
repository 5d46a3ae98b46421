#pragma once
// What the user types at the board or the move list: a move in SAN or as two
// squares ("Nf3", "nf3", "g1f3", "e7e8q", "O-O"), or a mark for the move
// shown ("!", "?!") or a sign for its position ("+-", "=", "~").

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <string>
#include <string_view>

struct TypedEntry {
    enum class Kind { Move, MoveMark, PositionSign, Error };
    Kind kind = Kind::Error;
    chess::Move move;
    int nag = 0;        // of a mark or a sign
    std::string error;  // why the text is no move: "no knight can move to e5", "ambiguous: Nbd2 or Nfd2"
};

TypedEntry readTyped(const chess::Position& position, std::string_view text);

// The marks and signs, as typed and as the move list shows them.
struct Annotation {
    int nag;
    const char* typed;  // ASCII, as the keyboard gives it
    const char* shown;
    const char* name;
};
inline constexpr Annotation kMoveMarks[] = {
    {1, "!", "!", "Good move"},       {2, "?", "?", "Mistake"},         {3, "!!", "!!", "Brilliant move"},
    {4, "??", "??", "Blunder"},       {5, "!?", "!?", "Interesting move"}, {6, "?!", "?!", "Dubious move"},
};
inline constexpr Annotation kPositionSigns[] = {
    {10, "=", "=", "Equal position"},
    {13, "~", "\u221e", "Unclear position"},
    {14, "+=", "\u2a72", "White is slightly better"},
    {15, "=+", "\u2a71", "Black is slightly better"},
    {16, "+/-", "\u00b1", "White is better"},
    {17, "-/+", "\u2213", "Black is better"},
    {18, "+-", "+\u2212", "White is winning"},
    {19, "-+", "\u2212+", "Black is winning"},
};
