#pragma once
// Runs the real search library on a database: the database goes to
// <tree>/dataTarnel/book_x_xx.pgn and the calls run from <tree>/x, so that the
// library's relative path resolves.

#include "testing/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

struct SearchRun {
    std::vector<std::int32_t> offsets;  // of every game returned
    std::int32_t error = 0;             // the first negative result other than -30
};

class SearchTree {
public:
    SearchTree();
    // Where the database must be written.
    std::string databasePath() const;
    // Collects every game with all criteria off.
    SearchRun collectAll() const;
    // Collects the games whose Black value begins with `black`.
    SearchRun collectBlack(const std::string& black) const;

private:
    SearchRun collect(const std::string& black, bool blackOn) const;
    TempFolder folder_;
};
