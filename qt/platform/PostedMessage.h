#pragma once

// The X11 form of a posted window message: a ClientMessage of this type,
// format 32, data.l[0] = message number, l[1] = wParam, l[2] = lParam.
inline constexpr char kPostedMessageAtom[] = "_POSTED_MESSAGE";

#include <cstdint>

// The two messages the programs post to the board window.
inline constexpr std::uint32_t kBoardResetMessage = 1085;  // WM_USER + 61: set up a new game
inline constexpr std::int64_t kBoardResetParam = 1026;     // WM_USER + 2, its wParam
inline constexpr std::uint32_t kBoardMoveMessage = 1094;   // WM_USER + 70: wParam is the move code
