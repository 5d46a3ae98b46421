#pragma once
// A PGN file's index as the finder and the explorer ask it: the moves
// played from a position with their counts, the games that reach it, the
// games of an opening, each in milliseconds whatever the file's size.
//
// Answers are those of the scan (positions::PositionFinder and
// OpeningTree, OpeningClassifier): a position is found by its Polyglot key
// where a game's main line first stands in it, and the games that go on
// past the index's depth and may still reach it are read again. When too
// many may (a position deep in the middlegame), the index says it cannot
// answer, and the caller scans the file.

#include "lib/position_index/GameTable.h"
#include "lib/position_index/IndexBuilder.h"
#include "lib/position_index/IndexMeta.h"
#include "lib/position_index/PositionRows.h"
#include "lib/position_index/RecordTable.h"
#include "lib/position_index/Store.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionFinder.h"

#include "lib/chess/Position.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

struct IndexedHit {
    std::uint64_t game = 0;     // its number: games are numbered in file order from 0
    positions::PositionHit hit;  // reached, and what was played from there (the ply is not kept)
};

class PositionIndex {
public:
    // The index of the file at `pgnPath`, when one was made from the file as it is now.
    static std::optional<PositionIndex> openFresh(const std::string& pgnPath);

    const IndexMeta& meta() const { return meta_; }
    std::uint64_t gameCount() const { return meta_.games; }

    // The moves played from `position`, as an opening tree of the scan lists them.
    std::optional<std::vector<positions::TreeLine>> tree(const chess::Position& position,
                                                         const std::atomic<bool>* cancel = nullptr) const;
    // The games whose main line reaches `position`, in file order.
    std::optional<std::vector<IndexedHit>> games(const chess::Position& position,
                                                 const std::atomic<bool>* cancel = nullptr) const;
    // The games (by number, ascending) whose opening's name holds `folded`, a
    // text folded as pgn_text::foldText folds it.
    std::vector<std::uint64_t> gamesOfOpening(std::string_view folded) const;

    // Each game of ascending `numbers` with its place in the file and its facts.
    void forGames(const std::vector<std::uint64_t>& numbers,
                  const std::function<void(std::uint64_t number, const IndexedGame& game)>& visit) const;
    // Each game of ascending `numbers` with the record a scan reports of it
    // (its tags read in the encoding of meta(), no text); false when the
    // store lacks one.
    bool forRecords(const std::vector<std::uint64_t>& numbers,
                    const std::function<void(std::uint64_t number, const pgn_scan::GameRecord& record)>& visit) const;

private:
    PositionIndex() = default;
    struct Answer {
        std::vector<MoveRow> rows;             // the index's rows of the position
        std::vector<IndexedHit> readAgain;     // games past the depth that were read again and reach it
    };
    std::optional<Answer> answer(const chess::Position& position, bool withGames,
                                 const std::atomic<bool>* cancel) const;

    std::string path_;  // the PGN file, its real path
    IndexMeta meta_;
    std::unique_ptr<StoreReader> store_;
};

}  // namespace position_index
