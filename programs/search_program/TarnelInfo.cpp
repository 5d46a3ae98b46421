#include "programs/search_program/TarnelInfo.h"

ProgramInfo tarnelProgramInfo()
{
    return {QStringLiteral("Tarnel"), QStringLiteral("It replays chess games and searches for them in a great file."),
            QStringLiteral("Copyright \u00a9 2026 the Tarnel developers"), pieceIcon(QChar(0x265E))};
}
