/*
 * Presents a GameList as a Qt table model, with one column for each of the list's columns and one
 * more for the opening, which is read from ListedGames. Rows follow the list's current order.
 * Games are also known by their found index, the order in which they were found, and the list maps
 * between the two with foundAt and rowOfFound. Sorting by a list column collates each distinct
 * text only once. Sorting by opening ranks games by ECO, then by name. Either sort keeps
 * persistent indexes on the same games. clear frees the old list on a pool thread, and rewritten
 * repaints one row in place.
 */
#include "programs/explorer/window/GamesModel.h"

#include "programs/explorer/logic/GameDate.h"
#include "programs/explorer/logic/ListedGames.h"
#include "lib/pgn_scan/GameRecord.h"

#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>
#include <tuple>
#include <utility>

GamesModel::GamesModel(const ListedGames& listed, QObject* parent) : QAbstractTableModel(parent), listed_(listed)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(true);  // round 10 after round 9
    // Only the opening column is marked changed when openings are named. An empty model is
    // skipped, since rowCount() - 1 would be -1 there.
    connect(&listed_, &ListedGames::openingsNamed, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, kOpeningColumn), index(rowCount() - 1, kOpeningColumn));
    });
}

int GamesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(games_.size());
}

int GamesModel::columnCount(const QModelIndex& parent) const
{
    // The list's own columns, then the opening column at kOpeningColumn.
    return parent.isValid() ? 0 : GameList::ColumnCount + 1;
}

QVariant GamesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == kOpeningColumn)
        return role == Qt::DisplayRole || role == Qt::ToolTipRole ? opening(index.row()) : QVariant();
    const auto column = GameList::Column(index.column());
    // The whole value in a tooltip: a narrow column cuts long names and sites.
    // Dates as people read them, as written in the tooltip; they sort as written, which is by time.
    if (role == Qt::DisplayRole && column == GameList::Date)
        return readableDate(QString::fromStdString(games_.text(std::size_t(index.row()), column)));
    // Tooltips carry the text as stored, so a date appears there as written. The number column
    // gets no tooltip.
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column != GameList::Number))
        return QString::fromStdString(games_.text(std::size_t(index.row()), column));
    if (role == Qt::TextAlignmentRole) {
        // The number and both Elo columns are aligned right, so their digits line up.
        const bool number = column == GameList::Number || column == GameList::WhiteElo || column == GameList::BlackElo;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

LongestTexts GamesModel::longestTexts(GameList::Column column) const
{
    LongestTexts longest;
    // The widest number is taken as the count of games, for example "12345" for 12345 games, the
    // highest row number shown.
    if (column == GameList::Number) {
        longest.add(QString::number(games_.size()));
        return longest;
    }
    // One flag for each distinct text in the pool, indexed by id. A text shared by thousands of
    // games is measured once.
    std::vector<bool> seen(games_.distinctTexts());
    for (std::size_t found = 0; found < games_.size(); ++found) {
        const StringPool::Id id = games_.idOf(found, column);
        if (seen[id])
            continue;
        seen[id] = true;
        const std::string_view text = games_.textOfId(id);
        const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
        // Dates are measured as they are shown, not as they are stored.
        longest.add(column == GameList::Date ? readableDate(shown) : shown);
    }
    return longest;
}

QVariant GamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // QT_TR_NOOP only marks the titles; tr translates one each time the header is asked for.
    static const char* const titles[GameList::ColumnCount + 1] = {
        QT_TR_NOOP("#"),    QT_TR_NOOP("White"),  QT_TR_NOOP("Elo"),  QT_TR_NOOP("Black"),
        QT_TR_NOOP("Elo"),  QT_TR_NOOP("Result"), QT_TR_NOOP("Date"), QT_TR_NOOP("Event"),
        QT_TR_NOOP("Site"), QT_TR_NOOP("Round"),  QT_TR_NOOP("ECO"),  QT_TR_NOOP("Opening")};
    return tr(titles[section]);
}

void GamesModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the table leaves both the order and the remembered column as they were.
    if (column < 0 || column > kOpeningColumn)
        return;
    // Remembered so that resort can sort again in the same way.
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes point at rows that are about to move. Each one is recorded as its found
    // index, which sorting does not change, and then mapped to its new row below.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> found;
    for (const QModelIndex& index : before)
        found.push_back(games_.foundAt(std::size_t(index.row())));
    if (column == kOpeningColumn)
        sortByOpening(order == Qt::AscendingOrder);
    else
        games_.sort(GameList::Column(column), order == Qt::AscendingOrder,
                    [this](const std::vector<std::string_view>& texts) {
                        // One collation key per distinct text: comparing keys is cheap, collating is not.
                        std::vector<QCollatorSortKey> keys;
                        keys.reserve(texts.size());
                        for (std::string_view text : texts)
                            keys.push_back(collator_.sortKey(QString::fromUtf8(text.data(), qsizetype(text.size()))));
                        std::vector<std::size_t> ordered(texts.size());
                        std::iota(ordered.begin(), ordered.end(), std::size_t(0));
                        // Orders the distinct texts by key, and GameList orders the games by that
                        // order. For example, the texts "b", "A", "a10", "a9" with
                        // case-insensitive numeric collation give [1, 3, 2, 0]: A, a9, a10, b.
                        std::sort(ordered.begin(), ordered.end(),
                                  [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
                        return ordered;
                    });
    QModelIndexList after;
    for (std::size_t i = 0; i < found.size(); ++i)
        after.append(index(int(games_.rowOfFound(found[i])), before[int(i)].column()));
    changePersistentIndexList(before, after);
    // Sent only after the persistent indexes point at the games' new rows.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// By ECO, then name.
bool byEcoThenName(const positions::OpeningName* a, const positions::OpeningName* b)
{
    // Compares eco first and looks at name only when eco is equal. Both are plain string
    // comparisons, not collated.
    return std::tie(a->eco, a->name) < std::tie(b->eco, b->name);
}

}  // namespace

void GamesModel::sortByOpening(bool ascending)
{
    // Games without a name, or not named yet, go last.
    const std::vector<const positions::OpeningName*>& openings = listed_.openings();
    std::vector<const positions::OpeningName*> distinct;
    for (const positions::OpeningName* name : openings)
        if (name)
            distinct.push_back(name);
    // Sorting the pointers and removing repeats leaves each name object once. Two objects with
    // equal ECO and name stay separate, but lower_bound finds the first of them, so they share a
    // rank.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::sort(distinct.begin(), distinct.end(), byEcoThenName);
    // Indexed by found index. For example, openings B90, C20, B90, none give ranks 0, 1, 0 and
    // INT64_MAX when ascending. Unnamed games get the rank at the far end of the direction, so
    // they stay last both ways. Games beyond openings() keep that rank too.
    std::vector<std::int64_t> rank(games_.size(), ascending ? INT64_MAX : INT64_MIN);
    for (std::size_t found = 0; found < openings.size(); ++found)
        if (openings[found])
            rank[found] =
                std::lower_bound(distinct.begin(), distinct.end(), openings[found], byEcoThenName) - distinct.begin();
    games_.sortByRank(rank, ascending);
}

QString GamesModel::opening(int row) const
{
    // Openings are kept by found index, so the row is turned into one first.
    return QString::fromStdString(openingOfFound(games_.foundAt(std::size_t(row))));
}

std::string GamesModel::openingOfFound(std::size_t found) const
{
    const positions::OpeningName* name = listed_.opening(found);
    // ECO and name joined by one space; empty text when the game has no name.
    return name ? name->eco + ' ' + name->name : std::string();
}

void GamesModel::resort()
{
    // sortColumn_ is -1 until a sort is asked for, and then there is nothing to redo.
    if (sortColumn_ >= 0)
        sort(sortColumn_, sortOrder_);
}

void GamesModel::clear()
{
    beginResetModel();
    // Freeing a million rows takes tens of milliseconds: another thread does it.
    auto old = std::make_shared<GameList>(std::exchange(games_, GameList{}));
    endResetModel();
    // The model holds a fresh empty list before endResetModel, so views never reach the old one.
    // The lambda holds the only pointer left to it, and reset frees it on the pool thread.
    QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
}

void GamesModel::append(const std::vector<pgn_scan::GameRecord>& records)
{
    // Empty input returns early, since beginInsertRows would otherwise get a last row below the
    // first.
    if (records.empty())
        return;
    // New rows go after the last one: with 10 rows and 3 records, rows 10 to 12 are inserted.
    const int first = int(games_.size());
    beginInsertRows({}, first, first + int(records.size()) - 1);
    for (const auto& record : records)
        games_.append(record);
    endInsertRows();
}

std::ptrdiff_t GamesModel::rewritten(const pgn_scan::GameRecord& game, std::int64_t shift)
{
    const std::ptrdiff_t found = games_.rewritten(game, shift);
    // A negative found index means the list holds no game with this text, so no row is repainted.
    // Otherwise every column of its row is repainted, and the found index goes back to the caller.
    if (found >= 0) {
        const int row = int(games_.rowOfFound(std::size_t(found)));
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    return found;
}
