/*
 * Turns a SAN string into the move code and promotion text number that a correct decoder must give
 * back. It tries three patterns in turn: castling, then piece moves, then pawn moves. A string
 * that none of them matches gives no value.
 */
#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

// An encoder of well-formed SAN, written apart from the decoder so that the
// two check each other: it sets the bits of the code directly.
struct EncodedMove
{
    int code = 0;
    int promotionNotice = 0; ///< text 138..141 for =N, =B, =R, =Q
};

inline std::optional<EncodedMove> encodeSan(const QString& san, int colour)
{
    static const QRegularExpression castle(QStringLiteral("^(O-O|O-O-O)[+#]?$"));
    static const QRegularExpression piece(QStringLiteral("^([NBRQK])([a-h1-8]?)x?([a-h])([1-8])[+#]?$"));
    static const QRegularExpression pawn(QStringLiteral("^(?:([a-h])x)?([a-h])([1-8])(?:=([NBRQ]))?[+#]?$"));
    // Rank goes in bits 0-2, file in 3-5, origin in 6-9, piece in 10-12, colour in bit 13 and the
    // rank flag in bit 14. White's Nf3 gives 2 | 5<<3 | 8<<6 | 2<<10 = 2602.
    auto pack = [colour](int pieceNumber, int from, bool rankFlag, int file, int rank) {
        return rank | file << 3 | from << 6 | pieceNumber << 10 | colour << 13 | (rankFlag ? 1 : 0) << 14;
    };
    const auto fileOf = [](QChar c) { return c.unicode() - u'a'; };
    const auto rankOf = [](QChar c) { return c.unicode() - u'1'; };

    // Castling is the king's move (6) from file e (4) to file g (6) for O-O or to file c (2) for
    // O-O-O, on rank 0 for White and rank 7 for Black.
    if (const auto m = castle.match(san); m.hasMatch())
        return EncodedMove{pack(6, 4, false, m.captured(1).size() == 3 ? 6 : 2, colour == 0 ? 0 : 7), 0};
    if (const auto m = piece.match(san); m.hasMatch()) {
        const int pieceNumber = QStringLiteral("??NBRQK").indexOf(m.captured(1));
        const QString from = m.captured(2);
        const bool rankFlag = !from.isEmpty() && from[0].isDigit();
        // Origin 8 names neither file nor rank.
        const int fromValue = from.isEmpty() ? 8 : rankFlag ? rankOf(from[0]) : fileOf(from[0]);
        return EncodedMove{pack(pieceNumber, fromValue, rankFlag, fileOf(m.captured(3)[0]), rankOf(m.captured(4)[0])), 0};
    }
    if (const auto m = pawn.match(san); m.hasMatch()) {
        const int from = m.captured(1).isEmpty() ? 8 : fileOf(m.captured(1)[0]);
        // =Q gives 138 + 3 = 141.
        const int notice = m.captured(4).isEmpty() ? 0 : 138 + QStringLiteral("NBRQ").indexOf(m.captured(4));
        return EncodedMove{pack(1, from, false, fileOf(m.captured(2)[0]), rankOf(m.captured(3)[0])), notice};
    }
    return std::nullopt;
}
