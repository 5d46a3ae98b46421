/*
 * Converts between a chess::Position and the editor's free-form PositionSetup. `of` copies
 * squares, side to move, castling rights, en passant file, counters and the Chess960 flag out of a
 * position. `fen` writes the setup as FEN text, and `position` parses that text and then runs the
 * legality check. So a setup becomes a position only by way of fen() and whyIllegal.
 */
#include "programs/explorer/logic/PositionSetup.h"

#include "lib/chess/PositionCheck.h"

PositionSetup PositionSetup::of(const chess::Position& position)
{
    PositionSetup setup;
    for (chess::Square square = 0; square < 64; ++square)
        setup.board[std::size_t(square)] = position.at(square);
    setup.side = position.sideToMove();
    setup.castling = {position.canCastle(chess::Colour::White, true), position.canCastle(chess::Colour::White, false),
                      position.canCastle(chess::Colour::Black, true), position.canCastle(chess::Colour::Black, false)};
    // Only the file of the en passant square is kept; -1 stands for none.
    setup.enPassantFile = position.enPassant() == chess::kNoSquare ? -1 : chess::fileOf(position.enPassant());
    setup.halfmoveClock = position.halfmoveClock();
    setup.moveNumber = position.fullmoveNumber();
    setup.chess960 = position.isChess960();
    return setup;
}

std::string PositionSetup::fen() const
{
    // A scratch position used only to write the placement field from the board array.
    chess::Position pieces;
    for (chess::Square square = 0; square < 64; ++square)
        pieces.put(square, board[std::size_t(square)]);
    std::string text = pieces.placement() + (side == chess::Colour::White ? " w " : " b ");
    // Rights go in FEN order KQkq. With none set, the text still ends in the blank after the side,
    // which the test below turns into '-'.
    for (std::size_t right = 0; right < 4; ++right)
        if (castling[right])
            text += "KQkq"[right];
    if (text.back() == ' ')
        text += '-';
    text += ' ';
    // The rank index is 5 when White moves and 2 when Black does; for example, file 4 with White
    // to move gives squareAt(4, 5).
    text += enPassantFile < 0 ? std::string("-")
                              : chess::squareName(chess::squareAt(enPassantFile, side == chess::Colour::White ? 5 : 2));
    return text + ' ' + std::to_string(halfmoveClock) + ' ' + std::to_string(moveNumber);
}

std::optional<chess::Position> PositionSetup::position(std::string* why) const
{
    std::string reason;
    std::optional<chess::Position> position = chess::Position::fromFen(fen(), &reason, chess960);
    // FEN takes a king off e1 with a castling right for Chess960; set up as chess, that is refused below.
    if (position && !chess960)
        position->setChess960(false);
    // Parse errors and legality errors share `reason`, and `why` is written only when no position
    // results.
    if (position) {
        if (auto illegal = chess::whyIllegal(*position)) {
            reason = *illegal;
            position.reset();
        }
    }
    if (!position && why)
        *why = reason;
    return position;
}
