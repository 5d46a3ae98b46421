#pragma once

#include "programs/explorer/logic/GameList.h"
#include "programs/explorer/logic/RepeatWork.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeView;
class RepeatGroupsModel;

// The groups of games that repeat one another: one entry per group (players,
// result, how many copies), its games below it. A double click or Enter on a
// game shows it in the list; a button exports the list with the first game of
// each group only.
class RepeatsDialog : public QDialog {
    Q_OBJECT
public:
    explicit RepeatsDialog(QWidget* parent = nullptr);

    void showSearching();
    // The groups could not be found: why, in place of them.
    void showFailure(const QString& why);
    // The list must outlive what the dialog shows of it (until the next call).
    void setRepeats(const GameList& list, const Repeats& repeats);
    QTreeView* groups() const { return groups_; }

signals:
    // The game found n-th (from 0).
    void gameChosen(std::size_t found);
    void exportWithoutRepeats();

private:
    void sizeColumns();

    QLabel* summary_;
    QTreeView* groups_;
    RepeatGroupsModel* model_;
    QPushButton* export_;
};
