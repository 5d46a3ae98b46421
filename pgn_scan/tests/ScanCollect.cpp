/*
 * Runs a scan with default options, keeping every reported record in the order the scan reports
 * it.
 */
#include "pgn_scan/tests/ScanCollect.h"

Collected collect(const std::string& path, const pgnscan::Query& query)
{
    Collected c;
    c.result = pgnscan::scanFile(path, query, [&c](const pgnscan::GameRecord& r) { c.games.push_back(r); });
    return c;
}
