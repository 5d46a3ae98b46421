/*
 * Shows the duplicate groups found for a list as a tree. Each group gets a header row naming the
 * players, the result and the copy count, with one child per game showing its number, event, site,
 * date and round. Activating a game row emits its found index, and the export button is enabled
 * only when groups exist.
 */
#include "explorer/RepeatsDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace {

// Holds a game's found index; only game rows have it, so activating a group row emits nothing.
constexpr int kFoundRole = Qt::UserRole;

// Reads a column's text for a found game through the list's string pool.
QString text(const GameList& list, std::size_t found, GameList::Column column)
{
    return QString::fromStdString(std::string(list.textOfId(list.idOf(found, column))));
}

}  // namespace

RepeatsDialog::RepeatsDialog(QWidget* parent)
    : QDialog(parent), summary_(new QLabel(this)), groups_(new QTreeWidget(this)),
      export_(new QPushButton(tr("&Export Without Repeats\u2026"), this))
{
    setWindowTitle(tr("Duplicates"));
    groups_->setColumnCount(5);
    groups_->setHeaderLabels({tr("Game"), tr("Event"), tr("Site"), tr("Date"), tr("Round")});
    groups_->header()->setStretchLastSection(false);
    groups_->setUniformRowHeights(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(groups_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("Two games are the same game when their players, result and moves are."), this),
                       1);
    buttons->addWidget(export_);
    layout->addLayout(buttons);
    resize(820, 480);

    const auto choose = [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kFoundRole).isValid())
            emit gameChosen(std::size_t(item->data(0, kFoundRole).toULongLong()));
    };
    connect(groups_, &QTreeWidget::itemActivated, this, choose);
    connect(export_, &QPushButton::clicked, this, &RepeatsDialog::exportWithoutRepeats);
}

void RepeatsDialog::showSearching()
{
    groups_->clear();
    export_->setEnabled(false);
    summary_->setText(tr("Looking for games that repeat one another\u2026"));
}

void RepeatsDialog::setRepeats(const GameList& list, const Repeats& repeats)
{
    groups_->clear();
    const QLocale locale;
    summary_->setText(
        repeats.groups == 0
            ? tr("No game of the %1 listed repeats another.").arg(locale.toString(qulonglong(list.size())))
            : tr("%1 games repeat an earlier one, in %2 groups.")
                  .arg(locale.toString(qulonglong(repeats.repeats)), locale.toString(qulonglong(repeats.groups))));
    export_->setEnabled(repeats.groups > 0);
    // Groups in the order of their first game; each game under its group.
    std::map<std::uint32_t, QTreeWidgetItem*> groupOf;
    QList<QTreeWidgetItem*> tops;
    for (std::size_t found = 0; found < repeats.firstOf.size(); ++found) {
        const std::uint32_t first = repeats.firstOf[found];
        // A game that is its own first is skipped here. It enters as child 0 when the first game
        // repeating it creates the group.
        if (first == found)
            continue;
        // A reference into the map, so creating the group stores it for later repeats.
        QTreeWidgetItem*& group = groupOf[first];
        if (!group) {
            group = new QTreeWidgetItem;
            group->setFirstColumnSpanned(true);
            tops.append(group);
            auto* firstGame = new QTreeWidgetItem(group);
            firstGame->setData(0, kFoundRole, qulonglong(first));
        }
        auto* game = new QTreeWidgetItem(group);
        game->setData(0, kFoundRole, qulonglong(found));
    }
    for (QTreeWidgetItem* group : tops) {
        // Child 0 is always the group's first game, added when the group was made.
        const std::size_t first = std::size_t(group->child(0)->data(0, kFoundRole).toULongLong());
        group->setText(0, tr("%1 \u2013 %2  %3  (%4 copies)")
                              .arg(text(list, first, GameList::White), text(list, first, GameList::Black),
                                   text(list, first, GameList::Result))
                              .arg(group->childCount()));
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* game = group->child(i);
            const std::size_t found = std::size_t(game->data(0, kFoundRole).toULongLong());
            // Shown numbers start from 1: the found index plus one.
            game->setText(0, tr("No. %1").arg(found + 1));
            game->setText(1, text(list, found, GameList::Event));
            game->setText(2, text(list, found, GameList::Site));
            game->setText(3, text(list, found, GameList::Date));
            game->setText(4, text(list, found, GameList::Round));
        }
    }
    groups_->addTopLevelItems(tops);
    groups_->expandAll();
    // Spanning takes effect only on items already in a tree, so it is set again after they are
    // added.
    for (QTreeWidgetItem* group : tops)
        group->setFirstColumnSpanned(true);
    // Only Event and Site are fitted to their contents.
    groups_->resizeColumnToContents(1);
    groups_->resizeColumnToContents(2);
}
