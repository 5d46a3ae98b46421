#pragma once
// Whether a person reads a stream as it comes.

#include <cstdio>

namespace sys {

bool isTerminal(std::FILE* stream);

}  // namespace sys
