/*
 * Joins the decoder, the move boxes, the dialogs and the board link for one main window. Vyloz
 * applies the decoded parts in a fixed order, then either reports a fault with the end notice, or
 * looks the board window up, posts the move and records the window places. New clears the boxes
 * and the stepper before resetting the board, so the clearing happens even when no board window
 * exists.
 */
#include "qt/playback/Playback.h"

#include "qt/playback/SanDecoder.h"
#include "qt/texts/Texts.h"

namespace {
constexpr int kBoardNotFound = 152;
}

Playback::Playback(Dialogs& dialogs, MoveDisplay& display, WindowSystem& windows, int endNoticeText)
    : dialogs(dialogs), display(display), board(windows), endNoticeText_(endNoticeText)
{}

void Playback::NovySoubor()
{
    dialogs.message(LoadText(endNoticeText_));
}

void Playback::Vyloz(int BilyCerny, const QString& Retez)
{
    const SanDecoding decoded = decodeSan(BilyCerny, Retez);
    // Each box is set only when the decoder reached that step, so a move rejected early leaves the
    // later boxes showing the previous move's values.
    if (decoded.chkSach)
        display.setChkSach(*decoded.chkSach);
    if (decoded.promotionNotice != 0)
        dialogs.message(LoadText(decoded.promotionNotice));
    if (decoded.txtNa)
        display.setTxtNa(BilyCerny, *decoded.txtNa);
    if (decoded.txtVych)
        display.setTxtVych(BilyCerny, *decoded.txtVych);
    if (decoded.txtFigura)
        display.setTxtFigura(BilyCerny, *decoded.txtFigura);
    if (decoded.rejection != 0) {
        dialogs.message(LoadText(decoded.rejection));
        NovySoubor();
        return;
    }
    // Looked up afresh for every move, so a board window replaced since the last move is still
    // found; a missing window is reported without the end notice.
    if (board.FindBoardWindow() == 0) {
        dialogs.message(LoadText(kBoardNotFound));
        return;
    }
    board.postMove(decoded.code);
    // Places are recorded only after a move was posted.
    board.ZjistiPolohy();
}

void Playback::New()
{
    clearForNew();
    resetBoard();
}

void Playback::clearForNew()
{
    display.clearForNew();
    stepper.reset();
}

void Playback::resetBoard()
{
    if (board.FindBoardWindow() == 0)
        dialogs.message(LoadText(kBoardNotFound));
    else
        board.postReset();
}

void Playback::moveFromDatabase(const QString& AppDir, qint64 offset)
{
    // The lambda is called only when the stepper opens the game; its captures by reference stay
    // valid because click calls it before returning.
    stepper.click(*this, [&] { return readDatabaseGame(AppDir, offset); });
}

void Playback::moveFromFile(const QString& LastFile)
{
    stepper.click(*this, [&] { return readGameFile(LastFile); });
}
