/*
 * Checks one half-move written in algebraic notation and fills in, step by step, what the move
 * boxes show and the code to post. Each check may stop with a fault text number, and the fields
 * filled before that check stay in the result, so the caller can still show them. Castling is
 * recognised by any letter O. Other moves pass through the check, mate and promotion suffixes,
 * then a piece letter or a pawn capture, and an optional origin before a two-character
 * destination.
 */
#include "qt/playback/SanDecoder.h"

#include "qt/playback/StringParts.h"
#include "qt/texts/Texts.h"

namespace {

// Text numbers of the faults of form.
constexpr int kBadCastle = 133;
constexpr int kBadCheck = 134;
constexpr int kBadMate = 135;
constexpr int kPromotedNotPawn = 136;
constexpr int kBadPromotion = 137;
constexpr int kBadPromotionPiece = 142;
constexpr int kBadTaking = 143;
constexpr int kBadLength = 144;
constexpr int kBadStartingColumn = 145;
constexpr int kPawnWord = 146;
constexpr int kBadResultingColumn = 148;
constexpr int kBadResultingRow = 149;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
// True for an upper-case letter such as N; false for a, 5 or a null character.
bool isChangedByLowerCase(QChar c)
{
    return c.toLower() != c;
}

// Removes one trailing sign (+ or #); rejects a sign elsewhere or a second one.
bool removeTrailingSign(QString& moveText, QChar sign)
{
    // "Qh5+" becomes "Qh5"; "Q+h5+" loses its last sign but still contains one, so it is rejected.
    if (!moveText.endsWith(sign))
        return false;
    moveText.chop(1);
    return !moveText.contains(sign);
}

int pieceOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'N':
        return 2;
    case u'B':
        return 3;
    case u'R':
        return 4;
    case u'Q':
        return 5;
    case u'K':
        return 6;
    default:
        return 0;
    }
}

int promotionNoticeOf(QChar letter)
{
    // A pawn, a king or any other letter gives 0, which the caller rejects as a promotion piece.
    const int piece = pieceOfLetter(letter);
    return piece >= 2 && piece <= 5 ? 136 + piece : 0;  // N 138, B 139, R 140, Q 141
}

QString pieceShown(int piece)
{
    // Index 1 of the string is never used: a pawn shows text 146, while pieces 2 to 6 show N, B,
    // R, Q and K.
    return piece == 1 ? LoadText(kPawnWord) : QString(QLatin1Char(" PNBRQK"[piece]));
}

SanDecoding rejected(SanDecoding decoding, int text)
{
    decoding.rejection = text;
    return decoding;
}

}  // namespace

SanDecoding decodeSan(int BilyCerny, const QString& Retez)
{
    SanDecoding out;
    MoveCode& code = out.code;
    code.colour = BilyCerny;
    QString MoveText = Retez;
    QString DestText;
    QChar origin;  // the origin character as written; null when none

    // Tested on the upper-cased text, so a lower-case o also marks castling, and an O anywhere in
    // the move sends it here.
    if (MoveText.toUpper().contains(u'O')) {
        // Castling may give check or mate (O-O+, O-O-O#): one trailing sign is
        // taken off and ticks chkSach, so that such a move is not lost.
        QString upper = MoveText.toUpper();
        const bool sign = upper.endsWith(u'+') || upper.endsWith(u'#');
        if (sign)
            upper.chop(1);
        if (upper == u"O-O")
            DestText = BilyCerny == 0 ? QStringLiteral("g1") : QStringLiteral("g8");
        else if (upper == u"O-O-O")
            DestText = BilyCerny == 0 ? QStringLiteral("c1") : QStringLiteral("c8");
        else
            return rejected(out, kBadCastle);
        // The king moves from file e (From 4) for either colour.
        code.piece = 6;
        code.From = 4;
        origin = u'e';
        if (sign)
            out.chkSach = true;
    } else {
        bool check = false;
        if (MoveText.contains(u'+')) {
            if (!removeTrailingSign(MoveText, u'+'))
                return rejected(out, kBadCheck);
            check = true;
        }
        out.chkSach = check;

        if (MoveText.contains(u'#')) {
            if (!removeTrailingSign(MoveText, u'#'))
                return rejected(out, kBadMate);
            out.chkSach = true;
        }

        if (MoveText.contains(u'=')) {
            // Only a pawn may promote, so a leading piece letter rejects the move.
            if (!MoveText.isEmpty() && isChangedByLowerCase(MoveText[0]))
                return rejected(out, kPromotedNotPawn);
            // "=" alone has no second-to-last character: a badly written promotion.
            if (MoveText.size() < 2 || Levy(Pravy(MoveText, 2), 1) != u"=")
                return rejected(out, kBadPromotion);
            // For "e8=Q" the last character Q gives notice 141, and chopping two characters leaves
            // "e8".
            out.promotionNotice = promotionNoticeOf(MoveText.back());
            if (out.promotionNotice == 0)
                return rejected(out, kBadPromotionPiece);
            MoveText.chop(2);
        }

        qsizetype destStart = 0;  // 0-based start of the destination when an origin is given
        // An empty move text yields the null character, which counts as a pawn move and later
        // fails the length check.
        const QChar first = MoveText.isEmpty() ? QChar() : MoveText[0];
        if (!isChangedByLowerCase(first)) {
            code.piece = 1;
            const qsizetype x = MoveText.indexOf(u'x');
            // A pawn capture must look like "exd5": the file before x becomes the origin and the
            // destination starts after x. "e4" has no x and keeps its whole text.
            if (x == 1) {
                origin = first;
                destStart = 2;
            } else if (x >= 0) {
                // An x anywhere else, as in "dex5", is rejected.
                return rejected(out, kBadTaking);
            }
        } else {
            // "Nbd7" gives piece 2 and leaves "bd7", whose three characters make b the origin;
            // "Nxf3" loses its x and leaves "f3".
            code.piece = pieceOfLetter(first);
            if (code.piece == 0)
                return rejected(out, kBadTaking);
            MoveText.remove(0, 1);
            const qsizetype x = MoveText.indexOf(u'x');
            if (x >= 0)
                MoveText.remove(x, 1);
            if (MoveText.size() > 3)
                return rejected(out, kBadLength);
            if (MoveText.size() == 3) {
                origin = MoveText[0];
                destStart = 1;
            }
        }

        if (!origin.isNull()) {
            // A digit origin names a rank and a letter names a file: '1' gives From 0 with
            // rankFlag set, and 'b' gives From 1.
            code.rankFlag = isDigit(origin);
            code.From = origin.unicode() - (code.rankFlag ? u'1' : u'a');
            MoveText = MoveText.mid(destStart);
        }
        if (MoveText.size() != 2)
            return rejected(out, kBadLength);
        DestText = MoveText;
    }

    out.txtNa = DestText;
    // i and 9 give From 8, which shows and travels as no origin.
    out.txtVych = code.From == MoveCode::kNoOrigin ? QStringLiteral("--") : QString(origin);
    // An origin such as 'z' gives From 25 and is rejected.
    if (code.From < 0 || code.From > MoveCode::kNoOrigin)
        return rejected(out, kBadStartingColumn);
    out.txtFigura = pieceShown(code.piece);

    // "f9" passes the file check (f gives 5) but its rank gives 8 and is rejected; a rank that is
    // not a digit becomes -1.
    code.destFile = DestText[0].unicode() - u'a';
    if (code.destFile < 0 || code.destFile > 7)
        return rejected(out, kBadResultingColumn);
    const QChar rank = DestText[1];
    // "e4": '4' minus '0' minus 1 gives rank index 3.
    code.destRank = (isDigit(rank) ? rank.unicode() - u'0' : 0) - 1;
    if (code.destRank < 0 || code.destRank > 7)
        return rejected(out, kBadResultingRow);
    return out;
}
