#pragma once
// Where an engine is found: the one rule of the explorer and tarnel-annotate.

#include <string>

namespace engine {

// A program named without a folder ("stockfish") is looked for in the folders
// of PATH, then where Debian puts games (/usr/games, /usr/local/games), off
// most users' PATH. A path, or a name found nowhere, is given back as it is.
std::string findEngineProgram(const std::string& program);

// Why the program found cannot be started as an engine, said before trying
// (a folder); empty otherwise.
std::string engineProgramFault(const std::string& path);

}  // namespace engine
