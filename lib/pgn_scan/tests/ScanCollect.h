#pragma once
// A scan that collects every record, for the scan's tests.

#include "lib/pgn_scan/PgnScan.h"
#include "testing/ExternalPrograms.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <string>
#include <vector>

struct Collected {
    pgn_scan::ScanResult result;
    std::vector<pgn_scan::GameRecord> games;
};
Collected collect(const std::string& path, const pgn_scan::Query& query = {});
