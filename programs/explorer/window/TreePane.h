#pragma once

#include "programs/explorer/logic/FirstMovesWork.h"
#include "programs/explorer/logic/TreeWork.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QTableWidget;

// The opening tree of the board's position over the games of the list: per
// move the games, their share, a White-draw-Black bar, White's score, the
// draws' share, the average Elo and the performance of the side to move,
// the average year and the last year it was played (a narrow pane leaves
// out the draws, the performance and the average year, which the move's
// tooltip gives). It is built off the window's thread and fills in as it is
// built; a new position cancels the work for the old one. Enter or a double
// click plays a move.
class TreePane : public QWidget {
    Q_OBJECT
public:
    explicit TreePane(QWidget* parent = nullptr);

    // Shows the tree of `position` over these games, from their first moves
    // when kept; `indexed`: from the file's index when it can (FileIndex).
    void showTree(const std::shared_ptr<const ListSnapshot>& games, const chess::Position& position,
                  KeptMoves kept = nullptr, bool indexed = false);
    // Nothing to show, and why.
    void showNothing(const QString& why);

    const std::vector<positions::TreeLine>& lines() const { return lines_; }
    bool working() const { return building_.busy(); }
    // The tree shown came from the file's index.
    bool fromIndex() const { return fromIndex_; }
    // The tree as tab-separated lines, as tarnel-find --tree prints it.
    QString text() const;
    QTableWidget* table() const { return table_; }

signals:
    // The user chose a move of the tree to play (SAN).
    void moveChosen(const QString& san);
    // The tree of the position shown is complete.
    void treeFinished();

private:
    void showProgress(const TreeProgress& progress);
    void chooseRow(int row);
    // What a column needs to show its title and these texts whole.
    int widthFor(int column, const QStringList& texts) const;
    // Shows the columns a narrow pane can do without as far as they leave the bar its room.
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* title_;
    QTableWidget* table_;
    QProgressBar* progress_;
    BackgroundJob<TreeProgress> building_;
    QString positionName_;
    std::vector<positions::TreeLine> lines_;
    bool fromIndex_ = false;
    std::vector<int> widths_;  // each column's, shown or not
};
