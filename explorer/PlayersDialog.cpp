/*
 * Lists players in a standard item model behind a sort-filter proxy. Each cell keeps its sort
 * value in Qt::UserRole, the filter matches the spellings column, and the player's key rides in
 * kKeyRole on the name cell. setPlayers builds a whole new model, swaps it in and sorts by games;
 * choose() maps a proxy row to that key and emits it.
 */
#include "explorer/PlayersDialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column order of the table; ColumnCount is the number of columns.
enum Column { Name, Games, White, Black, Score, First, Last, Elo, Spellings, ColumnCount };
// Holds the player's key on the name cell, apart from the UserRole sort value.
constexpr int kKeyRole = Qt::UserRole + 1;

// A right-aligned cell that shows text but sorts by the number, so 9 comes before 10 and a blank
// year sorts as 0.
QStandardItem* number(double value, const QString& shown)
{
    auto* item = new QStandardItem(shown);
    item->setData(value, Qt::UserRole);  // sorted as a number
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

PlayersDialog::PlayersDialog(QWidget* parent)
    : QDialog(parent), filter_(new QLineEdit(this)), table_(new QTableView(this)), model_(new QStandardItemModel(this)),
      shown_(new QSortFilterProxyModel(this))
{
    setWindowTitle(tr("Players"));
    filter_->setPlaceholderText(tr("Filter: part of any spelling"));
    filter_->setClearButtonEnabled(true);
    shown_->setSourceModel(model_);
    // The proxy sorts by the UserRole values, not by the shown text.
    shown_->setSortRole(Qt::UserRole);
    shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Typing filters on the joined spellings, so any spelling of a name finds the player.
    shown_->setFilterKeyColumn(Spellings);
    table_->setModel(shown_);
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(table_, 1);
    layout->addWidget(new QLabel(tr("Enter or a double click lists the player's games, in every spelling."), this));
    resize(760, 520);

    // A fixed string: the typed text is matched literally, not as a pattern.
    connect(filter_, &QLineEdit::textChanged, shown_, &QSortFilterProxyModel::setFilterFixedString);
    connect(table_, &QTableView::doubleClicked, this, &PlayersDialog::choose);
    auto* enter = new QAction(table_);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Active only while the table has focus, so Enter in the filter field does not choose a row.
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, this, [this] { choose(table_->currentIndex()); });
    table_->addAction(enter);
}

void PlayersDialog::setPlayers(const std::vector<players::Player>& players)
{
    // Filled apart from the view: a view that sorts as each cell arrives takes
    // quadratic time over thousands of players.
    auto* model = new QStandardItemModel(int(players.size()), ColumnCount, this);
    model->setHorizontalHeaderLabels({tr("Player"), tr("Games"), tr("White"), tr("Black"), tr("Score"), tr("First"),
                                      tr("Last"), tr("Elo"), tr("Spellings")});
    for (int row = 0; row < int(players.size()); ++row) {
        const players::Player& p = players[std::size_t(row)];
        auto* name = new QStandardItem(QString::fromStdString(p.name));
        // Names sort by their lowercase form, so case does not split the order.
        name->setData(QString::fromStdString(p.name).toLower(), Qt::UserRole);
        name->setData(QString::fromStdString(p.key), kKeyRole);
        model->setItem(row, Name, name);
        model->setItem(row, Games, number(double(p.games), QString::number(p.games)));
        model->setItem(row, White, number(double(p.asWhite), QString::number(p.asWhite)));
        model->setItem(row, Black, number(double(p.asBlack), QString::number(p.asBlack)));
        // The score is shown with one decimal and a percent sign, and sorted by the number.
        model->setItem(row, Score, number(p.score(), QStringLiteral("%1%").arg(p.score(), 0, 'f', 1)));
        model->setItem(row, First, number(p.firstYear, p.firstYear ? QString::number(p.firstYear) : QString()));
        model->setItem(row, Last, number(p.lastYear, p.lastYear ? QString::number(p.lastYear) : QString()));
        model->setItem(row, Elo, number(p.highestElo, p.highestElo ? QString::number(p.highestElo) : QString()));
        QStringList spellings;
        for (const auto& [spelling, games] : p.spellings)
            spellings.append(QStringLiteral("%1 (%2)").arg(QString::fromStdString(spelling)).arg(games));
        auto* all = new QStandardItem(spellings.join(QStringLiteral("; ")));
        all->setData(all->text().toLower(), Qt::UserRole);
        // The tooltip puts one spelling on each line.
        all->setToolTip(spellings.join(QLatin1Char('\n')));
        model->setItem(row, Spellings, all);
    }
    // The proxy moves to the new model before the old one is deleted, so it never points at a
    // freed model.
    shown_->setSourceModel(model);
    delete model_;
    model_ = model;
    table_->setColumnWidth(Name, 200);
    // Games through Elo, the number columns, get a fixed narrow width; Spellings, the last
    // section, stretches.
    for (int column = Games; column < Spellings; ++column)
        table_->setColumnWidth(column, 64);
    // Most games first.
    table_->sortByColumn(Games, Qt::DescendingOrder);
}

int PlayersDialog::shownRows() const
{
    return shown_->rowCount();
}

void PlayersDialog::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The row is a proxy row, and the key is read from the proxy's name cell on that row, so
    // sorting and filtering do not change which player is chosen.
    const QModelIndex name = shown_->index(index.row(), Name);
    emit playerChosen(shown_->data(name, kKeyRole).toString().toStdString());
}
