#pragma once
// Programs the tests and benchmarks compare with (pgn-extract, ripgrep,
// stockfish), found where Debian puts them or on PATH.

#include <string>

namespace testkit {

// `usual` when it is there, else the first `name` on PATH; empty when there is none.
std::string findProgram(const std::string& name, const std::string& usual);

// pgn-extract, which Debian puts in its games folder, off root's PATH.
inline std::string pgnExtractProgram()
{
    return findProgram("pgn-extract", "/usr/games/pgn-extract");
}

// Stockfish, the engine, also in the games folder.
inline std::string stockfishProgram()
{
    return findProgram("stockfish", "/usr/games/stockfish");
}

}  // namespace testkit
