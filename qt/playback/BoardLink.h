#pragma once

#include "qt/platform/MoveCode.h"
#include "qt/platform/PostedMessage.h"
#include "qt/platform/WindowSystem.h"

#include <cstdint>
#include <functional>

// The link to the board program's window (class "Chess", title text 150 or
// 151): the lookup, the two posted messages and the board window's place.
class BoardLink {
public:
    static constexpr std::uint32_t BoardResetMessage = kBoardResetMessage;
    static constexpr std::int64_t BoardResetParam = kBoardResetParam;
    static constexpr std::uint32_t BoardMoveMessage = kBoardMoveMessage;
    static constexpr std::int32_t kNotRecorded = -100;  // a place of -100 or less is not recorded

    explicit BoardLink(WindowSystem& windows) : windows_(windows) {}

    WindowSystem::Handle BoardWindow = 0;  // found by the last lookup; 0 = none
    std::int32_t BoardTop = kNotRecorded;   // screen pixels, as last seen
    std::int32_t BoardLeft = kNotRecorded;  // screen pixels, as last seen

    // ZjistiPolohy's last step, supplied by the program: MainTop and MainLeft
    // := the main window's top and left in twips.
    std::function<void()> recordMainWindowPlace;

    // Looks the board window up afresh (title 150, then 151) and keeps it in BoardWindow.
    WindowSystem::Handle FindBoardWindow();
    void postReset();
    void postMove(MoveCode code);
    // Records the board window's place unless it is minimized, then the main window's.
    void ZjistiPolohy();
    // Start-up: shows the board window normally at its recorded place, when there is one.
    void RestoreBoardWindow();

private:
    WindowSystem& windows_;
};
