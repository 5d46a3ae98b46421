#include "qt/playback/SanDecoder.h"

#include "qt/playback/StringParts.h"
#include "qt/texts/Texts.h"

namespace {

// Text numbers of the faults of form.
constexpr int BadCastle = 133;
constexpr int BadCheck = 134;
constexpr int BadMate = 135;
constexpr int PromotedNotPawn = 136;
constexpr int BadPromotion = 137;
constexpr int BadPromotionPiece = 142;
constexpr int BadTaking = 143;
constexpr int BadLength = 144;
constexpr int BadStartingColumn = 145;
constexpr int PawnWord = 146;
constexpr int BadResultingColumn = 148;
constexpr int BadResultingRow = 149;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isChangedByLowerCase(QChar c)
{
    return c.toLower() != c;
}

// Removes one trailing sign (+ or #); rejects a sign elsewhere or a second one.
bool removeTrailingSign(QString& moveText, QChar sign)
{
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
    const int piece = pieceOfLetter(letter);
    return piece >= 2 && piece <= 5 ? 136 + piece : 0;  // N 138, B 139, R 140, Q 141
}

QString pieceShown(int piece)
{
    return piece == 1 ? LoadText(PawnWord) : QString(QLatin1Char(" PNBRQK"[piece]));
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
            return rejected(out, BadCastle);
        code.piece = 6;
        code.From = 4;
        origin = u'e';
        if (sign)
            out.chkSach = true;
    } else {
        bool check = false;
        if (MoveText.contains(u'+')) {
            if (!removeTrailingSign(MoveText, u'+'))
                return rejected(out, BadCheck);
            check = true;
        }
        out.chkSach = check;

        if (MoveText.contains(u'#')) {
            if (!removeTrailingSign(MoveText, u'#'))
                return rejected(out, BadMate);
            out.chkSach = true;
        }

        if (MoveText.contains(u'=')) {
            if (!MoveText.isEmpty() && isChangedByLowerCase(MoveText[0]))
                return rejected(out, PromotedNotPawn);
            // "=" alone has no second-to-last character: a badly written promotion.
            if (MoveText.size() < 2 || Levy(Pravy(MoveText, 2), 1) != u"=")
                return rejected(out, BadPromotion);
            out.promotionNotice = promotionNoticeOf(MoveText.back());
            if (out.promotionNotice == 0)
                return rejected(out, BadPromotionPiece);
            MoveText.chop(2);
        }

        qsizetype destStart = 0;  // 0-based start of the destination when an origin is given
        const QChar first = MoveText.isEmpty() ? QChar() : MoveText[0];
        if (!isChangedByLowerCase(first)) {
            code.piece = 1;
            const qsizetype x = MoveText.indexOf(u'x');
            if (x == 1) {
                origin = first;
                destStart = 2;
            } else if (x >= 0) {
                return rejected(out, BadTaking);
            }
        } else {
            code.piece = pieceOfLetter(first);
            if (code.piece == 0)
                return rejected(out, BadTaking);
            MoveText.remove(0, 1);
            const qsizetype x = MoveText.indexOf(u'x');
            if (x >= 0)
                MoveText.remove(x, 1);
            if (MoveText.size() > 3)
                return rejected(out, BadLength);
            if (MoveText.size() == 3) {
                origin = MoveText[0];
                destStart = 1;
            }
        }

        if (!origin.isNull()) {
            code.rankFlag = isDigit(origin);
            code.From = origin.unicode() - (code.rankFlag ? u'1' : u'a');
            MoveText = MoveText.mid(destStart);
        }
        if (MoveText.size() != 2)
            return rejected(out, BadLength);
        DestText = MoveText;
    }

    out.txtNa = DestText;
    // i and 9 give From 8, which shows and travels as no origin.
    out.txtVych = code.From == MoveCode::NoOrigin ? QStringLiteral("--") : QString(origin);
    if (code.From < 0 || code.From > MoveCode::NoOrigin)
        return rejected(out, BadStartingColumn);
    out.txtFigura = pieceShown(code.piece);

    code.destFile = DestText[0].unicode() - u'a';
    if (code.destFile < 0 || code.destFile > 7)
        return rejected(out, BadResultingColumn);
    const QChar rank = DestText[1];
    code.destRank = (isDigit(rank) ? rank.unicode() - u'0' : 0) - 1;
    if (code.destRank < 0 || code.destRank > 7)
        return rejected(out, BadResultingRow);
    return out;
}
