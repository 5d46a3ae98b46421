#pragma once
// A scan that collects every record, for the scan's tests.

#include "pgn_scan/PgnScan.h"
#include "testing/ExternalPrograms.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <string>
#include <vector>

struct Collected {
    pgnscan::ScanResult result;
    std::vector<pgnscan::GameRecord> games;
};
Collected collect(const std::string& path, const pgnscan::Query& query = {});
