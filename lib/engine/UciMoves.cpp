/*
 * Converts between moves and their UCI text. Writing joins two square names and a promotion
 * letter. Reading matches the text against each legal move's writing, so only legal moves can be
 * read. playLine uses this to turn a pv into moves and SAN.
 */
#include "lib/engine/UciMoves.h"

#include "lib/chess/San.h"

namespace engine {

namespace {

char promotionLetter(chess::PieceKind kind)
{
    switch (kind) {
    case chess::PieceKind::Queen:
        return 'q';
    case chess::PieceKind::Rook:
        return 'r';
    case chess::PieceKind::Bishop:
        return 'b';
    case chess::PieceKind::Knight:
        return 'n';
    default:
        // Any other kind, including no promotion, gives 0, which adds no letter.
        return 0;
    }
}

}  // namespace

std::string uciMove(const chess::Move& move)
{
    if (move.isNull())
        return "0000";
    std::string text = chess::squareName(move.from) + chess::squareName(move.to);
    if (const char letter = promotionLetter(move.promotion))
        text += letter;
    return text;
}

std::optional<chess::Move> parseUciMove(const chess::Position& position, std::string_view text)
{
    for (const chess::Move& move : position.legalMoves())
        if (uciMove(move) == text)
            return move;
    return std::nullopt;
}

PlayedLine playLine(const chess::Position& position, const std::vector<std::string>& uciMoves)
{
    PlayedLine line;
    chess::Position at = position;
    for (const std::string& text : uciMoves) {
        const std::optional<chess::Move> move = parseUciMove(at, text);
        if (!move)
            break;
        chess::Position after = at;
        after.play(*move);
        // SAN needs the position both before and after the move, so each move is played on a copy
        // first. The first text that names no legal move ends the line, keeping the moves before
        // it.
        line.san.push_back(chess::toSan(at, *move, after));
        line.moves.push_back(*move);
        at = after;
    }
    return line;
}

}  // namespace engine
