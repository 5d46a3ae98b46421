#pragma once
// tarnel-annotate: every game of a PGN file with an engine's evaluation after
// each main-line move and marks on the moves that lose winning chances; with
// --variations, the engine's better line after each mistake too.

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

extern const char* const kAnnotateUsage;

struct AnnotateCommandLine {
    std::string engine = "stockfish";
    int depth = 0, movetimeMs = 0;  // depth 12 when neither is given
    int threads = 0;                // engine processes; 0: one per core
    bool variations = false;        // the engine's better line after each ? and ?? move
    std::string outputPath;         // empty: standard output
    std::string input;
    bool help = false;
    std::string error;
};

AnnotateCommandLine parseAnnotateCommandLine(const std::vector<std::string>& args);

constexpr int kInterrupted = 130;

// Runs the command: 0, 2 after an error (said on `messages`), kInterrupted
// soon after `interrupted` is set, with no output file left.
int runAnnotate(const AnnotateCommandLine& line, std::FILE* messages, bool progressBar, std::atomic<bool>* interrupted);

}  // namespace engine
