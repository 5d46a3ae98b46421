#include "qt/playback/KusLf.h"

namespace {

bool isDelimiter(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

QString KusLf(int& Odkud_, const QString& Retez)
{
    const qsizetype length = Retez.size();
    qsizetype start = Odkud_ < 1 ? 0 : Odkud_ - 1;  // 0-based
    while (start < length && isDelimiter(Retez[start]))
        ++start;
    if (start >= length)
        return {};
    qsizetype end = start;
    while (end < length && !isDelimiter(Retez[end]))
        ++end;
    Odkud_ = static_cast<int>(end + 1);  // 1-based position of the delimiter (or one past the end)
    return Retez.mid(start, end - start);
}
