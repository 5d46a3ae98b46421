/*
 * Presents a GameList as a flat Qt table. Cells come from the list's text for each row and column,
 * and the number columns are right-aligned. Sorting orders rows by a case-insensitive,
 * numeric-aware collation while persistent indexes stay on the same games. Rows are appended in
 * batches, and clear() frees the old list on a pool thread.
 */
#include "explorer/GamesModel.h"

#include "pgn_scan/GameRecord.h"

#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

GamesModel::GamesModel(QObject* parent) : QAbstractTableModel(parent)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(true);  // round 10 after round 9
}

int GamesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(games_.size());
}

int GamesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GameList::ColumnCount;
}

QVariant GamesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto column = GameList::Column(index.column());
    if (role == Qt::DisplayRole)
        return QString::fromStdString(games_.text(std::size_t(index.row()), column));
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == GameList::Number || column == GameList::WhiteElo || column == GameList::BlackElo;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant GamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // One title per column, in GameList's column order; QT_TR_NOOP marks them for translation and
    // tr() looks them up.
    static const char* const titles[GameList::ColumnCount] = {
        QT_TR_NOOP("#"),    QT_TR_NOOP("White"),  QT_TR_NOOP("Elo"),  QT_TR_NOOP("Black"),
        QT_TR_NOOP("Elo"),  QT_TR_NOOP("Result"), QT_TR_NOOP("Date"), QT_TR_NOOP("Event"),
        QT_TR_NOOP("Site"), QT_TR_NOOP("Round"),  QT_TR_NOOP("ECO")};
    return tr(titles[section]);
}

void GamesModel::sort(int column, Qt::SortOrder order)
{
    // Columns outside the table are ignored, and the remembered sort is left as it was.
    if (column < 0 || column >= GameList::ColumnCount)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are carried through each game's found order, which sorting does not
    // change, to the game's new row.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> found;
    for (const QModelIndex& index : before)
        found.push_back(games_.foundAt(std::size_t(index.row())));
    // The callback receives the column's distinct texts and returns their positions in ascending
    // collated order; the direction is passed to the list separately.
    games_.sort(GameList::Column(column), order == Qt::AscendingOrder,
                [this](const std::vector<std::string_view>& texts) {
                    // One collation key per distinct text: comparing keys is cheap, collating is not.
                    std::vector<QCollatorSortKey> keys;
                    keys.reserve(texts.size());
                    for (std::string_view text : texts)
                        keys.push_back(collator_.sortKey(QString::fromUtf8(text.data(), qsizetype(text.size()))));
                    std::vector<std::size_t> ordered(texts.size());
                    std::iota(ordered.begin(), ordered.end(), std::size_t(0));
                    std::sort(ordered.begin(), ordered.end(),
                              [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
                    return ordered;
                });
    QModelIndexList after;
    for (std::size_t i = 0; i < found.size(); ++i)
        after.append(index(int(games_.rowOfFound(found[i])), before[int(i)].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GamesModel::resort()
{
    // Repeats the last accepted sort; a negative sortColumn_ means there is none to repeat.
    if (sortColumn_ >= 0)
        sort(sortColumn_, sortOrder_);
}

void GamesModel::clear()
{
    beginResetModel();
    // Freeing a million rows takes tens of milliseconds: another thread does it.
    auto old = std::make_shared<GameList>(std::exchange(games_, GameList{}));
    endResetModel();
    // mutable lets the task reset its own pointer, so the last reference is dropped on the pool
    // thread.
    QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
}

void GamesModel::append(const std::vector<pgnscan::GameRecord>& records)
{
    // beginInsertRows needs last >= first, so an empty batch must not reach it.
    if (records.empty())
        return;
    const int first = int(games_.size());
    // With 100 rows and 5 records, rows 100 to 104 are announced.
    beginInsertRows({}, first, first + int(records.size()) - 1);
    for (const auto& record : records)
        games_.append(record);
    endInsertRows();
}
