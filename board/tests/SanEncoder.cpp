/*
 * Turns one SAN token into a move code. It first strips trailing check and annotation marks, then
 * takes castling as a king move from the e-file. Otherwise it peels off a promotion suffix, a
 * leading piece letter and an 'x'. What is left must be a destination, optionally preceded by one
 * origin file or rank.
 */
#include "SanEncoder.h"

#include <string_view>

using namespace chess;

namespace {

std::int64_t pack(bool rankFlag, Colour colour, int piece, int from, int destFile, int destRank)
{
    // Field widths from the top are 1, 1, 3, 4, 3 and 3 bits. White e4 (pawn 1, no origin 8, file
    // 4, rank 3) packs to ((1·16+8)·8+4)·8+3 = 1571.
    return ((((int(rankFlag) * 2 + int(colour)) * 8 + piece) * 16 + from) * 8 + destFile) * 8 + destRank;
}

int pieceOfLetter(char letter)
{
    const std::string_view letters = "NBRQK";
    const auto found = letters.find(letter);
    // N to K map to 2 through 6; pawns have no letter and get 0.
    return found == std::string_view::npos ? 0 : int(found) + 2;
}

} // namespace

std::optional<EncodedMove> encodeSan(std::string san, Colour colour)
{
    EncodedMove move;
    while (!san.empty() && std::string_view("+#!?").find(san.back()) != std::string_view::npos) {
        move.check |= san.back() == '+' || san.back() == '#';
        move.mate |= san.back() == '#';
        san.pop_back();
    }
    const int home = colour == Colour::White ? 0 : 7;
    if (san == "O-O" || san == "O-O-O") {
        move.code = pack(false, colour, 6, 4, san == "O-O" ? 6 : 2, home);
        return move;
    }
    if (const auto equals = san.find('='); equals != std::string::npos) {
        // '=' must be followed by exactly one piece letter.
        if (equals + 2 != san.size() || !pieceOfLetter(san.back()))
            return std::nullopt;
        move.promotion = PieceKind(pieceOfLetter(san.back()));
        san.resize(equals);
    }
    int piece = 1;
    if (!san.empty() && pieceOfLetter(san.front())) {
        piece = pieceOfLetter(san.front());
        san.erase(0, 1);
    }
    if (const auto x = san.find('x'); x != std::string::npos)
        san.erase(x, 1);
    if (san.size() < 2 || san.size() > 3)
        return std::nullopt;
    const int destFile = san[san.size() - 2] - 'a';
    const int destRank = san[san.size() - 1] - '1';
    if (!onBoard(destFile, destRank))
        return std::nullopt;
    int from = 8;
    bool rankFlag = false;
    if (san.size() == 3) {
        const char origin = san.front();
        // A digit origin names a rank and sets the flag; a letter names a file.
        rankFlag = origin >= '1' && origin <= '8';
        if (!rankFlag && (origin < 'a' || origin > 'h'))
            return std::nullopt;
        from = rankFlag ? origin - '1' : origin - 'a';
    }
    move.code = pack(rankFlag, colour, piece, from, destFile, destRank);
    return move;
}
