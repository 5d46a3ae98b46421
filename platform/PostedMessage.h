#pragma once

// The X11 form of a posted window message: a ClientMessage of this type,
// format 32, data.l[0] = message number, l[1] = wParam, l[2] = lParam.
inline constexpr char kPostedMessageAtom[] = "_POSTED_MESSAGE";
