#include "programs/search_program/NajdiLibrary.h"

#include <QDir>
#include <QLibrary>

GameFinder finderFor(NajdiFunction najdi)
{
    return [najdi](std::int32_t start, std::int32_t* next, const Criteria& c) {
        // QByteArray data is NUL-terminated; the length passed is in bytes, which is
        // what the library compares (a character of a UTF-8 name may take several).
        auto text = [&](int k) { return c.texts[k].constData(); };
        auto length = [&](int k) { return std::int32_t(c.texts[k].size()); };
        auto on = [&](int k) { return std::int32_t(c.on[k] ? 1 : 0); };
        return najdi(start, next, text(0), length(0), on(0), text(1), length(1), on(1), text(2), length(2), on(2),
                     text(3), length(3), on(3), text(4), length(4), on(4), text(5), length(5), on(5), text(6),
                     length(6), on(6));
    };
}

GameFinder loadNajdi(QString* shownPath)
{
    static QLibrary library(QStringLiteral("../Release/Tarnel"));
    if (shownPath)
        *shownPath = QDir::toNativeSeparators(QStringLiteral("../Release/")) + QStringLiteral("libTarnel.so");
    const auto najdi = reinterpret_cast<NajdiFunction>(library.resolve("Najdi_"));
    return najdi ? finderFor(najdi) : GameFinder();
}
