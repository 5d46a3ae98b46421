#include "programs/file_player/LisvorInfo.h"

ProgramInfo lisvorProgramInfo()
{
    return {QStringLiteral("Lisvor"), QStringLiteral("It replays chess games."),
            QStringLiteral("Copyright \u00a9 2026 the Tarnel developers"), pieceIcon(QChar(0x265C))};
}
