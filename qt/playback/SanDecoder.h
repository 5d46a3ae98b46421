#pragma once

#include "qt/platform/MoveCode.h"

#include <QString>
#include <optional>

// What Vyloz does with one half-move, worked out without showing anything.
// Applied in this order, which is the order of the decoding steps: chkSach,
// the promotion notice, txtNa, txtVych, txtFigura, then either the rejection
// text followed by the end notice, or the posted code.
struct SanDecoding {
    std::optional<bool> chkSach;       // set once the check step was passed
    int promotionNotice = 0;           // text 138..141, 0 for none
    std::optional<QString> txtNa;      // destination square
    std::optional<QString> txtVych;    // origin character, or "--"
    std::optional<QString> txtFigura;  // text 146 or the piece letter
    int rejection = 0;                 // text number of the fault of form; 0 when accepted
    MoveCode code;                     // meaningful when accepted
};

// Checks the written form of one move in standard algebraic notation.
// BilyCerny: 0 White, 1 Black. Neither legality nor the position is checked.
SanDecoding decodeSan(int BilyCerny, const QString& Retez);
