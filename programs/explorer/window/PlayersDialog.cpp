/*
 * A dialog that lists players in a sortable, filterable table and shows a card for the current row
 * beside or under it. setPlayers builds a fresh QStandardItemModel behind the proxy shown_, then
 * sizeToPlayers measures each column's widest text and, the first time only, sizes the window and
 * chooses the splitter's orientation. fitColumns squeezes those widths into the viewport. The
 * viewport's resize events refit them while widthsOurs_ says the user has set no width. Rows reach
 * players_ through kIndexRole, so the card and the chosen player stay right under any sort or
 * filter.
 */
#include "programs/explorer/window/PlayersDialog.h"

#include "programs/explorer/window/Sizing.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

enum Column { Name, Games, White, Black, Score, First, Last, Elo, Spellings, ColumnCount };
// Roles above Qt::UserRole, which holds each cell's sort value.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole + 2;  // the row's place in the players given

QString scoreCells(const players::Score& score)
{
    // One score as three cells: e.g. 10 games with 6 wins, 2 draws and 2 losses read "10", "+6 =2
    // −2" and the percent with one decimal.
    return QStringLiteral("<td align=right>%1</td><td align=right>+%2 =%3 \u2212%4</td><td align=right>%5%</td>")
        .arg(score.games)
        .arg(score.wins)
        .arg(score.draws)
        .arg(score.losses)
        .arg(score.percent(), 0, 'f', 1);
}

QString cardHtml(const players::Player& player, const players::PlayerCard& card)
{
    // Names, openings and opponents are escaped, since they go into HTML.
    QString html = QStringLiteral("<h3>%1</h3>").arg(QString::fromStdString(player.name).toHtmlEscaped());
    html += QStringLiteral("<table cellspacing=0 cellpadding=2>");
    html += QStringLiteral("<tr><th align=left>%1</th><th>%2</th><th></th><th>%3</th></tr>")
                .arg(PlayersDialog::tr("Score"), PlayersDialog::tr("Games"), PlayersDialog::tr("Points"));
    html += QStringLiteral("<tr><td>%1</td>%2</tr>").arg(PlayersDialog::tr("As White"), scoreCells(card.asWhite));
    html += QStringLiteral("<tr><td>%1</td>%2</tr>").arg(PlayersDialog::tr("As Black"), scoreCells(card.asBlack));
    // One row per entry of byYear, in that container's order.
    for (const auto& [year, score] : card.byYear)
        html += QStringLiteral("<tr><td>%1</td>%2</tr>").arg(year).arg(scoreCells(score));
    html += QStringLiteral("</table>");
    if (!card.openings.empty()) {
        html += QStringLiteral("<h4>%1</h4><table cellspacing=0 cellpadding=2>").arg(PlayersDialog::tr("Openings"));
        for (const auto& [opening, games] : card.openings)
            html += QStringLiteral("<tr><td align=right>%1</td><td>%2</td></tr>")
                        .arg(games)
                        .arg(QString::fromStdString(opening).toHtmlEscaped());
        html += QStringLiteral("</table>");
    }
    if (!card.opponents.empty()) {
        html += QStringLiteral("<h4>%1</h4><table cellspacing=0 cellpadding=2>").arg(PlayersDialog::tr("Opponents"));
        for (const auto& [name, score] : card.opponents)
            html += QStringLiteral("<tr><td>%1</td>%2</tr>")
                        .arg(QString::fromStdString(name).toHtmlEscaped(), scoreCells(score));
        html += QStringLiteral("</table>");
    }
    return html;
}

// A cell whose text is shown but whose sort value is the number, so "9" sorts below "10" rather
// than after it.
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
      shown_(new QSortFilterProxyModel(this)), card_(new QTextBrowser(this))
{
    setWindowTitle(tr("Players"));
    filter_->setPlaceholderText(tr("Filter: part of any spelling"));
    filter_->setClearButtonEnabled(true);
    shown_->setSourceModel(model_);
    // Sorting goes by Qt::UserRole: numbers for counts and years, lower-cased text for the name
    // and the spellings.
    shown_->setSortRole(Qt::UserRole);
    shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The filter text is matched against the Spellings cell only, ignoring case.
    shown_->setFilterKeyColumn(Spellings);
    table_->setModel(shown_);
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // Rows a few pixels taller than the font, rather than the style's default height.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);

    card_->setPlaceholderText(tr("Choose a player to see the card."));
    split_ = new QSplitter(this);
    split_->setChildrenCollapsible(false);
    split_->addWidget(table_);
    split_->addWidget(card_);
    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(split_, 1);
    layout->addWidget(new QLabel(tr("Enter or a double click lists the player's games, in every spelling."), this));
    // Watched for its resize, on which the widths are refit.
    table_->viewport()->installEventFilter(this);
    // The last column stretches with the table: only another's width is the user's.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // fitting_ marks widths set by fitColumns, so only a drag by the user on a column other
        // than the stretching last one clears widthsOurs_.
        if (!fitting_ && column != Spellings)
            widthsOurs_ = false;
    });

    connect(filter_, &QLineEdit::textChanged, shown_, &QSortFilterProxyModel::setFilterFixedString);
    connect(table_, &QTableView::doubleClicked, this, &PlayersDialog::choose);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PlayersDialog::showCard);
    auto* enter = new QAction(table_);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter acts only while the table has focus, so Enter in the filter field does not choose a
    // row.
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, this, [this] { choose(table_->currentIndex()); });
    table_->addAction(enter);
}

void PlayersDialog::setPlayers(const std::vector<players::Player>& players, CardOf cardOf)
{
    // Kept by copy: showCard and choose index players_ after this call returns.
    players_ = players;
    cardOf_ = std::move(cardOf);
    card_->clear();
    // Filled apart from the view: a view that sorts as each cell arrives takes
    // quadratic time over thousands of players.
    auto* model = new QStandardItemModel(int(players.size()), ColumnCount, this);
    model->setHorizontalHeaderLabels({tr("Player"), tr("Games"), tr("White"), tr("Black"), tr("Score"), tr("First"),
                                      tr("Last"), tr("Elo"), tr("Spellings")});
    for (int row = 0; row < int(players.size()); ++row) {
        const players::Player& p = players[std::size_t(row)];
        auto* name = new QStandardItem(QString::fromStdString(p.name));
        // Sorted by the lower-cased name, so case does not split the order.
        name->setData(QString::fromStdString(p.name).toLower(), Qt::UserRole);
        name->setData(QString::fromStdString(p.key), kKeyRole);
        // The row in players, kept on the item, maps a sorted or filtered row back to its player.
        name->setData(row, kIndexRole);
        model->setItem(row, Name, name);
        model->setItem(row, Games, number(double(p.games), QString::number(p.games)));
        model->setItem(row, White, number(double(p.asWhite), QString::number(p.asWhite)));
        model->setItem(row, Black, number(double(p.asBlack), QString::number(p.asBlack)));
        // Shown with one decimal and a percent sign, e.g. "62.5%", while sorted by the number
        // itself.
        model->setItem(row, Score, number(p.score(), QStringLiteral("%1%").arg(p.score(), 0, 'f', 1)));
        // A zero year or Elo shows as an empty cell, yet still sorts as 0, below every known
        // value.
        model->setItem(row, First, number(p.firstYear, p.firstYear ? QString::number(p.firstYear) : QString()));
        model->setItem(row, Last, number(p.lastYear, p.lastYear ? QString::number(p.lastYear) : QString()));
        model->setItem(row, Elo, number(p.highestElo, p.highestElo ? QString::number(p.highestElo) : QString()));
        QStringList spellings;
        for (const auto& [spelling, games] : p.spellings)
            spellings.append(QStringLiteral("%1 (%2)").arg(QString::fromStdString(spelling)).arg(games));
        auto* all = new QStandardItem(spellings.join(QStringLiteral("; ")));
        // Filtering matches the displayed text, not this sort value; the lower case only orders
        // the column.
        all->setData(all->text().toLower(), Qt::UserRole);
        // The tooltip lists one spelling per line, whole, for when the column cuts the joined
        // text.
        all->setToolTip(spellings.join(QLatin1Char('\n')));
        model->setItem(row, Spellings, all);
    }
    // The proxy moves to the new model before the old one is deleted, so it never points at a
    // deleted model.
    shown_->setSourceModel(model);
    delete model_;
    model_ = model;
    // Most games first on each new list.
    table_->sortByColumn(Games, Qt::DescendingOrder);
    sizeToPlayers();
}

void PlayersDialog::sizeToPlayers()
{
    // One collector per column, fed every cell's text to find the widest.
    std::vector<LongestTexts> longest(ColumnCount);
    for (int row = 0; row < model_->rowCount(); ++row)
        for (int column = 0; column < ColumnCount; ++column)
            longest[std::size_t(column)].add(model_->item(row, column)->text());
    wanted_.assign(ColumnCount, 0);
    for (int column = 0; column < ColumnCount; ++column)
        wanted_[std::size_t(column)] =
            std::max(headerWidth(*table_->horizontalHeader(), column), longest[std::size_t(column)].widthIn(*table_));
    // A name or spellings beyond this are cut (the name is whole in the card,
    // the spellings in their tooltip): the other columns stay in sight.
    const int widest = 22 * fontMetrics().averageCharWidth();
    wanted_[Name] = std::min(wanted_[Name], widest + widest / 2);
    wanted_[Spellings] = std::min(wanted_[Spellings], widest);
    // The window is sized once; later lists keep the size the user may have given it.
    if (!sized_) {
        sized_ = true;
        // The table whole beside the card where the screen is wide enough, else the card under it.
        const int frame = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width() + 4;
        int table = frame;
        for (const int width : wanted_)
            table += width;
        // The card gets room for about 56 average characters.
        const int card = 56 * fontMetrics().averageCharWidth();
        const QMargins margins = layout()->contentsMargins();
        const int around = margins.left() + margins.right() + split_->handleWidth();
        const QSize room = boundedToScreen(*this, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Beside only when table, card, margins and splitter handle all fit the screen's width.
        const bool beside = table + card + around <= room.width();
        split_->setOrientation(beside ? Qt::Horizontal : Qt::Vertical);
        const QSize wanted = beside ? QSize(table + card + around, 600) : QSize(table + around, 760);
        resize(wanted.boundedTo(room));
        // The splitter's split: table and card at their own widths when beside; when stacked, e.g.
        // a height of 700 gives 420 to the table and 280 to the card.
        split_->setSizes(beside ? QList<int>{table, card} : QList<int>{height() * 3 / 5, height() * 2 / 5});
    }
    fitColumns();
}

void PlayersDialog::fitColumns()
{
    // Nothing to fit before setPlayers has measured a list.
    if (wanted_.empty())
        return;
    // The spellings take what is left (the table's last column stretches), and give up their width first.
    std::vector<int> ranks(ColumnCount, -1);
    ranks[Spellings] = 0;
    ranks[Name] = 1;
    const std::vector<int> widths =
        widthsFitting(wanted_, table_->viewport()->width(), 10 * fontMetrics().averageCharWidth(), ranks);
    // Set around the resizes so the sectionResized handler does not count them as the user's.
    fitting_ = true;
    for (int column = 0; column < ColumnCount; ++column)
        table_->setColumnWidth(column, widths[std::size_t(column)]);
    fitting_ = false;
    // After a fit the widths are again the dialog's own, so later resizes refit them.
    widthsOurs_ = true;
}

bool PlayersDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The widths follow the table's, unless the user set one; a table made
    // narrower than its columns narrows them rather than hide the last ones.
    if (watched == table_->viewport() && event->type() == QEvent::Resize &&
        (widthsOurs_ || table_->horizontalHeader()->length() > table_->viewport()->width()))
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

void PlayersDialog::showCard(const QModelIndex& index)
{
    // No row, or no way to build a card, leaves the card empty.
    if (!index.isValid() || !cardOf_)
        return card_->clear();
    // index is a row of the proxy; the Name cell of that row carries the player's place in
    // players_.
    const int row = shown_->data(shown_->index(index.row(), Name), kIndexRole).toInt();
    const players::Player& player = players_[std::size_t(row)];
    // The card is built from all players, passed along with the one chosen.
    card_->setHtml(cardHtml(player, cardOf_(players_, player)));
}

int PlayersDialog::shownRows() const
{
    // Rows left after the filter.
    return shown_->rowCount();
}

void PlayersDialog::choose(const QModelIndex& index)
{
    // Enter with no current row gives an invalid index and chooses nothing.
    if (!index.isValid())
        return;
    // The same mapping as showCard, so a double click or Enter on a filtered, sorted row names the
    // right player.
    const int row = shown_->data(shown_->index(index.row(), Name), kIndexRole).toInt();
    emit playerChosen(players_[std::size_t(row)]);
}
