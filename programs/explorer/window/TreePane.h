#pragma once

#include "programs/explorer/logic/TreeWork.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QTableWidget;

// The opening tree of the board's position over the games of the list: per
// move the games, their share, a White-draw-Black bar, White's score, the
// average Elo of the side to move and the last year it was played. It is
// built off the window's thread and fills in as it is built; a new position
// cancels the work for the old one. Enter or a double click plays a move.
class TreePane : public QWidget {
    Q_OBJECT
public:
    explicit TreePane(QWidget* parent = nullptr);

    // Shows the tree of `position` over these games.
    void showTree(const std::shared_ptr<const ListSnapshot>& games, const chess::Position& position);
    // Nothing to show, and why.
    void showNothing(const QString& why);

    const std::vector<positions::TreeLine>& lines() const { return lines_; }
    bool working() const { return building_.busy(); }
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

    QLabel* title_;
    QTableWidget* table_;
    QProgressBar* progress_;
    BackgroundJob<TreeProgress> building_;
    QString positionName_;
    std::vector<positions::TreeLine> lines_;
};
