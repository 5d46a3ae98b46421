#pragma once

#include "players/PlayersTable.h"

#include <QDialog>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// The players of the games listed, one row per player however the games spell
// the name: games, as White and Black, score, first and last year, highest
// Elo, the spellings. Sortable by any column, filtered as one types; Enter or
// a double click on a row asks for that player's games.
class PlayersDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlayersDialog(QWidget* parent = nullptr);

    void setPlayers(const std::vector<players::Player>& players);
    QLineEdit* filter() const { return filter_; }
    QTableView* table() const { return table_; }
    int shownRows() const;

signals:
    // The player's key ("kasparov g").
    void playerChosen(const std::string& key);

private:
    void choose(const QModelIndex& index);

    QLineEdit* filter_;
    QTableView* table_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* shown_;
};
