#pragma once

#include "qt/playback/BoardLink.h"
#include "qt/playback/MoveDisplay.h"
#include "qt/playback/MoveStepper.h"
#include "qt/texts/Dialogs.h"

// The move playback of one main window: decoding and posting moves, the
// stepper, the New command's shared steps and the end notice. Both programs
// use it; they differ in the end notice and in the text they play.
class Playback {
public:
    static constexpr int kTarnelEndNotice = 132;
    static constexpr int kLisvorEndNotice = 191;

    Playback(Dialogs& dialogs, MoveDisplay& display, WindowSystem& windows, int endNoticeText);

    Dialogs& dialogs;
    MoveDisplay& display;
    BoardLink board;
    MoveStepper stepper;

    // The end notice.
    void NovySoubor();
    // Shows one half-move (0 White, 1 Black) and posts it to the board window,
    // or reports its fault of form.
    void Vyloz(int BilyCerny, const QString& Retez);

    // The New command's steps both programs share: clearForNew, then resetBoard.
    void New();
    // Empties the move boxes and resets the stepper.
    void clearForNew();
    // Looks the board window up and posts the reset, or tells that it is missing.
    void resetBoard();

    // A Move click of the Tarnel program, for the found game at this 0-based offset.
    void moveFromDatabase(const QString& AppDir, qint64 offset);
    // A Move click of the Lisvor program.
    void moveFromFile(const QString& LastFile);

private:
    int endNoticeText_;
};
