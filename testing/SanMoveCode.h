#pragma once
// A test's own encoder from well-formed SAN to the move code the programs
// post, written apart from the programs' decoder so that the two check each
// other: it sets the bits of the code directly.

#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace testkit {

struct EncodedMove {
    std::int64_t code = 0;
    char promotion = 0;  // the piece letter after "=", 0 for none
    bool check = false;  // "+" or "#"
    bool mate = false;   // "#"
};

// Nothing for a token that is not a move a program could post (a null move,
// a square named in full as origin, a glyph after the move, ...).
inline std::optional<EncodedMove> encodeSan(const std::string& san, int colour)
{
    static const std::regex castle("^(O-O|O-O-O)([+#]?)$");
    static const std::regex piece("^([NBRQK])([a-h1-8]?)x?([a-h])([1-8])([+#]?)$");
    static const std::regex pawn("^(?:([a-h])x)?([a-h])([1-8])(?:=([NBRQ]))?([+#]?)$");
    const auto pack = [colour](int pieceNumber, int from, bool rankFlag, int file, int rank) {
        return std::int64_t(rank | file << 3 | from << 6 | pieceNumber << 10 | colour << 13 | (rankFlag ? 1 : 0) << 14);
    };
    const auto withSign = [](EncodedMove move, const std::string& sign) {
        move.check = !sign.empty();
        move.mate = sign == "#";
        return move;
    };
    std::smatch m;
    if (std::regex_match(san, m, castle))
        return withSign({pack(6, 4, false, m[1].length() == 3 ? 6 : 2, colour == 0 ? 0 : 7)}, m[2]);
    if (std::regex_match(san, m, piece)) {
        const int pieceNumber = int(std::string("??NBRQK").find(m.str(1)));
        const std::string from = m[2];
        const bool rankFlag = !from.empty() && from[0] >= '1' && from[0] <= '8';
        const int fromValue = from.empty() ? 8 : rankFlag ? from[0] - '1' : from[0] - 'a';
        return withSign({pack(pieceNumber, fromValue, rankFlag, m.str(3)[0] - 'a', m.str(4)[0] - '1')}, m[5]);
    }
    if (std::regex_match(san, m, pawn)) {
        const int from = m[1].matched ? m.str(1)[0] - 'a' : 8;
        EncodedMove move{pack(1, from, false, m.str(2)[0] - 'a', m.str(3)[0] - '1')};
        move.promotion = m[4].matched ? m.str(4)[0] : 0;
        return withSign(move, m[5]);
    }
    return std::nullopt;
}

// The text number of the notice the programs show for a promotion (=N .. =Q), 0 for none.
inline int promotionNotice(char promotion)
{
    return promotion == 0 ? 0 : 138 + int(std::string("NBRQ").find(promotion));
}

}  // namespace testkit
