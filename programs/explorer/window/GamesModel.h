#pragma once

#include "programs/explorer/window/Sizing.h"
#include "programs/explorer/logic/GameList.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <vector>

class ListedGames;

// The games found as a table for a view, which asks only for the rows it draws.
class GamesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The openings come from what `listed` names of the games.
    explicit GamesModel(const ListedGames& listed, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    void clear();
    // Adds games at the end; the view shows them at once.
    void append(const std::vector<pgn_scan::GameRecord>& records);
    // A game written anew in place (GameList::rewritten); the rows stay where they are.
    std::ptrdiff_t rewritten(const pgn_scan::GameRecord& game, std::int64_t shift);
    // Sorts again by the last column asked for, after rows were added.
    void resort();

    const GameList& games() const { return games_; }
    // The longest texts a column of the list shows (not the openings'), each looked at once.
    LongestTexts longestTexts(GameList::Column column) const;

    // The column after the list's own: the opening, named in the background.
    static constexpr int kOpeningColumn = GameList::ColumnCount;
    // "B90 Sicilian Defense: Najdorf Variation"; empty when the game has no named
    // position or its opening is not known yet.
    QString opening(int row) const;
    // The opening of the game found n-th ("B90 Sicilian Defence: Najdorf"), or an empty text.
    std::string openingOfFound(std::size_t found) const;

private:
    void sortByOpening(bool ascending);

    const ListedGames& listed_;
    GameList games_;
    QCollator collator_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
