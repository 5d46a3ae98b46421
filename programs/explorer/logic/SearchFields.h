#pragma once

#include <QString>

namespace pgn_scan {
struct Query;
}
class QSettings;

// What the search bar holds, as the user typed it. Empty means "any".
struct SearchFields {
    QString white, black, player, event, site, eco;
    QString yearFrom, yearTo;
    QString result;  // "", "1-0", "0-1" or "1/2-1/2"
    bool ignoreCase = false;
    // How a field's text meets a value: its start, any part of it, or the whole.
    enum class Match { StartsWith, Contains, Exact };
    Match match = Match::StartsWith;
    // White, Black and Player read names however the file writes them.
    bool playerNames = true;

    // The scan's query; a year that is not a number gives an error text instead.
    bool toQuery(pgn_scan::Query& query, QString& error) const;

    bool operator==(const SearchFields& other) const
    {
        return white == other.white && black == other.black && player == other.player && event == other.event &&
               site == other.site && eco == other.eco && yearFrom == other.yearFrom && yearTo == other.yearTo &&
               result == other.result && ignoreCase == other.ignoreCase && match == other.match &&
               playerNames == other.playerNames;
    }

    void save(QSettings& settings) const;
    static SearchFields load(QSettings& settings);
};
