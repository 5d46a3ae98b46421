#pragma once
// Files for the scan's tests: a temporary folder removed with its contents,
// whole-file reads, and a scan that collects every record.

#include "PgnScan.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to a file of this folder and returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string readWholeFile(const std::string& path);

struct Collected {
    pgnscan::ScanResult result;
    std::vector<pgnscan::GameRecord> games;
};
Collected collect(const std::string& path, const pgnscan::Query& query = {});

// An installed program: `usual` when it is there, else the first `name` on
// PATH; empty when there is none.
std::string findProgram(const std::string& name, const std::string& usual);

// The shared real game files, sorted by name.
std::vector<std::string> sharedSourceFiles();
