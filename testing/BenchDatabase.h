#pragma once
// The large databases of the benchmarks, made by the project's own builder
// from the test games.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testkit {

// Writes `copies` copies of testdata/sources in the database layout
// (cp1252, CR LF) to `path`: copy 0 as tarnel-book writes them and, with
// `vary`, copy k >= 1 with " #k" after each Site and ".k" after each Round
// value, so that no two games are alike. False, with `error` set, on failure.
bool writeBenchDatabase(const std::string& path, int copies, bool vary, std::string& error);

// The database a benchmark runs on, from its command line: `--db FILE`, or
// `--copies N` (default 50, about 530 MB) copies written into `folder`. Ends
// the program when it cannot be built.
std::string benchDatabaseFromArguments(int argc, char** argv, const std::filesystem::path& folder);

// The physical limit every figure is set beside: read() of 1,000,000 bytes a
// call into one buffer over the whole file. Returns the bytes read; ends the
// program when the file cannot be opened.
std::uint64_t plainRead(const std::string& path);

}  // namespace testkit
