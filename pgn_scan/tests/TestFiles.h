#pragma once
// Files for the scan's tests: a scan that collects every record and
// programs to compare with; the temporary folder, whole-file reads and the
// shared real game files come from tarnel-book's and the chess core's tests.

#include "PgnScan.h"
#include "TempFolder.h"
#include "chess/tests/SourceFiles.h"

#include <string>
#include <vector>

struct Collected {
    pgnscan::ScanResult result;
    std::vector<pgnscan::GameRecord> games;
};
Collected collect(const std::string& path, const pgnscan::Query& query = {});

// An installed program: `usual` when it is there, else the first `name` on
// PATH; empty when there is none.
std::string findProgram(const std::string& name, const std::string& usual);
