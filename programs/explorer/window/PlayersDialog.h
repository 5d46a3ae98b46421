#pragma once

#include "lib/players/PlayerCard.h"
#include "lib/players/PlayersTable.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTextBrowser;

// The players of the games listed, one row per player however the games spell
// the name: games, as White and Black, score, first and last year, highest
// Elo, the spellings. Sortable by any column, filtered as one types; Enter or
// a double click on a row asks for that player's games. Beside the table, the
// card of the player chosen: score by colour and year, openings, opponents.
class PlayersDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlayersDialog(QWidget* parent = nullptr);

    using CardOf =
        std::function<players::PlayerCard(const std::vector<players::Player>& all, const players::Player& player)>;
    void setPlayers(const std::vector<players::Player>& players, CardOf cardOf);
    QLineEdit* filter() const { return filter_; }
    QTableView* table() const { return table_; }
    QTextBrowser* card() const { return card_; }
    int shownRows() const;

signals:
    // The player's key ("kasparov g").
    void playerChosen(const std::string& key);

private:
    void choose(const QModelIndex& index);
    void showCard(const QModelIndex& index);

    QLineEdit* filter_;
    QTableView* table_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* shown_;
    QTextBrowser* card_;
    std::vector<players::Player> players_;
    CardOf cardOf_;
};
