#pragma once

#include "programs/explorer/GameList.h"
#include "lib/positions/OpeningNames.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <vector>

// The games found as a table for a view, which asks only for the rows it draws.
class GamesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GamesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    void clear();
    // Adds games at the end; the view shows them at once.
    void append(const std::vector<pgn_scan::GameRecord>& records);
    // Sorts again by the last column asked for, after rows were added.
    void resort();

    const GameList& games() const { return games_; }

    // The column after the list's own: the opening, named in the background.
    static constexpr int OpeningColumn = GameList::ColumnCount;
    // The openings of games found from `first` on, in found order.
    void setOpenings(std::size_t first, const std::vector<const positions::OpeningName*>& names);
    // "B90 Sicilian Defense: Najdorf Variation"; empty when the game has no named
    // position or its opening is not known yet.
    QString opening(int row) const;
    // The opening of the game found n-th ("B90 Sicilian Defence: Najdorf"), or an empty text.
    std::string openingOfFound(std::size_t found) const;

private:
    void sortByOpening(bool ascending);

    GameList games_;
    std::vector<const positions::OpeningName*> openings_;  // by found order, as far as known
    QCollator collator_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
