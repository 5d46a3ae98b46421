/*
 * Steps through one game's text, one half-move per click. The first click after a reset loads the
 * text and searches up to 51 tokens for the one beginning "1."; later clicks read one token each.
 * White's turn expects a numbered token, and takes the next token when the number stands alone;
 * Black's turn expects a bare move. Each turn ends the game, with the result message and the end
 * notice, when it meets a result instead. Every click counts toward the 300-click limit.
 */
#include "qt/playback/MoveStepper.h"

#include "qt/playback/KusLf.h"
#include "qt/playback/Playback.h"
#include "qt/texts/Texts.h"

namespace {

// The number before the first "." as txtTah shows it: the longest numeric
// beginning (sign and digits), 0 when there is none. Numbers of any size are
// shown as read rather than wrapped to 16 bits.
QString moveNumberShown(const QString& beforeDot)
{
    qsizetype i = 0;
    const bool negative = beforeDot.startsWith(u'-');
    if (negative || beforeDot.startsWith(u'+'))
        i = 1;
    QString digits;
    // Leading zeros are dropped: "007" shows "7", and "-0" keeps no digit and shows "0".
    for (; i < beforeDot.size() && beforeDot[i] >= u'0' && beforeDot[i] <= u'9'; ++i)
        if (!digits.isEmpty() || beforeDot[i] != u'0')
            digits += beforeDot[i];
    if (digits.isEmpty())
        return QStringLiteral("0");
    return negative ? u'-' + digits : digits;
}

}  // namespace

void MoveStepper::reset()
{
    TextPos = 1;
    MoveCount = 0;
    WhiteNext = true;
}

void MoveStepper::click(Playback& playback, const std::function<GameTextLoad()>& loadGameText)
{
    Dialogs& dialogs = playback.dialogs;
    // Counted before loading, so a click whose load fails is counted too.
    ++MoveCount;

    // TextPos 1 marks a game not yet opened; a failed load returns before reading, leaving it at
    // 1, so the next click tries the load again.
    if (TextPos == 1) {
        const GameTextLoad loaded = loadGameText();
        if (!loaded.text) {
            dialogs.message(loaded.failure);
            if (loaded.endNotice)
                playback.NovySoubor();
            return;
        }
        GameText = *loaded.text;
        bool found = false;
        // When the text runs out, KusLf returns empty tokens without moving TextPos, so the loop
        // still stops after 51 tries.
        for (int i = 0; i < kFirstMoveSearchTokens && !found; ++i) {
            Token = KusLf(TextPos, GameText);
            found = Token.startsWith(QStringLiteral("1."));
        }
        if (!found) {
            dialogs.message(LoadText(159));
            playback.NovySoubor();
            return;
        }
    } else {
        Token = KusLf(TextPos, GameText);
    }

    if (WhiteNext) {
        const qsizetype dot = Token.indexOf(u'.');
        if (dot < 0) {  // no move number: the result
            dialogs.message(LoadText(160) + Token);
            playback.NovySoubor();
            return;
        }
        playback.display.setTxtTah(moveNumberShown(Token.left(dot)));
        QString moveText = Token.mid(dot + 1);
        if (moveText.isEmpty())  // "12. e4": the number stands alone
            moveText = KusLf(TextPos, GameText);
        // Black's boxes are emptied when White moves, so each new move pair starts blank on
        // Black's side.
        playback.display.clearColour(1);
        playback.Vyloz(0, moveText);
        WhiteNext = false;
    } else {
        if (Token.startsWith(u'0') || Token.startsWith(u'1')) {  // 1-0, 0-1, 1/2-1/2
            dialogs.message(LoadText(160) + Token);
            playback.NovySoubor();
            return;
        }
        playback.Vyloz(1, Token);
        WhiteNext = true;
    }

    // Checked after the move is played, so click 301 still shows its move before the limit
    // message.
    if (MoveCount > kMaxClicks) {
        dialogs.message(LoadText(161));
        playback.NovySoubor();
    }
}
