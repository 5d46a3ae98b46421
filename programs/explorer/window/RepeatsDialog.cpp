/*
 * Shows groups of repeated games in a two-level tree and lets the user open one game or ask for an
 * export without repeats. RepeatGroupsModel turns the Repeats result into two flat arrays, starts_
 * and members_, and builds its texts from the GameList only when the view asks for them. The
 * dialog goes through showSearching while the work runs, then through setRepeats or showFailure;
 * each of these resets the model. setRepeats keeps a pointer to the list, so the list must live
 * until the next such call. Activating a game row emits gameChosen with that game's found order.
 */
#include "programs/explorer/window/RepeatsDialog.h"

#include "programs/explorer/window/Sizing.h"
#include "programs/explorer/logic/GameDate.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The role under which a game row gives its found order; group rows give nothing for it, which is
// how activation tells the two kinds apart.
constexpr int kFoundRole = Qt::UserRole;

}  // namespace

// The groups as a tree of two levels, its texts taken from the list when
// shown: a file of a million games repeated in tens of thousands of groups
// costs a few bytes a game, not an item each.
class RepeatGroupsModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    void setGroups(const GameList* list, const Repeats& repeats)
    {
        beginResetModel();
        list_ = list;
        // Groups in the order of their first game; each group's games in found order.
        const std::size_t games = repeats.firstOf.size();
        // Maps a first game's found order to its group number; UINT32_MAX marks a game that no
        // later game repeats.
        std::vector<std::uint32_t> groupOfFirst(games, UINT32_MAX);
        std::vector<std::uint32_t> sizes;
        for (std::size_t found = 0; found < games; ++found) {
            const std::uint32_t first = repeats.firstOf[found];
            // A game whose first is itself opens no group: it only counts once a later game points
            // back to it.
            if (first == found)
                continue;
            if (groupOfFirst[first] == UINT32_MAX) {
                // Groups are numbered in the order their first repeat is met. Example: firstOf
                // {0,1,0,3,1,0} makes game 0 group 0 at found 2 and game 1 group 1 at found 4,
                // giving sizes {3,2}.
                groupOfFirst[first] = std::uint32_t(sizes.size());
                sizes.push_back(1);  // the first game
            }
            ++sizes[groupOfFirst[first]];
        }
        // Prefix sums: sizes {3,2} give starts_ {0,3,5}, whose last entry is the count of all
        // members.
        starts_.assign(1, 0);
        for (const std::uint32_t size : sizes)
            starts_.push_back(starts_.back() + size);
        members_.assign(starts_.back(), 0);
        // Holds the next free slot of each group. A second walk in found order keeps each group's
        // games in found order; the example yields members_ {0,2,5,1,4}, and game 3, which stands
        // alone, is left out.
        std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
        for (std::size_t found = 0; found < games; ++found) {
            const std::uint32_t group = groupOfFirst[repeats.firstOf[found]];
            if (group != UINT32_MAX)
                members_[filled[group]++] = std::uint32_t(found);
        }
        endResetModel();
    }
    // starts_ always holds one more entry than there are groups, so an empty model reports 0.
    int groups() const { return int(starts_.size()) - 1; }
    // The games of the groups, each in found order (from 0), group after group.
    const std::vector<std::uint32_t>& members() const { return members_; }
    const GameList* list() const { return list_; }

    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return std::max(0, groups());
        // Only a group row in column 0 has children, as many as its span in starts_; game rows are
        // leaves.
        return parent.internalId() == 0 && parent.column() == 0
                   ? int(starts_[std::size_t(parent.row()) + 1] - starts_[std::size_t(parent.row())])
                   : 0;
    }
    int columnCount(const QModelIndex&) const override { return 5; }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (!hasIndex(row, column, parent))
            return {};
        // internalId carries the parent: 0 for a group row, and the group's row plus one for a
        // game row, so parent() can rebuild it without storing any items.
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.internalId() == 0 ? QModelIndex() : createIndex(int(child.internalId() - 1), 0, quintptr(0));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const char* names[] = {"Game", "Event", "Site", "Date", "Round"};
        return RepeatsDialog::tr(names[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !list_)
            return {};
        if (index.internalId() == 0) {
            if (role != Qt::DisplayRole || index.column() != 0)
                return {};
            const std::size_t group = std::size_t(index.row());
            // A group's title comes from its first member, which is its lowest found order because
            // members keep found order. The copy count is the group's whole span, that game
            // included.
            const std::size_t first = members_[starts_[group]];
            return RepeatsDialog::tr("%1 \u2013 %2  %3  (%4 copies)")
                .arg(text(first, GameList::White), text(first, GameList::Black), text(first, GameList::Result))
                .arg(starts_[group + 1] - starts_[group]);
        }
        // A game row's id minus one is its group, and its row is the offset within that group's
        // members.
        const std::size_t found = members_[starts_[index.internalId() - 1] + std::size_t(index.row())];
        if (role == kFoundRole)
            return qulonglong(found);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            // Shown numbers count from 1; found orders count from 0.
            return RepeatsDialog::tr("No. %1").arg(found + 1);
        case 1:
            return text(found, GameList::Event);
        case 2:
            return text(found, GameList::Site);
        case 3:
            return readableDate(text(found, GameList::Date));
        default:
            return text(found, GameList::Round);
        }
    }

private:
    QString text(std::size_t found, GameList::Column column) const
    {
        // Every text goes through the list's pool: idOf gives the id of that game's value in the
        // column, and textOfId gives its text.
        return QString::fromStdString(std::string(list_->textOfId(list_->idOf(found, column))));
    }

    const GameList* list_ = nullptr;
    std::vector<std::uint32_t> starts_{0};  // where each group's games start in members_
    std::vector<std::uint32_t> members_;    // found orders, group by group
};

RepeatsDialog::RepeatsDialog(QWidget* parent)
    : QDialog(parent), summary_(new QLabel(this)), groups_(new QTreeView(this)), model_(new RepeatGroupsModel(this)),
      export_(new QPushButton(tr("&Export Without Repeats\u2026"), this))
{
    setWindowTitle(tr("Duplicates"));
    groups_->setModel(model_);
    // With uniform heights the view can skip measuring each row, which matters with tens of
    // thousands of groups.
    groups_->setUniformRowHeights(true);
    groups_->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(groups_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("Two games are the same game when their players, result and moves are."), this),
                       1);
    buttons->addWidget(export_);
    layout->addLayout(buttons);
    resize(boundedToScreen(*this, QSize(820, 480)));
    sizeColumns();

    connect(groups_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        // Column 0 carries the found order, so activating any column of a row works; group rows
        // give no valid value and emit nothing.
        const QVariant found = index.siblingAtColumn(0).data(kFoundRole);
        if (found.isValid())
            emit gameChosen(std::size_t(found.toULongLong()));
    });
    connect(export_, &QPushButton::clicked, this, &RepeatsDialog::exportWithoutRepeats);
}

void RepeatsDialog::showSearching()
{
    // An empty list and an empty Repeats clear the tree, so no group from an earlier result stays
    // on screen during the search.
    model_->setGroups(nullptr, {});
    sizeColumns();
    export_->setEnabled(false);
    summary_->setText(tr("Looking for games that repeat one another\u2026"));
}

void RepeatsDialog::showFailure(const QString& why)
{
    // Unlike showSearching, this leaves the column widths as they were.
    model_->setGroups(nullptr, {});
    export_->setEnabled(false);
    summary_->setText(why);
}

void RepeatsDialog::setRepeats(const GameList& list, const Repeats& repeats)
{
    const QLocale locale;
    // Counts are written in the user's locale, with its digit grouping.
    summary_->setText(
        repeats.groups == 0
            ? tr("No game of the %1 listed repeats another.").arg(locale.toString(qulonglong(list.size())))
            : tr("%1 games repeat an earlier one, in %2 groups.")
                  .arg(locale.toString(qulonglong(repeats.repeats)), locale.toString(qulonglong(repeats.groups))));
    // Export needs at least one group; with none, the summary already says that no game repeats.
    export_->setEnabled(repeats.groups > 0);
    model_->setGroups(&list, repeats);
    // Group rows span all columns, so their long title is not cut to the width of the first
    // column.
    for (int group = 0; group < model_->groups(); ++group)
        groups_->setFirstColumnSpanned(group, {}, true);
    // Groups open when there are few; a large file's are opened one by one.
    if (model_->groups() <= 200)
        groups_->expandAll();
    sizeColumns();
}

void RepeatsDialog::sizeColumns()
{
    // Each column as wide as its widest value, the game's number after the
    // tree's indentation; a long event or site is cut beyond a width that
    // keeps the other columns in sight, and whole in the list's tooltip.
    const GameList* list = model_->list();
    // With no list or no members there is nothing to measure, as while searching or when no game
    // repeats.
    if (!list || model_->members().empty()) {
        // Nothing to measure: the widths a usual game's values take.
        const int letter = fontMetrics().averageCharWidth();
        const int usual[] = {12 * letter, 30 * letter, 24 * letter, 16 * letter, 6 * letter};
        for (int column = 0; column < 5; ++column)
            groups_->setColumnWidth(column, std::max(usual[column], headerWidth(*groups_->header(), column)));
        return;
    }
    // Each text once, however many games repeat it.
    std::uint32_t last = 0;
    const GameList::Column columns[] = {GameList::Event, GameList::Site, GameList::Date, GameList::Round};
    // One row of flags per measured column, indexed by pool id and sized by distinctTexts so that
    // every id fits.
    std::vector<std::vector<bool>> seen(4, std::vector<bool>(list->distinctTexts()));
    LongestTexts longest[4];
    for (const std::uint32_t found : model_->members()) {
        // The largest found order gives the widest number column 0 will show.
        last = std::max(last, found);
        for (int i = 0; i < 4; ++i) {
            const StringPool::Id id = list->idOf(found, columns[i]);
            if (seen[std::size_t(i)][id])
                continue;
            seen[std::size_t(i)][id] = true;
            const std::string_view view = list->textOfId(id);
            const QString text = QString::fromUtf8(view.data(), qsizetype(view.size()));
            // Dates are measured as shown, after readableDate, not as stored.
            longest[i].add(columns[i] == GameList::Date ? readableDate(text) : text);
        }
    }
    // Event and Site are capped at 34 average characters; Date and Round are not capped.
    const int widest = 34 * fontMetrics().averageCharWidth();
    // With the root decorated, a game row sits two indentations in; otherwise one.
    const int games = groups_->indentation() * (groups_->rootIsDecorated() ? 2 : 1);  // a group's games are one level in
    const int widths[] = {games + cellWidth(*groups_, tr("No. %1").arg(last + 1)),
                          std::min(longest[0].widthIn(*groups_), widest),
                          std::min(longest[1].widthIn(*groups_), widest), longest[2].widthIn(*groups_),
                          longest[3].widthIn(*groups_)};
    for (int column = 0; column < 5; ++column)
        groups_->setColumnWidth(column, std::max(widths[column], headerWidth(*groups_->header(), column)));
}
