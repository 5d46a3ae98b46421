/*
 * Looks the board program's window up afresh on each call and talks to it through posted messages,
 * either a reset or one move code. ZjistiPolohy records where the board window stands and then
 * runs the program's main-window hook. RestoreBoardWindow puts the window back at that place, so
 * it needs a lookup first, because BoardWindow starts at 0.
 */
#include "qt/playback/BoardLink.h"

#include "qt/platform/Ansi.h"
#include "qt/texts/Texts.h"

WindowSystem::Handle BoardLink::FindBoardWindow()
{
    const QByteArray windowClass = QByteArrayLiteral("Chess");
    // The second title is tried only when the first finds nothing, so the first title wins when
    // both exist; BoardWindow is overwritten each time and becomes 0 when neither is found.
    BoardWindow = windows_.findWindow(windowClass, toAnsi(LoadText(150)));
    if (BoardWindow == 0)
        BoardWindow = windows_.findWindow(windowClass, toAnsi(LoadText(151)));
    return BoardWindow;
}

void BoardLink::postReset()
{
    windows_.postMessage(BoardWindow, BoardResetMessage, BoardResetParam, 0);
}

void BoardLink::postMove(MoveCode code)
{
    windows_.postMessage(BoardWindow, BoardMoveMessage, code.value(), 0);
}

void BoardLink::ZjistiPolohy()
{
    // A minimized window's rectangle is not taken, so the place seen before minimizing stays.
    if (!windows_.isMinimized(BoardWindow)) {
        // A window that closed since the lookup has no rectangle: keep the last place.
        const QRect rect = windows_.outerRect(BoardWindow);
        if (!rect.isNull()) {
            BoardTop = rect.top();
            BoardLeft = rect.left();
        }
    }
    // The hook is optional; an empty function is skipped.
    if (recordMainWindowPlace)
        recordMainWindowPlace();
}

void BoardLink::RestoreBoardWindow()
{
    // Both coordinates must be above -100: (-99, 10) restores, while (-100, 10) does not.
    if (BoardWindow == 0 || BoardTop <= kNotRecorded || BoardLeft <= kNotRecorded)
        return;
    // Shown normally before the move, so a minimized board window is restored first.
    windows_.showNormal(BoardWindow);
    windows_.move(BoardWindow, BoardLeft, BoardTop);
}
