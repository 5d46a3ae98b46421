/*
 * Keeps the board program's game. handle sends messages either to reset or to move. move resolves
 * a code and either plays it or leaves the position as it was, with the refusal in status_. play
 * writes the status line and adds check, checkmate or stalemate. playByHand goes through the same
 * play after a legality check, and sets the changed flag that only reset clears.
 */
#include "programs/board/BoardGame.h"

#include "programs/board/MoveResolver.h"

using namespace chess;

namespace {

const char* colourName(Colour colour)
{
    return colour == Colour::White ? "White" : "Black";
}

std::string letterOf(PieceKind kind)
{
    const char letter = pieceLetter(kind);
    // When pieceLetter gives no letter (0), the name has no piece letter.
    return letter ? std::string(1, letter) : std::string();
}

// "Ng1-f3", "e7-e8=Q"
std::string describe(const Position& before, const Move& move)
{
    // Reads the piece on the origin square, so describe must run before the move is played.
    std::string text = letterOf(before.at(move.from).kind) + squareName(move.from) + "-" + squareName(move.to);
    if (move.promotion != PieceKind::None)
        text += "=" + letterOf(move.promotion);
    return text;
}

}  // namespace

BoardGame::BoardGame()
{
    reset();
}

void BoardGame::handle(std::uint32_t message, std::int64_t wParam, std::int64_t)
{
    // The reset message counts only with kResetParam as its wParam. Any other wParam falls through
    // to the ignored branch.
    if (message == kResetMessage && wParam == kResetParam)
        reset();
    else if (message == kMoveMessage)
        move(wParam);
    else
        status_ = "Ignored message " + std::to_string(message) + " (" + std::to_string(wParam) + ")";
}

void BoardGame::reset()
{
    position_ = Position::starting();
    lastMove_.reset();
    status_ = "New game";
    changedByHand_ = false;
}

void BoardGame::playByHand(const Move& move)
{
    // An illegal move changes nothing, not even the changed flag.
    if (!position_.isLegal(move))
        return;
    changedByHand_ = true;
    play(move);
}

void BoardGame::move(std::int64_t code)
{
    const Resolution resolution = resolveMoveCode(position_, code);
    const std::string refused = "Move code " + std::to_string(code) + " refused: ";
    switch (resolution.outcome) {
    case Resolution::Outcome::InvalidCode:
        status_ = refused + "not a move code";
        return;
    case Resolution::Outcome::WrongSide:
        status_ = refused + "it is " + colourName(position_.sideToMove()) + "'s move";
        return;
    case Resolution::Outcome::NoLegalMove:
        status_ = refused + "no legal move fits it";
        return;
    case Resolution::Outcome::Ambiguous:
        status_ = refused + std::to_string(resolution.candidates) + " legal moves fit it";
        return;
    case Resolution::Outcome::Resolved:
        break;
    }
    play(resolution.move);
}

void BoardGame::play(const Move& move)
{
    // Built before position_.play, because both the side to move and the piece on the origin
    // square change with the move.
    status_ = std::string(colourName(position_.sideToMove())) + " played " + describe(position_, move);
    position_.play(move);
    lastMove_ = move;
    // Both are asked of the position after the move, so they concern the side now to move.
    const bool check = position_.inCheck();
    const bool noMoves = !position_.hasLegalMove();
    if (check && noMoves)
        status_ += ", checkmate";
    else if (check)
        status_ += ", check";
    else if (noMoves)
        status_ += ", stalemate";
}
