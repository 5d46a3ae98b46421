/*
 * Shows an opening tree in a table. showTree starts a BackgroundJob, with one idle-priority
 * helper, that runs buildTree over a snapshot of the games. Each TreeProgress it reports goes to
 * showProgress, which rebuilds every row, widens Move and Games when needed, refits the columns
 * and moves the progress bar, and emits treeFinished once every game is counted. showNothing
 * cancels the job and clears the table. Column widths are measured once into widths_. fitColumns
 * hides or shows the optional columns by the viewport's width, after each update and on each
 * resize of the viewport. Enter and double clicks go through chooseRow, which emits moveChosen
 * only for playable moves.
 */
#include "programs/explorer/window/TreePane.h"

#include "lib/positions/OpeningNames.h"
#include "programs/explorer/window/Sizing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The order matches the header labels and the `widest` lists in the constructor; ColumnCount,
// last, is the number of columns.
enum Column { Move, Games, Share, Results, Score, Draws, Elo, Perf, AverageYear, Year, ColumnCount };
// The columns a narrow pane leaves out, the last of them first, so that the
// bar keeps room enough to be read.
constexpr Column kOptional[] = {Perf, Draws, AverageYear};
// Pixels left for the Results bar before any optional column is shown.
constexpr int kBarRoom = 60;
// The counts sit in their own role, not as display text, so only ResultBar draws them.
constexpr int kResultsRole = Qt::UserRole + 1;  // {white, draws, black} of a row

// White's wins, the draws and Black's wins as one bar, in proportion.
class ResultBar : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Painting with an empty index draws the cell's background and selection, but none of the
        // item's own data.
        QStyledItemDelegate::paint(painter, option, {});
        const QVariantList counts = index.data(kResultsRole).toList();
        // A cell without three counts, or with all three zero, stays plain.
        if (counts.size() != 3)
            return;
        const double total = counts[0].toDouble() + counts[1].toDouble() + counts[2].toDouble();
        if (total <= 0)
            return;
        // The bar is inset 3 pixels at the sides and 5 at top and bottom.
        const QRectF bar = QRectF(option.rect).adjusted(3, 5, -3, -5);
        const QColor colours[] = {QColor(0xf4, 0xf4, 0xf0), QColor(0x9a, 0x9a, 0x9a), QColor(0x30, 0x30, 0x30)};
        double x = bar.left();
        painter->save();
        for (int i = 0; i < 3; ++i) {
            // Counts 5, 3 and 2 on a 100-pixel bar give segments of 50, 30 and 20, each starting
            // where the last ended.
            const double width = bar.width() * counts[i].toDouble() / total;
            painter->fillRect(QRectF(x, bar.top(), width, bar.height()), colours[i]);
            x += width;
        }
        painter->setPen(QColor(0x60, 0x60, 0x60));
        painter->drawRect(bar);
        painter->restore();
    }
};

// The second core's share of the games at idle priority: it takes what the window leaves.
JobOptions helpedAtIdle()
{
    JobOptions options;
    options.helpers = 1;
    options.helperPriority = QThread::IdlePriority;
    return options;
}

QTableWidgetItem* numberItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

TreePane::TreePane(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), table_(new QTableWidget(0, ColumnCount, this)),
      progress_(new QProgressBar(this)), building_(helpedAtIdle())
{
    title_->setWordWrap(true);
    table_->setHorizontalHeaderLabels({tr("Move"), tr("Games"), tr("Share"), tr("Results"), tr("Score"), tr("Draws"),
                                       tr("Elo"), tr("Perf"), tr("Avg year"), tr("Year")});
    table_->horizontalHeaderItem(Results)->setToolTip(tr("White's wins, draws and Black's wins"));
    table_->horizontalHeaderItem(Score)->setToolTip(tr("White's score"));
    table_->horizontalHeaderItem(Draws)->setToolTip(tr("Draws in percent of the finished games"));
    table_->horizontalHeaderItem(Elo)->setToolTip(tr("The average Elo of the side to move"));
    table_->horizontalHeaderItem(Perf)->setToolTip(
        tr("The performance of the side to move: its opponents' average Elo and what its score gives by FIDE's "
           "table, over the games with a result and the opponent's Elo"));
    table_->horizontalHeaderItem(AverageYear)->setToolTip(tr("The average year of the games"));
    table_->horizontalHeaderItem(Year)->setToolTip(tr("The last year the move was played"));
    // A fixed row height of one line plus 6 pixels, so no row is measured.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setItemDelegateForColumn(Results, new ResultBar(table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // Widths from the widest value each column can hold, set without measuring
    // the rows: sizing columns to their contents at every update of a growing
    // tree costs the window time. Move and Games widen when a tree needs it.
    const QString percent = QStringLiteral("100.0%"), fourDigits = QStringLiteral("0000");
    // The widest text each column can hold: a long SAN move or "(end)", a five-digit count in the
    // locale's form, a full percentage, four digits. Results has none, as it stretches.
    const QStringList widest[ColumnCount] = {{QStringLiteral("exd8=Q+"), QStringLiteral("(end)")},
                                             {QLocale().toString(99999)},
                                             {percent},
                                             {},
                                             {percent},
                                             {percent},
                                             {fourDigits},
                                             {fourDigits},
                                             {fourDigits},
                                             {fourDigits}};
    widths_.assign(ColumnCount, 0);
    for (int column = 0; column < ColumnCount; ++column)
        if (column != Results)
            table_->setColumnWidth(column, widths_[std::size_t(column)] = widthFor(column, widest[column]));
    // Resizes of the viewport, the table's visible area, reach eventFilter and refit the columns.
    table_->viewport()->installEventFilter(this);
    table_->horizontalHeader()->setSectionResizeMode(Results, QHeaderView::Stretch);
    progress_->setMaximumHeight(6);
    progress_->setTextVisible(false);
    QSizePolicy keepsRoom = progress_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);  // showing and hiding it lays out nothing again
    progress_->setSizePolicy(keepsRoom);
    progress_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(title_);
    layout->addWidget(progress_);
    layout->addWidget(table_, 1);

    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    auto* enter = new QAction(table_);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Return and Enter act only while the table has focus.
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, this, [this] { chooseRow(table_->currentRow()); });
    table_->addAction(enter);

    // Every report of the job goes to showProgress.
    building_.onResult([this](const TreeProgress& progress) { showProgress(progress); });
    showNothing(tr("Open a file: the moves played from the board's position in its games show here."));
}

void TreePane::showTree(const std::shared_ptr<const ListSnapshot>& games, const chess::Position& position,
                        KeptMoves kept, bool indexed)
{
    const positions::OpeningName* name = positions::OpeningNames::builtIn().of(position);
    // The name is escaped because showProgress puts it into the rich-text title.
    positionName_ = name ? QStringLiteral("%1 %2").arg(QString::fromStdString(name->eco),
                                                        QString::fromStdString(name->name).toHtmlEscaped())
                         : QString();
    // The bar counts in thousandths, as showProgress sets it.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->show();
    // Kept moves are per game of a list, so a count other than the snapshot's means another list,
    // and the tree is built without them.
    if (kept && kept->size() != games->places.size())
        kept.reset();  // of another list
    // The lambda holds its own shared_ptr and copies, so the snapshot stays alive while the job
    // runs.
    building_.start([games, position, kept, indexed](JobRun<TreeProgress>& run) {
        buildTree(run, *games, position, kept.get(), indexed);
    });
}

void TreePane::showNothing(const QString& why)
{
    building_.cancel();
    lines_.clear();
    table_->setRowCount(0);
    progress_->hide();
    // Escaped, because the same label shows rich text from showProgress, so the reason shows as
    // typed.
    title_->setText(why.toHtmlEscaped());
}

void TreePane::showProgress(const TreeProgress& progress)
{
    // An error replaces the tree with its message and stops the build.
    if (!progress.error.isEmpty())
        return showNothing(progress.error);
    // Each progress carries the whole tree so far, so the table is rebuilt from it rather than
    // appended to.
    lines_ = progress.lines;
    fromIndex_ = progress.fromIndex;
    const QLocale locale;
    QString title = positionName_.isEmpty() ? QString() : QStringLiteral("<b>%1</b><br>").arg(positionName_);
    title += progress.reached == 1 ? tr("1 game reaches this position")
                                   : tr("%1 games reach this position").arg(locale.toString(qulonglong(progress.reached)));
    // The title is set only when it changes, so reports that change nothing leave the label alone.
    if (title != title_->text())
        title_->setText(title);

    // Updates stay off while every item is replaced, and the table repaints once they are turned
    // back on below.
    table_->setUpdatesEnabled(false);
    table_->setRowCount(int(lines_.size()));
    for (int row = 0; row < int(lines_.size()); ++row) {
        const positions::TreeLine& line = lines_[std::size_t(row)];
        // 30 of 120 games that reach the position give 25.0%; with none reached, the share is 0
        // and nothing is divided by zero.
        const double share = progress.reached ? 100.0 * double(line.games) / double(progress.reached) : 0;
        auto* move = new QTableWidgetItem(QString::fromStdString(line.move));
        // What a narrow pane leaves out of its columns.
        QStringList more;
        if (line.hasScore())
            more.append(tr("draws %1%").arg(line.drawShare(), 0, 'f', 1));
        if (line.hasPerformance())
            more.append(tr("performance %1").arg(line.performance()));
        if (line.yearCount)
            more.append(tr("average year %1").arg(line.averageYear()));
        // The two pseudo-moves get a tip that explains them; the values of hidden columns follow
        // on a new line.
        QString tip = line.move == "(unreadable)" ? tr("Games whose next move cannot be played: their text has a fault here")
                      : line.move == "(end)"      ? tr("Games that end in this position")
                                                  : QString();
        if (!more.isEmpty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + more.join(QStringLiteral(", "));
        move->setToolTip(tip);
        table_->setItem(row, Move, move);
        table_->setItem(row, Games, numberItem(locale.toString(qulonglong(line.games))));
        table_->setItem(row, Share, numberItem(QStringLiteral("%1%").arg(share, 0, 'f', 1)));
        auto* bar = new QTableWidgetItem;
        bar->setData(kResultsRole, QVariantList{qulonglong(line.whiteWins), qulonglong(line.draws), qulonglong(line.blackWins)});
        QString results = tr("White won %1, drawn %2, Black won %3").arg(line.whiteWins).arg(line.draws).arg(line.blackWins);
        // Unfinished games appear in the tooltip only; the bar shows wins and draws.
        if (line.unfinished())
            results += tr("; %1 unfinished, not in the score").arg(line.unfinished());
        bar->setToolTip(results);
        table_->setItem(row, Results, bar);
        table_->setItem(row, Score,
                        numberItem(line.hasScore() ? QStringLiteral("%1%").arg(line.score(), 0, 'f', 1) : QString()));
        table_->setItem(row, Draws,
                        numberItem(line.hasScore() ? QStringLiteral("%1%").arg(line.drawShare(), 0, 'f', 1) : QString()));
        table_->setItem(row, Elo, numberItem(line.eloCount ? QString::number(line.averageElo()) : QString()));
        auto* perf = numberItem(line.hasPerformance() ? QString::number(line.performance()) : QString());
        if (line.hasPerformance())
            perf->setToolTip(line.ratedGames == 1
                                 ? tr("From 1 game with a result and the opponent's Elo")
                                 : tr("From %1 games with a result and the opponent's Elo").arg(line.ratedGames));
        table_->setItem(row, Perf, perf);
        table_->setItem(row, AverageYear, numberItem(line.yearCount ? QString::number(line.averageYear()) : QString()));
        table_->setItem(row, Year, numberItem(line.lastYear ? QString::number(line.lastYear) : QString()));
    }
    // A move like "(unreadable)" or a count of a large file's games widens its column.
    for (const int column : {int(Move), int(Games)}) {
        QStringList texts;
        for (int row = 0; row < table_->rowCount(); ++row)
            texts.append(table_->item(row, column)->text());
        const int needed = widthFor(column, texts);
        if (needed > widths_[std::size_t(column)])
            table_->setColumnWidth(column, widths_[std::size_t(column)] = needed);
    }
    fitColumns();
    // The first row is made current only when none is, so Enter has a move to play and a row the
    // user chose stays chosen.
    if (table_->currentRow() < 0 && !lines_.empty())
        table_->setCurrentCell(0, Move);
    table_->setUpdatesEnabled(true);
    // The build counts as complete when done equals total, which includes 0 of 0.
    const bool complete = progress.gamesDone == progress.gamesTotal;
    // For example, 3 of 8 games done shows 375 of 1000; with no games at all the bar shows full.
    progress_->setValue(progress.gamesTotal ? int(1000 * progress.gamesDone / progress.gamesTotal) : 1000);
    progress_->setVisible(!complete);
    if (complete)
        emit treeFinished();
}

void TreePane::chooseRow(int row)
{
    // "(end)" and "(unreadable)" are no moves to play.
    if (row < 0 || row >= int(lines_.size()) || lines_[std::size_t(row)].move.front() == '(')
        return;
    emit moveChosen(QString::fromStdString(lines_[std::size_t(row)].move));
}

void TreePane::fitColumns()
{
    // The room left after the bar's share and every column always shown, which is all but Results
    // and the optional ones.
    int room = table_->viewport()->width() - kBarRoom;
    for (int column = 0; column < ColumnCount; ++column)
        if (column != Results && std::find(std::begin(kOptional), std::end(kOptional), column) == std::end(kOptional))
            room -= widths_[std::size_t(column)];
    // Perf is offered room first, so AverageYear is the first to go. A column that does not fit
    // takes no room, so a later, narrower one may still fit: with 100 pixels left and widths of
    // 45, 60 and 45, Perf and AverageYear show and Draws is hidden.
    for (const Column column : kOptional) {
        const bool fits = room >= widths_[std::size_t(column)];
        if (fits)
            room -= widths_[std::size_t(column)];
        // The table changes only when a column's state changes, and a column shown again gets its
        // width back from widths_.
        if (table_->isColumnHidden(column) == fits) {
            table_->setColumnHidden(column, !fits);
            if (fits)
                table_->setColumnWidth(column, widths_[std::size_t(column)]);
        }
    }
}

bool TreePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The filter only watches, so the resize goes on as usual.
    return QWidget::eventFilter(watched, event);
}

int TreePane::widthFor(int column, const QStringList& texts) const
{
    // Starting from the header's size hint keeps the title whole when it is wider than any value.
    int width = headerWidth(*table_->horizontalHeader(), column);
    for (const QString& text : texts)
        width = std::max(width, cellWidth(*table_, text));
    return width;
}

QString TreePane::text() const
{
    // Built from the last tree shown; it is empty after showNothing.
    return QString::fromStdString(positions::treeText(lines_));
}
