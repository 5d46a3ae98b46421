#pragma once

#include "lib/players/PlayerCard.h"
#include "lib/players/PlayersTable.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QSortFilterProxyModel;
class QSplitter;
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
    void playerChosen(const players::Player& player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QModelIndex& index);
    void showCard(const QModelIndex& index);
    // The columns' widths from the widest value of each; the window's size from them, the first time.
    void sizeToPlayers();
    // The columns narrowed to the table's width when they are wider.
    void fitColumns();

    QLineEdit* filter_;
    QTableView* table_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* shown_;
    QTextBrowser* card_;
    QSplitter* split_;
    std::vector<int> wanted_;  // per column, what shows its widest value whole
    bool sized_ = false;
    bool widthsOurs_ = true;  // no column's width was set by the user
    bool fitting_ = false;
    std::vector<players::Player> players_;
    CardOf cardOf_;
};
