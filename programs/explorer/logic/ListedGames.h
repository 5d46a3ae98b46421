#pragma once
// What the explorer derives from the games a search listed: where they lie,
// their openings, which of them repeat one another, and their export. The
// jobs doing it read a snapshot of the list taken when its search ended, never
// the list itself; clear() stops them and drops whatever they still had to
// say, so no result of a list reaches the window once another is listed.

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/FirstMovesWork.h"
#include "programs/explorer/logic/ListSnapshot.h"
#include "programs/explorer/logic/OpeningWork.h"
#include "programs/explorer/logic/RepeatWork.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameList;

class ListedGames : public QObject {
    Q_OBJECT
public:
    explicit ListedGames(QObject* parent = nullptr);

    // The games a search of `file` has listed, once it has ended: their places
    // are kept, and their openings named in the background.
    void setList(const QString& file, const FileStamp& searched, const GameList& list);
    // The game found n-th was written anew in place (GameList::rewritten has
    // moved the places after it): the places and the file's stamp become the
    // list's, the game's opening is the one given, and the repeats, which it
    // may have joined or left, are looked for again when next asked.
    void gameRewritten(const FileStamp& stamp, const GameList& list, std::size_t found,
                       const positions::OpeningName* opening);
    // The list is about to change: the work on it stops and what came of it goes.
    void clear();
    // None until a search has ended.
    const std::shared_ptr<const ListSnapshot>& snapshot() const { return snapshot_; }
    // The first moves of the games of the snapshot, for the tree; none until
    // they are read, which the first call starts in the background.
    KeptMoves firstMovesForTree();

    // The opening of the game found n-th, or none when it has no named
    // position or is not named yet.
    const positions::OpeningName* opening(std::size_t found) const
    {
        return found < openings_.size() ? openings_[found] : nullptr;
    }
    // By found order, as far as named.
    const std::vector<const positions::OpeningName*>& openings() const { return openings_; }

    // Looks for the games that repeat one another, unless they are found or
    // being looked for. `list` is the list given to setList, which has not
    // changed since: clear() comes first whenever it does.
    void findRepeats(const GameList& list);
    const std::optional<Repeats>& repeats() const { return repeats_; }
    bool findingRepeats() const { return findingRepeats_.busy(); }

    // Writes the games of `list` (as given to setList) in its shown order to
    // `target`, without repeats the first of each group only (once found);
    // returns how many. The export goes on through clear(): it reads nothing of the list.
    std::size_t exportGames(const GameList& list, bool withoutRepeats, const QString& target);
    bool exporting() const { return exporting_.busy(); }

signals:
    void openingsNamed(std::size_t first, std::size_t count);
    // The file cannot be read again, or is no longer the one searched: the work on it stopped.
    void fileUnreadable(const QString& message);
    void repeatsProgress(qint64 done, qint64 total);
    // The repeats are found, or the file could not be read again and repeats() has none.
    void repeatsEnded();
    // An error for the user, or an empty text when written.
    void exportEnded(const QString& error);
    // The first moves of the games are kept: a tree from now on needs no reading.
    void firstMovesKept();

private:
    std::shared_ptr<const ListSnapshot> snapshot_;
    std::vector<const positions::OpeningName*> openings_;
    std::optional<Repeats> repeats_;
    BackgroundJob<OpeningBatch> naming_;
    BackgroundJob<Repeats> findingRepeats_;
    BackgroundJob<QString> exporting_;
    KeptMoves firstMoves_;
    BackgroundJob<KeptMoves> keeping_;
};
