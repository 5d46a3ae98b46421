/*
 * Runs scanFile with the query and keeps each reported record in report order.
 */
#include "lib/pgn_scan/tests/ScanCollect.h"

Collected collect(const std::string& path, const pgn_scan::Query& query)
{
    Collected c;
    c.result = pgn_scan::scanFile(path, query, [&c](const pgn_scan::GameRecord& r) { c.games.push_back(r); });
    return c;
}
