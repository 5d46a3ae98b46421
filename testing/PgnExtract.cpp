/*
 * Runs the pgn-extract program through a shell and turns its output into per-game data: either the
 * moves in long algebraic form with the final FEN, or the hash key after each move, plus the
 * faults it reports on its error stream. Each call builds one command line, reads the whole
 * standard output through a pipe, and parses it with one game per non-empty line.
 */
#include "testing/PgnExtract.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testkit {

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        result.push_back(line);
    return result;
}

std::string quoted(const std::string& path)
{
    // Single quotes keep spaces in a path from splitting the shell command into several words.
    return "'" + path + "'";
}

// "e2e4 e7e5 { "FEN" } 1-0": one game per line.
ExtractedGame parseGameLine(const std::string& line)
{
    ExtractedGame game;
    const auto brace = line.find('{');
    std::istringstream moves(line.substr(0, brace));
    std::string move;
    while (moves >> move)
        game.moves.push_back(move);
    // A game without moves comes without a FEN, its result alone on the line.
    if (brace == std::string::npos && !game.moves.empty())
        game.moves.pop_back();
    // The FEN is the first quoted text after the brace. "e2e4 e7e5 { "F" } 1-0" gives moves e2e4
    // and e7e5 with FEN F, because the result lies past the brace.
    const auto open = line.find('"', brace);
    const auto close = line.find('"', open + 1);
    if (brace != std::string::npos && open != std::string::npos && close != std::string::npos)
        game.finalFen = line.substr(open + 1, close - open - 1);
    return game;
}

// Collects everything the command writes to standard output, read in 64 KiB pieces until the end;
// the result is empty when the pipe cannot be opened.
std::string outputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

}  // namespace

std::vector<std::vector<std::uint64_t>> pgnExtractKeys(const std::string& program, const std::string& file)
{
    // One game a line: "e4 { 823c9b50fd114196 } d5 { 756b94461c50fb0 } ... 1-0".
    const std::string command = quoted(program) +
                                " --keepbroken --hashcomments -C -N -V -w100000 --nomovenumbers --nochecks "
                                "--notags --quiet " +
                                quoted(file) + " 2>/dev/null";
    std::vector<std::vector<std::uint64_t>> games;
    for (const std::string& line : lines(outputOf(command))) {
        if (line.empty())
            continue;
        std::vector<std::uint64_t> keys;
        // Each brace opens one key, read as hex from just after the brace (strtoull skips the
        // leading space), so a game's keys come out in move order.
        for (std::size_t open = line.find('{'); open != std::string::npos; open = line.find('{', open + 1))
            keys.push_back(std::strtoull(line.c_str() + open + 1, nullptr, 16));
        games.push_back(std::move(keys));
    }
    return games;
}

ExtractRun runPgnExtract(const std::string& program, const std::string& file)
{
    // --keepbroken writes every game, so that its games and ours pair up in
    // order; the faults come on the error stream.
    const auto errors = std::filesystem::temp_directory_path() / ("chess_pgn_extract_" + std::to_string(getpid()));
    const std::string command =
        quoted(program) + " --keepbroken -F -Wlalg -C -N -V -w100000 --nomovenumbers --nochecks --notags --quiet " +
        quoted(file) + " 2>" + quoted(errors.string());
    const std::string output = outputOf(command);
    ExtractRun run;
    for (const std::string& line : lines(output))
        if (!line.empty())
            run.games.push_back(parseGameLine(line));

    std::ifstream errorFile(errors);
    std::ostringstream errorText;
    errorText << errorFile.rdbuf();
    // The error file is removed once it has been read, so none is left in the temporary folder.
    std::filesystem::remove(errors);
    // A fault is "File F: Line number: N" followed by its message; a warning
    // comes before its "File" line instead.
    const auto errorLines = lines(errorText.str());
    for (std::size_t i = 0; i < errorLines.size(); ++i) {
        const auto at = errorLines[i].find("Line number: ");
        if (errorLines[i].rfind("File ", 0) != 0 || at == std::string::npos)
            continue;
        // A File line followed by a Warning line, by another File line or by the end of the text
        // has no message of its own and is passed over.
        const bool hasMessage = i + 1 < errorLines.size() && errorLines[i + 1].rfind("Warning:", 0) != 0 &&
                                errorLines[i + 1].rfind("File ", 0) != 0;
        if (hasMessage)
            run.faults.push_back({std::atoi(errorLines[i].c_str() + at + 13), errorLines[i + 1]});
    }
    return run;
}

}  // namespace testkit
