#include "qt/texts/Texts.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace {

// Line format: number, blank, then the text between the first and the last
// double quote, so that leading and trailing blanks are kept.
QHash<int, QString> readTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/texts/table.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype first = line.indexOf(QLatin1Char('"'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
        if (first < 0 || last <= first)
            continue;
        bool ok = false;
        const int number = line.left(first).trimmed().toInt(&ok);
        if (ok)
            table.insert(number, line.mid(first + 1, last - first - 1));
    }
    return table;
}

}  // namespace

QString LoadText(int number)
{
    static const QHash<int, QString> table = readTable();
    const auto found = table.constFind(number);
    if (found == table.constEnd())
        throw std::out_of_range("no text number " + std::to_string(number));
    return *found;
}
