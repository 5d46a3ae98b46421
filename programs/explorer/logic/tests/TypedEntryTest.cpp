// What the user types at the board or the move list, read as a move of the
// position shown, or as a mark or a sign for it, and why it is neither.
#include "lib/chess/GameReader.h"
#include "lib/chess/San.h"
#include "programs/explorer/logic/TypedEntry.h"

#include <gtest/gtest.h>

TEST(TypedEntry, MovesAsPeopleTypeThemAndMarksForTheMoveShown)
{
    const chess::Position start = chess::Position::starting();
    // Both d-pawns have moved, so d2 is free for either white knight, and a move there needs its
    // file.
    const chess::Position twoKnights =
        chess::readGame("1. d4 d5 2. Nf3 Nf6 *").nodes.back().position;  // knights on b1 and f3 reach d2
    // Bishops and knights are off f1 and g1, so White can castle short.
    const chess::Position castles = chess::readGame("1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 *").nodes.back().position;
    // A white pawn on e7 with e8 empty, so a move there must say what it becomes.
    const chess::Position promotes = *chess::Position::fromFen("8/4P3/8/8/8/8/8/k1K5 w - - 0 1");
    struct Case {
        const chess::Position& position;
        const char* typed;
        TypedEntry::Kind kind;
        // For K::Move the SAN expected; for K::Error words looked for within the error; unused for
        // marks and signs.
        const char* san;  // the move, or a piece of the error
        // Compared only for marks and signs.
        int nag;
    };
    using K = TypedEntry::Kind;
    const Case cases[] = {
        {start, "Nf3", K::Move, "Nf3", 0},
        {start, "nf3", K::Move, "Nf3", 0},
        {start, "g1f3", K::Move, "Nf3", 0},
        {start, " e4 ", K::Move, "e4", 0},
        {start, "e2e4", K::Move, "e4", 0},
        {castles, "O-O", K::Move, "O-O", 0},
        {castles, "0-0", K::Move, "O-O", 0},
        {castles, "e1g1", K::Move, "O-O", 0},
        {twoKnights, "Nbd2", K::Move, "Nbd2", 0},
        {twoKnights, "nfd2", K::Move, "Nfd2", 0},
        {promotes, "e7e8q", K::Move, "e8=Q", 0},
        {promotes, "e8=N", K::Move, "e8=N", 0},
        {start, "!", K::MoveMark, "", 1},
        {start, "??", K::MoveMark, "", 4},
        {start, "?!", K::MoveMark, "", 6},
        {start, "+-", K::PositionSign, "", 18},
        {start, "=+", K::PositionSign, "", 15},
        {start, "=", K::PositionSign, "", 10},
        {start, "~", K::PositionSign, "", 13},
        {start, "\u221e", K::PositionSign, "", 13},
        {twoKnights, "Nd2", K::Error, "ambiguous", 0},
        {start, "Nf5", K::Error, "knight", 0},
        {start, "O-O", K::Error, "O-O", 0},
        {promotes, "e7e8", K::Error, "promotion", 0},
        {start, "--", K::Error, "null move", 0},
        {start, "xyz", K::Error, "xyz", 0},
        {start, "", K::Error, "nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedEntry entry = readTyped(c.position, c.typed);
        EXPECT_EQ(entry.kind, c.kind) << entry.error;
        // Moves are compared through toSan in the case's position, so "g1f3", "nf3" and "Nf3" must
        // all give the one move; "0-0" and "e1g1" give O-O, and "~" and "∞" give the same sign.
        if (c.kind == K::Move)
            EXPECT_EQ(chess::toSan(c.position, entry.move), c.san);
        else if (c.kind == K::Error)
            EXPECT_NE(entry.error.find(c.san), std::string::npos) << entry.error;
        else
            EXPECT_EQ(entry.nag, c.nag);
    }
}
